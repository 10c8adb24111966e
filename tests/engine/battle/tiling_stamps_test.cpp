/*
 * Checks that marks put on a Tiling cover the right cells and come off again without a trace.
 * Units, circles and triangles are stamped on one layer or on all: a stamp raises a per-cell
 * counter and sets a flag bit, and the matching unstamp lowers the counter and clears the bit once
 * nothing is left. Round-trip tests compare snapshots of the layers, while reach tests work out
 * the expected cells from plain distances or with Boost.Geometry. An unstamp repeats the arguments
 * of its stamp, so a unit is removed where it was added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "engine/battle/footprint_lift.h"
#include "engine/battle/tiling.h"
#include "scenarios/listed_occupants.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using testing::ListedOccupants;
using testing::TestHeader;
using testing::TestUnit;

// Owned copies, so a snapshot stays as it was while the grid goes on changing. The defaulted
// equality compares all three vectors: a counter left one too high fails even if the flag byte
// looks right.
struct LayerState {
    std::vector<uint8_t> cells;
    std::vector<uint8_t> obstacles;
    std::vector<uint16_t> units;
    bool operator==(const LayerState&) const = default;
};

std::vector<LayerState> Snapshot(const Tiling& grid) {
    std::vector<LayerState> layers;
    for (int32_t layer = 0; layer < grid.LayerCount(); ++layer) {
        const auto cells = grid.LayerCells(layer);
        const auto obstacles = grid.LayerObstacleCounters(layer);
        const auto units = grid.LayerUnitCounters(layer);
        layers.push_back(
            {{cells.begin(), cells.end()}, {obstacles.begin(), obstacles.end()}, {units.begin(), units.end()}});
    }
    return layers;
}

// A 40 x 40 grid of 10-unit cells with map bits sprinkled in, and clearance layers 6 and 64.
struct LayeredGrid {
    LayeredGrid() : grid(TestHeader(40, 40), Tiles(), nullptr), occupants(grid) {
        // The order fixes the indices the tests use: layer 0 is the base layer, layer 1 has radius
        // 6 and layer 2 has radius 64.
        grid.EnsureLayer(6, 1, occupants);
        grid.EnsureLayer(64, 1, occupants);
    }
    static std::vector<uint8_t> Tiles() {
        std::vector<uint8_t> tiles(1600, 0);
        // Tile 0 gets 0x40, tile 5 gets 0x01, tile 10 gets 0x40 and so on. A row is 40 tiles, a
        // multiple of 10, so the marks form columns. An unstamp that cleared more than its own bit
        // could wipe them and show up in a snapshot.
        for (size_t i = 0; i < tiles.size(); i += 5) {
            tiles[i] = i % 2 == 0 ? 0x40 : 0x01;
        }
        return tiles;
    }
    Tiling grid;
    ListedOccupants occupants;
};

// Stamping then unstamping, in any mix, restores every cell and counter of every layer.
TEST(TilingStampsTest, UnstampingRestoresEveryLayer) {
    LayeredGrid layered;
    Tiling& grid = layered.grid;
    const std::vector<LayerState> initial = Snapshot(grid);
    std::vector<UnitFootprint> units;
    for (uint8_t group = 0; group < 4; ++group) {
        for (const int32_t priority : {0, 1}) {
            for (const float radius : {3.0f, 16.0f, 64.0f}) {
                UnitFootprint unit =
                    TestUnit({37.0f + 61.0f * group + radius, 45.0f + 150.0f * priority}, radius, priority, group);
                unit.heroRadius = radius == 16.0f ? 5.0f : 0.0f;
                units.push_back(unit);
            }
        }
    }
    units.push_back(TestUnit({-5.0f, 390.0f}, 24.0f, 1, 1));  // partly off the grid
    const struct {
        std::array<Vector2, 3> corners;
        bool inverted;
        bool firstKind;
    } triangles[] = {
        {{Vector2{20, 20}, {200, 60}, {90, 310}}, false, true},
        {{Vector2{150, 150}, {390, 170}, {260, 420}}, false, false},
        {{Vector2{100, 100}, {300, 100}, {100, 300}}, true, true},
        {{Vector2{-50, -50}, {60, -40}, {0, 70}}, true, false},
    };
    for (const UnitFootprint& unit : units) {
        grid.AddUnitFootprint(unit);
    }
    // The last argument of the circle calls is true for the second kind of obstacle; that of the
    // triangle calls is true for the first kind.
    grid.StampCircleAllLayers({120, 220}, 25.0f, false);
    grid.StampCircleAllLayers({130, 230}, 40.0f, true);
    grid.StampCircle(2, {300, 300}, 0.0f, false);
    for (const auto& triangle : triangles) {
        grid.StampTriangleAllLayers(triangle.corners, true, triangle.inverted, triangle.firstKind);
    }
    // Without this check, stamps that did nothing would also pass the final comparison.
    EXPECT_NE(Snapshot(grid), initial);

    // Walk every unit a few steps: each step lifts and puts back its footprint.
    for (int step = 0; step < 5; ++step) {
        // By reference, since the new position has to last until the next step and the final
        // removal. The footprint comes off before the position changes: removing it at the new
        // place would lower counters of cells it never raised.
        for (UnitFootprint& unit : units) {
            grid.RemoveUnitFootprint(unit);
            unit.position = {unit.position.x + 7.0f, unit.position.y + 3.5f};
            grid.AddUnitFootprint(unit);
        }
    }
    for (const auto& triangle : triangles) {
        grid.StampTriangleAllLayers(triangle.corners, false, triangle.inverted, triangle.firstKind);
    }
    grid.UnstampCircle(2, {300, 300}, 0.0f, false);
    grid.UnstampCircleAllLayers({130, 230}, 40.0f, true);
    grid.UnstampCircleAllLayers({120, 220}, 25.0f, false);
    for (const UnitFootprint& unit : units) {
        grid.RemoveUnitFootprint(unit);
    }
    EXPECT_EQ(Snapshot(grid), initial);
}

// A unit counter packs one nibble per group. Two units of group 2 in one cell read 2 * 0x010 =
// 0x020, and the flag bit stays until the second one leaves.
TEST(TilingStampsTest, GroupsShareCellsThroughCounters) {
    const struct {
        uint8_t group;
        uint8_t bit;
        uint16_t step;
    } groups[] = {{1, kCellUnitGroup1, 0x001}, {2, kCellUnitGroup2, 0x010}, {3, kCellUnitGroup3, 0x100}};
    for (const auto& g : groups) {
        Tiling grid(TestHeader(10, 10), {}, nullptr);
        // Both positions fall in column 4, row 4, which is index 4 * 10 + 4 = 44, and reach no
        // neighbouring centre.
        const UnitFootprint first = TestUnit({45, 45}, 3.0f, 1, g.group);
        const UnitFootprint second = TestUnit({46, 44}, 3.0f, 1, g.group);
        grid.AddUnitFootprint(first);
        grid.AddUnitFootprint(second);
        grid.SelectLayer(0);
        EXPECT_EQ(grid.GetCellFlags({45, 45}), g.bit);
        EXPECT_EQ(grid.LayerUnitCounters(0)[44], 2 * g.step);
        grid.RemoveUnitFootprint(first);
        EXPECT_EQ(grid.GetCellFlags({45, 45}), g.bit) << "one unit still stands there";
        grid.RemoveUnitFootprint(second);
        EXPECT_EQ(grid.GetCellFlags({45, 45}), 0);
    }
}

TEST(TilingStampsTest, UnitsThatLeaveNoMark) {
    UnitFootprint groupZero = TestUnit({45, 45}, 16.0f, 1, 0);
    UnitFootprint flying = TestUnit({45, 45}, 16.0f, 1, 1);
    flying.flying = true;
    UnitFootprint small = TestUnit({45, 45}, 1.5f, 1, 1);
    for (const UnitFootprint& unit : {groupZero, flying, small}) {
        LayeredGrid layered;
        const std::vector<LayerState> initial = Snapshot(layered.grid);
        layered.grid.AddUnitFootprint(unit);
        layered.grid.StampUnit(unit);
        EXPECT_EQ(Snapshot(layered.grid), initial);
    }
}

// The cells a footprint covers: its own cell and every cell whose centre lies strictly within the
// stamp radius, which grows by the layer's radius (half of it for priority 0 off layer 0).
TEST(TilingStampsTest, FootprintReach) {
    // On layer 0 priority 0 uses the full radius and priority 1 half of it, unless a hero radius
    // replaces it: 16 / 2 + 2 = 10, but 5 + 2 = 7 with a hero radius of 5. A hero radius of 0.0005
    // counts as none and gives 10 again. On the added layers the full 16 is used and the hero
    // radius has no effect: 16 + 64 = 80.
    const struct {
        int32_t priority;
        float heroRadius;
        int32_t layer;
        double reach;
    } cases[] = {
        {0, 0.0f, 0, 16.0 + 2.0}, {1, 0.0f, 0, 8.0 + 2.0},  {1, 5.0f, 0, 5.0 + 2.0},   {1, 0.0005f, 0, 8.0 + 2.0},
        {0, 0.0f, 1, 16.0 + 3.0}, {1, 0.0f, 1, 16.0 + 6.0}, {0, 5.0f, 2, 16.0 + 32.0}, {2, 5.0f, 2, 16.0 + 64.0},
    };
    for (const auto& c : cases) {
        LayeredGrid layered;
        Tiling& grid = layered.grid;
        // The position lies off centre in column 20, row 17. The centre of column 19, row 16 is
        // (195, 165), that is 8 and 6 away, so exactly 10: with a reach of 10 it must stay
        // unmarked, which pins the strict comparison.
        UnitFootprint unit = TestUnit({203.0f, 171.0f}, 16.0f, c.priority, 1);
        unit.heroRadius = c.heroRadius;
        grid.SelectLayer(c.layer);
        grid.StampUnit(unit);
        const auto counters = grid.LayerUnitCounters(c.layer);
        for (int32_t row = 0; row < 40; ++row) {
            for (int32_t column = 0; column < 40; ++column) {
                const double dx = column * 10.0 + 5.0 - 203.0;
                const double dy = row * 10.0 + 5.0 - 171.0;
                const bool own = column == 20 && row == 17;
                const bool covered = own || dx * dx + dy * dy < c.reach * c.reach;
                ASSERT_EQ(counters[row * 40 + column], covered ? 1 : 0)
                    << "layer " << c.layer << " priority " << c.priority << " cell " << column << ", " << row;
            }
        }
    }
}

// Circles cover cell centres within radius + 5; all-layer stamps ignore radii below 2.
TEST(TilingStampsTest, Circles) {
    Tiling grid(TestHeader(20, 20), {}, nullptr);
    grid.StampCircleAllLayers({100, 100}, 1.9f, false);
    EXPECT_TRUE(std::ranges::all_of(grid.LayerObstacleCounters(0), [](uint8_t c) { return c == 0; }));
    grid.StampCircle(0, {100, 100}, 0.0f, false);
    // Centres (95, 95), (105, 95), ... lie 7.07 away: outside 5; no centre is within 5 of (100, 100).
    EXPECT_TRUE(std::ranges::all_of(grid.LayerObstacleCounters(0), [](uint8_t c) { return c == 0; }));
    grid.StampCircle(0, {96, 96}, 0.0f, false);
    EXPECT_EQ(grid.GetCellFlags({95, 95}), kCellObstacleFirst);
    EXPECT_EQ(grid.GetCellFlags({105, 95}), 0);
    // The centre (155, 55) is 2.83 away, within 2 + 5 = 7. The second kind counts in the high
    // nibble, so one stamp reads 0x10.
    grid.StampCircleAllLayers({153, 53}, 2.0f, true);
    EXPECT_EQ(grid.GetCellFlags({155, 55}), kCellObstacleSecond);
    EXPECT_EQ(grid.LayerObstacleCounters(0)[5 * 20 + 15], 0x10);
}

// Over 15 overlapping stamps of one kind carry into the next nibble, as the design's peers do:
// the cell keeps its bit, and the counts still come back to zero.
TEST(TilingStampsTest, SixteenOverlappingStampsCarry) {
    Tiling grid(TestHeader(10, 10), {}, nullptr);
    // Sixteen steps of 0x01 give 0x10, the same byte as one stamp of the second kind. Above 15 the
    // nibbles no longer tell the kinds apart, but subtracting the same sixteen steps still ends at
    // zero.
    for (int i = 0; i < 16; ++i) {
        grid.StampCircle(0, {45, 45}, 0.0f, false);
    }
    EXPECT_EQ(grid.LayerObstacleCounters(0)[44], 0x10);
    EXPECT_EQ(grid.GetCellFlags({45, 45}), kCellObstacleFirst);
    for (int i = 0; i < 16; ++i) {
        grid.UnstampCircle(0, {45, 45}, 0.0f, false);
    }
    EXPECT_EQ(grid.LayerObstacleCounters(0)[44], 0);
    EXPECT_EQ(grid.GetCellFlags({45, 45}), 0);

    // Seventeen steps of 0x100 make 0x1100, which fits the 16-bit counter. The carry goes into the
    // nibble above group 3 and touches no other group.
    std::vector<UnitFootprint> crowd(17, TestUnit({45, 45}, 3.0f, 1, 3));
    for (const UnitFootprint& unit : crowd) {
        grid.StampUnit(unit);
    }
    EXPECT_EQ(grid.LayerUnitCounters(0)[44], 0x1100);
    EXPECT_EQ(grid.GetCellFlags({45, 45}), kCellUnitGroup3);
    for (const UnitFootprint& unit : crowd) {
        grid.UnstampUnit(unit);
    }
    EXPECT_EQ(grid.LayerUnitCounters(0)[44], 0);
    EXPECT_EQ(grid.GetCellFlags({45, 45}), 0);
}

// Boost.Geometry decides which cells a triangle overlaps: every cell it covers with some area is
// marked, every cell it misses is not (cells it only touches may go either way).
TEST(TilingStampsTest, TrianglesMarkTheCellsTheyOverlap) {
    namespace bg = boost::geometry;
    using Point = bg::model::d2::point_xy<double>;
    using Polygon = bg::model::polygon<Point, false, true>;
    using Box = bg::model::box<Point>;
    std::mt19937 engine(16140);
    std::uniform_real_distribution<float> coordinate(-60.0f, 460.0f);
    for (int trial = 0; trial < 60; ++trial) {
        Tiling grid(TestHeader(40, 40), {}, nullptr);
        const std::array<Vector2, 3> corners = {Vector2{coordinate(engine), coordinate(engine)},
                                                Vector2{coordinate(engine), coordinate(engine)},
                                                Vector2{coordinate(engine), coordinate(engine)}};
        const bool firstKind = trial % 2 == 0;
        grid.StampTriangle(corners, true, firstKind);
        Polygon triangle;
        for (const Vector2& corner : corners) {
            bg::append(triangle.outer(), Point(corner.x, corner.y));
        }
        // The polygon type is declared closed, so the first corner is repeated. Random corners may
        // run in either direction, and bg::correct turns the ring to the declared one; otherwise
        // areas could come out negative.
        bg::append(triangle.outer(), Point(corners[0].x, corners[0].y));
        bg::correct(triangle);
        const uint8_t bit = firstKind ? kCellObstacleFirst : kCellObstacleSecond;
        for (int32_t row = 0; row < 40; ++row) {
            for (int32_t column = 0; column < 40; ++column) {
                const Box cell(Point(column * 10.0, row * 10.0), Point(column * 10.0 + 10.0, row * 10.0 + 10.0));
                std::vector<Polygon> overlap;
                bg::intersection(triangle, cell, overlap);
                double area = 0.0;
                for (const Polygon& piece : overlap) {
                    area += bg::area(piece);
                }
                // Only the bit of the stamped kind is looked at, because cells of the outer ring
                // also carry 0x80.
                const bool marked = (grid.LayerCells(0)[row * 40 + column] & bit) != 0;
                // A cell has area 100, so overlaps of up to 0.01 are slivers where rounding may
                // decide. Only a cell that does not even touch the triangle has to be unmarked.
                if (area > 1e-2) {
                    ASSERT_TRUE(marked) << "trial " << trial << " cell " << column << ", " << row;
                } else if (!bg::intersects(triangle, cell)) {
                    ASSERT_FALSE(marked) << "trial " << trial << " cell " << column << ", " << row;
                }
            }
        }
    }
}

TEST(TilingStampsTest, InvertedTriangleBlocksEverythingOutside) {
    Tiling grid(TestHeader(20, 20), {}, nullptr);
    const std::array<Vector2, 3> corners = {Vector2{40, 40}, {160, 40}, {40, 160}};
    grid.StampTriangleAllLayers(corners, true, true, false);
    // (65, 65) lies inside the triangle, whose long side is x + y = 200; the other two points lie
    // outside. They are in columns 1 and 18, just within the outer ring, so their flags hold no
    // 0x80 and can be compared for equality.
    EXPECT_EQ(grid.GetCellFlags({65, 65}), 0);
    EXPECT_EQ(grid.GetCellFlags({15, 15}), kCellObstacleSecond);
    EXPECT_EQ(grid.GetCellFlags({185, 185}), kCellObstacleSecond);
    grid.StampTriangleAllLayers(corners, false, true, false);
    EXPECT_TRUE(std::ranges::all_of(grid.LayerObstacleCounters(0), [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(grid.GetCellFlags({15, 15}), 0);
    // Triangles wholly off the grid, or with NaN corners, mark nothing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    grid.StampTriangle({Vector2{-500, -500}, {-400, -500}, {-450, -400}}, true, true);
    grid.StampTriangle({Vector2{nan, 5}, {50, 5}, {5, 50}}, true, true);
    EXPECT_TRUE(std::ranges::all_of(grid.LayerObstacleCounters(0), [](uint8_t c) { return c == 0; }));
}

// Huge and not-finite positions and radii stamp nothing outside the grid and never fault.
TEST(TilingStampsTest, WildPositionsStayInside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Converting NaN or an out-of-range float to an integer is undefined behaviour in C++. Values
    // near 3e38 are finite and would pass a test for infinity alone, so a range check is needed
    // too.
    const Vector2 positions[] = {{nan, 50},      {50, nan},    {infinity, 50}, {-infinity, -infinity},
                                 {3e38f, 3e38f}, {-3e38f, 50}, {1e9f, -1e9f}};
    for (const Vector2& position : positions) {
        LayeredGrid layered;
        Tiling& grid = layered.grid;
        const std::vector<LayerState> initial = Snapshot(grid);
        const UnitFootprint unit = TestUnit(position, 16.0f, 1, 1);
        grid.AddUnitFootprint(unit);
        grid.StampCircleAllLayers(position, 30.0f, false);
        grid.RemoveUnitFootprint(unit);
        grid.UnstampCircleAllLayers(position, 30.0f, false);
        EXPECT_EQ(Snapshot(grid), initial) << position.x << ", " << position.y;
        grid.StampCircleAllLayers({200, 200}, infinity, false);
        grid.StampCircleAllLayers({200, 200}, nan, false);
        grid.DescribeCell(position);
    }
}

// Positions and radii of any bit pattern (NaN, infinities, huge and tiny values among them)
// stamp and unstamp without a fault, and leave every layer as it was.
TEST(TilingStampsTest, AnyFloatsStampAndUnstampCleanly) {
    std::mt19937 engine(16103);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> nearby(-100.0f, 500.0f);
    // Half of the draws are raw bit patterns, about 1 in 256 of them NaN or infinite; the other
    // half lie within 100 of the grid, so that real marks are made as well.
    const auto anyFloat = [&] { return engine() % 2 == 0 ? std::bit_cast<float>(bits(engine)) : nearby(engine); };
    LayeredGrid layered;
    Tiling& grid = layered.grid;
    const std::vector<LayerState> initial = Snapshot(grid);
    for (int i = 0; i < 2000; ++i) {
        UnitFootprint unit =
            TestUnit({anyFloat(), anyFloat()}, anyFloat(), static_cast<int32_t>(i % 3), static_cast<uint8_t>(i % 4));
        unit.heroRadius = anyFloat();
        const Vector2 centre{anyFloat(), anyFloat()};
        const float radius = anyFloat();
        const std::array<Vector2, 3> corners = {Vector2{anyFloat(), anyFloat()}, Vector2{anyFloat(), anyFloat()},
                                                Vector2{anyFloat(), anyFloat()}};
        grid.AddUnitFootprint(unit);
        grid.StampCircleAllLayers(centre, radius, i % 2 == 0);
        grid.StampTriangleAllLayers(corners, true, i % 5 == 0, i % 2 == 0);
        grid.GetCellFlags(centre);
        grid.DescribeCell(centre);
        grid.StampTriangleAllLayers(corners, false, i % 5 == 0, i % 2 == 0);
        grid.UnstampCircleAllLayers(centre, radius, i % 2 == 0);
        grid.RemoveUnitFootprint(unit);
        ASSERT_EQ(Snapshot(grid), initial) << i;
    }
}

// Inside a lift the unit's own footprint is gone from its layer, and back afterwards.
TEST(TilingStampsTest, FootprintLift) {
    LayeredGrid layered;
    Tiling& grid = layered.grid;
    // This is the centre of column 21, row 20. Map bits stand in columns divisible by 5, so the
    // flags here hold unit marks alone and can be expected to read exactly 0.
    UnitFootprint unit = TestUnit({215, 205}, 6.0f, 1, 1);
    unit.radiusClass = grid.RadiusClass(6.0f, 1);
    ASSERT_EQ(unit.radiusClass, 1);
    grid.AddUnitFootprint(unit);
    const std::vector<LayerState> stamped = Snapshot(grid);
    {
        // The inner braces set the lifetime of the lift: its destructor puts the footprint back
        // before the snapshot below them is taken.
        FootprintLift lift(grid, unit);
        EXPECT_EQ(grid.CurrentLayer(), 1);
        EXPECT_EQ(grid.GetCellFlags({215, 205}), 0);
        grid.SelectLayer(0);
        EXPECT_EQ(grid.GetCellFlags({215, 205}), kCellUnitGroup1);
    }
    // The body left layer 0 selected, yet layer 1 is current again once the lift has ended.
    EXPECT_EQ(grid.CurrentLayer(), 1);
    EXPECT_EQ(Snapshot(grid), stamped);
    {
        FootprintLift lift(grid, unit, 2);
        EXPECT_EQ(grid.GetCellFlags({215, 205}), 0);
    }
    EXPECT_EQ(Snapshot(grid), stamped);
}

}  // namespace
}  // namespace zubo::game
