/*
 * Builds small Tiling grids with known tile bytes and checks how positions map to cells, how radii
 * pick clearance layers and what a new layer or a copy takes over. A grid starts with layer 0;
 * EnsureLayer snaps a radius, adds a layer if that size is new, applies the listed occupants to it
 * and makes it current. Flag look-ups read the current layer, so SelectLayer has to come first
 * when a test cares which layer it sees. The ListedOccupants object stands for the objects already
 * on the field and has to be filled before the layer is added.
 */
#include "engine/battle/tiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/battle/radius_classes.h"
#include "scenarios/listed_occupants.h"
#include "tests/support/recording_log.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using testing::ListedOccupants;
using testing::TestHeader;
using testing::TestUnit;

constexpr float kGridNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGridInfinity = std::numeric_limits<float>::infinity();

TEST(TilingTest, SnapRadius) {
    // Priority 0 gives 3 for any radius large enough to count: 100 becomes 3. Otherwise the
    // nearest size wins, and of two equally near the smaller one: 12 becomes 8 rather than 16,
    // while 13 becomes 16. In the last row, floats just below 2^31 are 128 apart, so 2^31 - 448
    // and 2^31 - 512 both come out as 2^31 - 512.
    const struct {
        int32_t radius;
        int32_t priority;
        float snapped;
    } cases[] = {
        {1, 5, 0.0f},
        {2, 0, 3.0f},
        {2, 5, 3.0f},
        {7, 5, 6.0f},
        {600, 5, 512.0f},
        {100, 0, 3.0f},
        {-4, 1, 0.0f},
        {112, 1, 96.0f},
        {12, 1, 8.0f},
        {13, 1, 16.0f},
        {70, 2, 64.0f},
        {72, 2, 64.0f},
        {73, 2, 80.0f},
        {1000000, 1, 512.0f},
        // Single-precision distances from 2^31 all round alike: the earliest of the tie, as peers compute it.
        {INT32_MAX, 1, 448.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapRadius(c.radius, c.priority), c.snapped) << c.radius << " " << c.priority;
    }
}

TEST(TilingTest, ConstructionCopiesTilesAndBordersTheOuterRing) {
    std::vector<uint8_t> tiles(6 * 5, 0x01);
    tiles[2 * 6 + 3] = 0x40;
    Tiling grid(TestHeader(6, 5), tiles, nullptr);
    ASSERT_EQ(grid.LayerCount(), 1);
    EXPECT_EQ(grid.CurrentLayer(), 0);
    EXPECT_EQ(grid.CurrentLayerRadius(), 2.0f);
    const auto cells = grid.LayerCells(0);
    for (int32_t row = 0; row < 5; ++row) {
        for (int32_t column = 0; column < 6; ++column) {
            const bool ring = row == 0 || row == 4 || column == 0 || column == 5;
            const uint8_t expected = ring ? 0x80 : (row == 2 && column == 3 ? 0x40 : 0x01);
            EXPECT_EQ(cells[row * 6 + column], expected) << column << ", " << row;
        }
    }
    EXPECT_TRUE(std::all_of(grid.LayerObstacleCounters(0).begin(), grid.LayerObstacleCounters(0).end(),
                            [](uint8_t c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(grid.LayerUnitCounters(0).begin(), grid.LayerUnitCounters(0).end(),
                            [](uint16_t c) { return c == 0; }));

    // Short tile data reads as open ground; bad sizes give a grid without cells.
    Tiling shortData(TestHeader(4, 4), std::vector<uint8_t>(3, 0x40), nullptr);
    // Index 5 is column 1, row 1 of a 4 x 4 grid, the first cell inside the ring, and lies beyond
    // the three bytes given.
    EXPECT_EQ(shortData.LayerCells(0)[5], 0x00);
    // 65536 x 65536 is 2^32 cells, which wraps to 0 in 32-bit arithmetic, so the product alone
    // would not show that the size is bad. The stamps below must find no cell to write to.
    for (const auto& [width, height] : {std::pair{0, 4}, std::pair{-3, -3}, std::pair{65536, 65536}}) {
        Tiling empty(TestHeader(width, height), {}, nullptr);
        EXPECT_EQ(empty.Width(), 0);
        EXPECT_EQ(empty.Height(), 0);
        EXPECT_EQ(empty.GetCellFlags({1.0f, 1.0f}), 0x80);
        empty.StampCircleAllLayers({5.0f, 5.0f}, 30.0f, false);
        empty.StampTriangleAllLayers({Vector2{0, 0}, {50, 0}, {0, 50}}, true, true, true);
        empty.AddUnitFootprint(TestUnit({5.0f, 5.0f}, 6.0f, 1, 1));
        EXPECT_EQ(empty.DescribeCell({1.0f, 1.0f}), "(0, 0) 0x808080 0x808080 0x808080");
    }
}

// With bit 0 of the flags the bounds move up by half a cell: the old minimum corner is outside,
// though its cell is still (0, 0) because -0.5 truncates to 0.
TEST(TilingTest, HalfCellShift) {
    Tiling grid(TestHeader(8, 8, 10, 100, 200, kTileGridHalfCellShift), std::vector<uint8_t>(64, 0), nullptr);
    // Unshifted, the grid would span 100 to 180 in x; half a cell of 10 moves that to 105 to 185.
    // The inner corners lie another half cell inside the bounds, at 110 and 180.
    EXPECT_EQ(grid.MinimumCorner(), Vector2(105.0f, 205.0f));
    EXPECT_EQ(grid.MaximumCorner(), Vector2(185.0f, 285.0f));
    EXPECT_EQ(grid.InnerMinimumCorner(), Vector2(110.0f, 210.0f));
    EXPECT_EQ(grid.InnerMaximumCorner(), Vector2(180.0f, 280.0f));
    EXPECT_EQ(grid.GetCellFlags({100.0f, 200.0f}), 0x80);
    const Tiling::Cell cell = grid.CellOf({100.0f, 200.0f});
    EXPECT_EQ(cell.column, 0);
    EXPECT_EQ(cell.row, 0);
}

// Look-ups stay inside the cells: the maximum bound, NaN, infinite and huge positions read 0x80.
TEST(TilingTest, CellLookups) {
    // The grid spans -40 to 40 and -30 to 30. (29.9, 19.9) is column 6, row 4, the last cell
    // inside the ring. A position of exactly 40 would give column 8, one past the row, so the
    // upper bound counts as outside.
    Tiling grid(TestHeader(8, 6, 10, -40, -30), std::vector<uint8_t>(48, 0x01), nullptr);
    const struct {
        Vector2 position;
        uint8_t flags;
    } cases[] = {
        {{-25.0f, -15.0f}, 0x01},       {{-40.0f, -30.0f}, 0x80}, {{39.9f, 29.9f}, 0x80},
        {{35.0f, 25.0f}, 0x80},         {{29.9f, 19.9f}, 0x01},   {{40.0f, 0.0f}, 0x80},
        {{0.0f, 30.0f}, 0x80},          {{40.1f, 0.0f}, 0x80},    {{-40.1f, 0.0f}, 0x80},
        {{kGridNaN, 0.0f}, 0x80},       {{0.0f, kGridNaN}, 0x80}, {{kGridInfinity, 0.0f}, 0x80},
        {{0.0f, -kGridInfinity}, 0x80}, {{3e38f, 3e38f}, 0x80},   {{-3e38f, 0.0f}, 0x80},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetCellFlags(c.position), c.flags) << c.position.x << ", " << c.position.y;
    }
    const Tiling::Cell cell = grid.CellOf({-25.0f, -15.0f});
    EXPECT_EQ(cell.column, 1);
    EXPECT_EQ(cell.row, 1);
    EXPECT_EQ(cell.index, 9);
    // Converting NaN to an integer is undefined in C++, so CellOf has to give a fixed value for
    // it; INT32_MIN can never be a column of a grid.
    EXPECT_EQ(grid.CellOf({kGridNaN, 0.0f}).column, INT32_MIN);
    EXPECT_EQ(grid.CellCenter(1, 1), Vector2(-25.0f, -15.0f));
    EXPECT_EQ(grid.CellCenterOfIndex(9), Vector2(-25.0f, -15.0f));
    EXPECT_EQ(grid.SnapToCellCenter({-21.0f, -11.5f}), Vector2(-25.0f, -15.0f));
    EXPECT_TRUE(grid.IsInsideInner({-35.0f, 25.0f}));
    EXPECT_FALSE(grid.IsInsideInner({-35.1f, 25.0f}));
    EXPECT_FALSE(grid.IsInsideInner({kGridNaN, 0.0f}));

    const testing::SlopedHeights heights;
    Tiling withHeights(TestHeader(8, 6, 10, -40, -30), {}, &heights);
    const auto centre = withHeights.CellCenter3D(2, 3);
    EXPECT_EQ(centre[0], -15.0f);
    EXPECT_EQ(centre[1], 5.0f);
    EXPECT_FLOAT_EQ(centre[2], -1.5f + 0.05f);
}

TEST(TilingTest, DescribeCell) {
    std::vector<uint8_t> tiles(5 * 5, 0);
    // Each tile holds its own index, so the text shows which cells were read: row 3 starts at 15,
    // and columns 1 to 3 give 16, 17, 18, or 0x101112. The highest row comes first. Around cell
    // (0, 0) only column 1, row 1 lies inside the ring, and its byte 6 ends the first group.
    for (int32_t i = 0; i < 25; ++i) {
        tiles[i] = static_cast<uint8_t>(i);
    }
    Tiling grid(TestHeader(5, 5), tiles, nullptr);
    // Rows 3, 2, 1 of columns 1, 2, 3; the ring reads 0x80.
    EXPECT_EQ(grid.DescribeCell({25.0f, 25.0f}), "(2, 2) 0x101112 0x0b0c0d 0x060708");
    EXPECT_EQ(grid.DescribeCell({5.0f, 5.0f}), "(0, 0) 0x808006 0x808080 0x808080");
    EXPECT_EQ(grid.DescribeCell({-15.0f, 25.0f}), "(-1, 2) 0x808080 0x808080 0x808080");
}

TEST(TilingTest, MemoryUsed) {
    Tiling grid(TestHeader(20, 10), {}, nullptr);
    // 224 + 200 + 800, the route matrix, one layer of (200 + 2) * 4 + 20, and two search contexts of
    // 2048 and 256 nodes.
    const uint64_t records = grid.Regions().RecordCount();
    const uint64_t matrix = 2 * records * records;
    const uint64_t first = (11 * 2048 + 2048) * 2 + 28 + (2048 * 4 + 16);
    const uint64_t second = (11 * 256 + 128) * 2 + 28 + (256 * 4 + 16);
    EXPECT_EQ(grid.GetMemoryUsed(), 224 + 200 + 800 + matrix + (202 * 4 + 20) + first + second);
    ListedOccupants occupants(grid);
    // A second layer adds 202 * 4 = 808 bytes and leaves the other terms as they are.
    grid.EnsureLayer(16, 1, occupants);
    EXPECT_EQ(grid.GetMemoryUsed(), 224 + 200 + 800 + matrix + (2 * 202 * 4 + 20) + first + second);
}

TEST(TilingTest, RadiusClassAndLayerSelection) {
    Tiling plain(TestHeader(6, 6), {}, nullptr);
    EXPECT_EQ(plain.RadiusClass(3.0f, 0), 0);
    EXPECT_EQ(plain.RadiusClass(1.5f, 1), 0);
    EXPECT_EQ(plain.RadiusClass(6.0f, 1), 1);  // no layers added: still 1
    EXPECT_TRUE(plain.SelectLayer(1));
    EXPECT_EQ(plain.CurrentLayer(), 0);

    // The layer selected for an index out of range is not simply the last one added: 64 is picked
    // over 80 whichever came first, and with 96 and 128 alone layer 0 is picked.
    const struct {
        std::vector<int32_t> radii;
        int32_t selectedByDefault;
    } orders[] = {{{80, 64}, 2}, {{64, 80}, 1}, {{96, 128}, 0}, {{8}, 1}};
    for (const auto& order : orders) {
        Tiling grid(TestHeader(6, 6), {}, nullptr);
        ListedOccupants occupants(grid);
        for (const int32_t radius : order.radii) {
            grid.EnsureLayer(radius, 1, occupants);
        }
        EXPECT_EQ(grid.LayerRadii(), order.radii);
        for (const int32_t index : {-1, -7, 99}) {
            grid.SelectLayer(index);
            EXPECT_EQ(grid.CurrentLayer(), order.selectedByDefault) << index;
        }
        grid.SelectLayer(0);
        EXPECT_EQ(grid.CurrentLayerRadius(), 2.0f);
        for (size_t i = 0; i < order.radii.size(); ++i) {
            // The class follows the order of adding, not the size: with 80 added before 64, radius
            // 80 is class 1 and radius 64 is class 2.
            EXPECT_EQ(grid.RadiusClass(static_cast<float>(order.radii[i]), 3), static_cast<int32_t>(i) + 1);
            grid.SelectLayer(static_cast<int32_t>(i) + 1);
            EXPECT_EQ(grid.CurrentLayerRadius(), static_cast<float>(order.radii[i]));
        }
        EXPECT_EQ(grid.RadiusClass(5.0f, 3), 1);  // no layer of radius 5
    }
}

TEST(TilingTest, EnsureLayerAddsEachSizeOnceAndLogs) {
    testing::EngineWideLog log;
    Tiling grid(TestHeader(10, 10), {}, nullptr);
    ListedOccupants occupants(grid);
    grid.EnsureLayer(40, 0, occupants);  // priority 0 never adds a layer
    grid.EnsureLayer(1, 4, occupants);   // too small
    EXPECT_EQ(grid.LayerCount(), 1);
    grid.EnsureLayer(7, 1, occupants);  // snaps to 6
    grid.EnsureLayer(6, 2, occupants);  // same snapped size: nothing, no log
    grid.EnsureLayer(5, 2, occupants);
    // The smaller 5 stays behind the 6: layers are kept in the order they were added, and earlier
    // indices do not shift.
    EXPECT_EQ(grid.LayerRadii(), (std::vector<int32_t>{6, 5}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Add new Layer, radius = 6", "Add new Layer, radius = 5"}));
    EXPECT_TRUE(log.Has(30, "Add new Layer, radius = 6"));
    // Occupants are applied once for each layer really added, twice for these five calls.
    EXPECT_EQ(occupants.reapplied, 2);
    EXPECT_EQ(grid.CurrentLayer(), 2);
}

// A layer added after the objects carries what stamping them after the layer gives: every unit,
// every building of radius above 0 (unlike the all-layer stamp, which needs 2) and the gadgets.
TEST(TilingTest, NewLayerCarriesTheOccupants) {
    std::vector<uint8_t> tiles(30 * 30, 0);
    for (size_t i = 0; i < tiles.size(); i += 7) {
        tiles[i] = (i % 3 == 0) ? 0x40 : 0x01;
    }
    const auto unitAt = [](Vector2 p, float radius, int32_t priority, uint8_t group) {
        return TestUnit(p, radius, priority, group);
    };
    const std::vector<UnitFootprint> units = {unitAt({55, 55}, 6, 1, 1), unitAt({120, 140}, 16, 0, 2),
                                              unitAt({200, 90}, 3, 2, 3), unitAt({150, 150}, 8, 1, 0)};
    const std::vector<CircleObstacle> buildings = {
        {{80, 200}, 12, false}, {{230, 230}, 30, true}, {{40, 250}, 0, false}};
    const std::vector<CircleObstacle> gadgets = {{{170, 40}, 9, true}};

    // Two grids reach the same state by different routes: one gets its objects first and the layer
    // last, so EnsureLayer has to apply the listed occupants; the other gets the empty layer
    // first, and the objects are then stamped onto both layers.
    Tiling before(TestHeader(30, 30), tiles, nullptr);
    ListedOccupants occupantsBefore(before);
    Tiling after(TestHeader(30, 30), tiles, nullptr);
    ListedOccupants noOccupants(after);
    after.EnsureLayer(24, 1, noOccupants);
    for (size_t i = 0; i < units.size(); ++i) {
        occupantsBefore.units[static_cast<int32_t>(i)] = units[i];
        before.AddUnitFootprint(units[i]);
        after.AddUnitFootprint(units[i]);
    }
    for (size_t i = 0; i < buildings.size(); ++i) {
        occupantsBefore.buildings[static_cast<int32_t>(i)] = buildings[i];
        before.StampCircleAllLayers(buildings[i].centre, buildings[i].radius, buildings[i].secondKind);
        // After the layer: every layer by hand, as the new layer's own stamping ignores only radius 0.
        if (buildings[i].radius > 0.0f) {
            for (int32_t layer = 0; layer < after.LayerCount(); ++layer) {
                // A building of radius 1 would go onto layer 1 alone, one of radius 12 goes onto
                // both, and one of radius 0 onto neither.
                if (layer == 1 || buildings[i].radius >= 2.0f) {
                    after.StampCircle(layer, buildings[i].centre, buildings[i].radius, buildings[i].secondKind);
                }
            }
        }
    }
    occupantsBefore.gadgets = gadgets;
    for (const CircleObstacle& gadget : gadgets) {
        before.StampCircleAllLayers(gadget.centre, gadget.radius, gadget.secondKind);
        after.StampCircleAllLayers(gadget.centre, gadget.radius, gadget.secondKind);
    }
    before.EnsureLayer(24, 1, occupantsBefore);
    ASSERT_EQ(before.LayerCount(), 2);
    for (int32_t layer = 0; layer < 2; ++layer) {
        EXPECT_TRUE(std::ranges::equal(before.LayerCells(layer), after.LayerCells(layer))) << layer;
        EXPECT_TRUE(std::ranges::equal(before.LayerObstacleCounters(layer), after.LayerObstacleCounters(layer)));
        EXPECT_TRUE(std::ranges::equal(before.LayerUnitCounters(layer), after.LayerUnitCounters(layer)));
    }
    // The new layer kept only the map's own bits of layer 0 before the stamps.
    Tiling fresh(TestHeader(30, 30), tiles, nullptr);
    fresh.AddUnitFootprint(units[0]);
    fresh.StampCircleAllLayers({55, 55}, 20, false);
    ListedOccupants none(fresh);
    // These occupants list nothing, so the unit and the circle stamped before stay on layer 0
    // alone. The mask 0xc1 keeps 0x80, 0x40 and 0x01, the bits that come from the ring and the
    // tiles.
    fresh.EnsureLayer(16, 1, none);
    for (int32_t i = 0; i < 900; ++i) {
        EXPECT_EQ(fresh.LayerCells(1)[i], fresh.LayerCells(0)[i] & 0xc1) << i;
    }
}

// A second battlefield's grid takes the source's current layer bytes, marks included, with its
// counters at zero and only layer 0.
TEST(TilingTest, CopyTakesTheCurrentLayerBytes) {
    Tiling source(TestHeader(12, 12), std::vector<uint8_t>(144, 0x01), nullptr);
    ListedOccupants occupants(source);
    source.EnsureLayer(16, 1, occupants);
    source.AddUnitFootprint(TestUnit({60, 60}, 6, 1, 1));
    source.StampCircleAllLayers({30, 90}, 4, true);
    // The copy reads whichever layer is selected, so this decides that layer 1, with the unit's
    // wider footprint, is taken.
    source.SelectLayer(1);
    Tiling copy(TestHeader(12, 12), nullptr, source);
    EXPECT_EQ(copy.LayerCount(), 1);
    EXPECT_TRUE(std::ranges::equal(copy.LayerCells(0), source.LayerCells(1)));
    // Marks and counters part here: the flag bytes still show the unit and the circle, but no
    // counter in the copy accounts for them.
    EXPECT_TRUE(std::ranges::all_of(copy.LayerObstacleCounters(0), [](uint8_t c) { return c == 0; }));
    EXPECT_TRUE(std::ranges::all_of(copy.LayerUnitCounters(0), [](uint16_t c) { return c == 0; }));
    EXPECT_NE(copy.GetCellFlags({60, 60}) & kCellUnitGroup1, 0);
}

}  // namespace
}  // namespace zubo::game
