#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "engine/battle/battle_random.h"
#include "engine/battle/convex_hull.h"
#include "engine/battle/grid_occupants.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/tiling.h"
#include "engine/battle/triangulation.h"
#include "scenarios/query_grid.h"
#include "scenarios/listed_occupants.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using testing::FillQueryTiles;
using testing::kQueryHeight;
using testing::kQueryInfinity;
using testing::kQueryNaN;
using testing::kQueryWidth;
using testing::ListedOccupants;
using testing::QueryCentre;
using testing::TestHeader;
using testing::TestUnit;

// Open ground with the given cells set.
std::vector<uint8_t> TilesWith(std::initializer_list<std::pair<std::pair<int32_t, int32_t>, uint8_t>> set) {
    std::vector<uint8_t> tiles(kQueryWidth * kQueryHeight, 0);
    for (const auto& [cell, byte] : set) {
        tiles[cell.second * kQueryWidth + cell.first] = byte;
    }
    return tiles;
}

TEST(TilingPointsTest, FindNearestWalkableRingsAndRays) {
    std::vector<uint8_t> tiles = TilesWith({});
    FillQueryTiles(tiles, 3, 3, 9, 9, 0x40);
    // Rays: the ray going down (0, -1) meets units only and passes them; the others meet walls.
    FillQueryTiles(tiles, 6, 3, 6, 6, 0x02);
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    const Vector2 start = QueryCentre(6, 6);
    Vector2 out;
    ASSERT_TRUE(grid.FindNearestWalkable(start, 60.0f, 0xff, out, false));
    EXPECT_EQ(out, QueryCentre(6, 2));
    // The rings find the nearest ring's first cell: its lowest row comes first.
    ASSERT_TRUE(grid.FindNearestWalkable(start, 60.0f, 0xff, out, true));
    EXPECT_EQ(out, QueryCentre(2, 2));
    // A wall ends a ray: with the units' cells walled too, no ray gets out within the distance.
    FillQueryTiles(tiles, 6, 3, 6, 6, 0x40);
    tiles[6 * kQueryWidth + 6] = 0x02;
    Tiling walled(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    EXPECT_FALSE(walled.FindNearestWalkable(start, 60.0f, 0xff, out, false));
    EXPECT_TRUE(walled.FindNearestWalkable(start, 60.0f, 0xff, out, true));
    // Free under the position: the position itself.
    ASSERT_TRUE(grid.FindNearestWalkable({13.5f, 17.25f}, 0.0f, 0xff, out, true));
    EXPECT_EQ(out, (Vector2{13.5f, 17.25f}));
    // A distance shorter than a cell looks at no ring; outside the grid is refused.
    const Tiling everywhere(TestHeader(kQueryWidth, kQueryHeight),
                            std::vector<uint8_t>(kQueryWidth * kQueryHeight, 0x40), nullptr);
    for (const bool rings : {false, true}) {
        EXPECT_FALSE(grid.FindNearestWalkable(QueryCentre(3, 3), 9.9f, 0xff, out, rings));
        EXPECT_TRUE(grid.FindNearestWalkable(QueryCentre(3, 3), 10.0f, 0xff, out, rings));
        EXPECT_FALSE(grid.FindNearestWalkable({-15.0f, 50.0f}, 1000.0f, 0xff, out, rings));
        EXPECT_FALSE(grid.FindNearestWalkable({kQueryNaN, 50.0f}, 1000.0f, 0xff, out, rings));
        EXPECT_FALSE(grid.FindNearestWalkable(start, kQueryNaN, 0xff, out, rings));
        // Any distance ends once the rings cover the grid; past int32 it truncates to none.
        EXPECT_FALSE(everywhere.FindNearestWalkable(start, 3e9f, 0xff, out, rings));
        EXPECT_FALSE(grid.FindNearestWalkable(start, 3e38f, 0xff, out, rings));
    }
}

TEST(TilingPointsTest, NearestFreeTowardPrefersTheTarget) {
    std::vector<uint8_t> tiles = TilesWith({});
    FillQueryTiles(tiles, 3, 3, 9, 9, 0x40);
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    Vector2 out;
    // Ring 3 around (5, 5) is the first with free cells; the one nearest the target wins.
    ASSERT_TRUE(grid.NearestFreeToward(QueryCentre(5, 5), QueryCentre(15, 12), 40, 0xff, out));
    EXPECT_EQ(out, QueryCentre(8, 2));
    ASSERT_TRUE(grid.NearestFreeToward(QueryCentre(5, 5), QueryCentre(0, 0), 40, 0xff, out));
    EXPECT_EQ(out, QueryCentre(2, 2));
    EXPECT_FALSE(grid.NearestFreeToward(QueryCentre(5, 5), QueryCentre(0, 0), 29, 0xff, out));
    EXPECT_FALSE(grid.NearestFreeToward(QueryCentre(5, 5), QueryCentre(0, 0), 9, 0xff, out));
    EXPECT_FALSE(grid.NearestFreeToward(QueryCentre(5, 5), {kQueryNaN, 0.0f}, 1000, 0xff, out));
    ASSERT_TRUE(grid.NearestFreeToward(QueryCentre(1, 1), QueryCentre(0, 0), 0, 0xff, out));
    EXPECT_EQ(out, QueryCentre(1, 1));
}

TEST(TilingPointsTest, RandomNearPointWithOneOrTwoQualifyingCells) {
    // Units (bytes up to 31 keep the coarse region) everywhere near the centre but the free cells.
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> free;
    } cases[] = {
        {"one", {{7, 4}}},
        {"two", {{5, 3}, {7, 4}}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> tiles = TilesWith({});
        FillQueryTiles(tiles, 1, 1, 18, 14, 0x02);
        for (const auto& [column, row] : c.free) {
            tiles[row * kQueryWidth + column] = 0;
        }
        const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
        for (const int32_t seed : {0, 1, 99, 12345}) {
            InitRandomSeed(seed);
            Vector2 out;
            ASSERT_TRUE(grid.RandomNearPoint(QueryCentre(6, 6), 40.0f, 0xff, out)) << c.name;
            EXPECT_EQ(out, QueryCentre(c.free.front().first, c.free.front().second)) << c.name << " " << seed;
        }
    }
}

TEST(TilingPointsTest, RandomNearPointDrawsWithinTheRegionAndRadius) {
    std::vector<uint8_t> tiles = TilesWith({});
    FillQueryTiles(tiles, 10, 1, 10, 14, 0x40);  // a wall splits two regions
    FillQueryTiles(tiles, 7, 5, 9, 9, 0x02);
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    InitRandomSeed(7);
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 300; ++i) {
        Vector2 out;
        ASSERT_TRUE(grid.RandomNearPoint(QueryCentre(8, 7), 30.0f, 0xff, out));
        EXPECT_LT(out.x, 100.0f);
        EXPECT_LE((out - QueryCentre(8, 7)).LengthSquared(), 900.0f);
        seen.insert({out.x, out.y});
    }
    EXPECT_GT(seen.size(), 3u);
    Vector2 out;
    EXPECT_FALSE(grid.RandomNearPoint({kQueryNaN, 5.0f}, 30.0f, 0xff, out));
    // Box corners past int32 truncate to 0x80000000, as on every peer: such boxes are empty.
    for (const float radius : {kQueryNaN, -kQueryInfinity, -1e30f, 0.0f, kQueryInfinity, 1e30f}) {
        EXPECT_FALSE(grid.RandomNearPoint(QueryCentre(8, 7), radius, 0xff, out)) << radius;
    }
    EXPECT_TRUE(grid.RandomNearPoint(QueryCentre(8, 7), 1e6f, 0xff, out));
}

TEST(TilingPointsTest, GetNextPointHandsOutCellsAndStartsOver) {
    std::vector<uint8_t> tiles = TilesWith({});
    FillQueryTiles(tiles, 1, 1, 18, 14, 0x40);
    tiles[5 * kQueryWidth + 5] = 0;
    tiles[5 * kQueryWidth + 6] = 0;
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    const Vector2 start = QueryCentre(5, 5);
    std::vector<Vector2> answers(5);
    for (Vector2& answer : answers) {
        ASSERT_TRUE(grid.GetNextPoint(start, 15.0f, 0xf0, answer));
    }
    EXPECT_EQ(answers[0], QueryCentre(5, 5));
    EXPECT_EQ(answers[1], QueryCentre(6, 5));
    // Every free cell was handed out: the walk starts over.
    EXPECT_EQ(answers[2], QueryCentre(5, 5));
    EXPECT_EQ(answers[3], QueryCentre(6, 5));
    EXPECT_EQ(answers[4], QueryCentre(5, 5));
    // Another start cell keeps a walk of its own; a blocked start with nothing near fails.
    Vector2 out;
    ASSERT_TRUE(grid.GetNextPoint(QueryCentre(6, 5), 15.0f, 0xf0, out));
    EXPECT_EQ(out, QueryCentre(6, 5));
    EXPECT_FALSE(grid.GetNextPoint(QueryCentre(12, 12), 15.0f, 0xf0, out));
    EXPECT_FALSE(grid.GetNextPoint(QueryCentre(12, 12), 15.0f, 0xf0, out));
    EXPECT_FALSE(grid.GetNextPoint({kQueryNaN, 0.0f}, 15.0f, 0xf0, out));
    for (const float radius : {kQueryNaN, -kQueryInfinity, kQueryInfinity, 1e30f}) {
        grid.GetNextPoint(start, radius, 0xf0, out);
    }
}

TEST(TilingPointsTest, BlockedRatio) {
    std::vector<uint8_t> tiles = TilesWith({{{5, 5}, 0x80}, {{6, 5}, 0x0f}, {{5, 6}, 0x40}});
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    // Between four centres, none inside the disc.
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, 7.0f), 0.0f);
    // The box reaches whole cells only: below one cell size it is the position's own cell.
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, 7.1f), 0.0f);
    EXPECT_EQ(grid.BlockedRatio({54.0f, 60.0f}, 7.1f), 1.0f);
    // The four centres around (60, 60): two bytes pass 15.
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, 14.0f), 0.5f);
    EXPECT_EQ(grid.BlockedRatio({-11.0f, 60.0f}, 100.0f), 0.0f);
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, kQueryNaN), 0.0f);
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, 1e30f), 0.0f);
    EXPECT_GT(grid.BlockedRatio({60.0f, 60.0f}, 1000.0f), 0.0f);
    // The default layer is read and left current.
    ListedOccupants occupants(grid);
    grid.EnsureLayer(16, 1, occupants);
    grid.SelectLayer(-1);
    const int32_t defaultLayer = grid.CurrentLayer();
    grid.SelectLayer(defaultLayer == 0 ? 1 : 0);
    EXPECT_EQ(grid.BlockedRatio({60.0f, 60.0f}, 14.0f), 0.5f);
    EXPECT_EQ(grid.CurrentLayer(), defaultLayer);
}

TEST(TilingPointsTest, CheckCellForUnitLiftsTheUnitsOwnFootprint) {
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight), TilesWith({{{8, 5}, 0x08}, {{9, 5}, 0x40}, {{10, 5}, 0x02}}),
                nullptr);
    UnitFootprint unit = TestUnit(QueryCentre(5, 5), 20.0f, 1, 2);
    unit.walkMask = 0xf8;
    grid.AddUnitFootprint(unit);
    grid.SelectLayer(0);
    ASSERT_NE(grid.GetCellFlags(QueryCentre(6, 5)) & 0x02, 0);
    const std::vector<uint8_t> before(grid.LayerCells(0).begin(), grid.LayerCells(0).end());
    const struct {
        const char* name;
        Vector2 position;
        int32_t answer;
    } cases[] = {
        {"own cell", {51.0f, 59.0f}, 0},
        {"under its own footprint", QueryCentre(6, 5), 0},
        {"open", QueryCentre(5, 9), 0},
        {"a group-1 unit", QueryCentre(8, 5), 2},
        {"a wall", QueryCentre(9, 5), 1},
        {"a group-2 unit the mask lets pass", QueryCentre(10, 5), 0},
        {"the border", QueryCentre(0, 5), 1},
        {"outside", {-50.0f, 55.0f}, 1},
        {"not a number", {kQueryNaN, kQueryNaN}, 1},
        {"infinite", {kQueryInfinity, 5.0f}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.CheckCellForUnit(unit, c.position), c.answer) << c.name;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), grid.LayerCells(0).begin())) << c.name;
    }
}

TEST(TilingPointsTest, IsWithinCircle) {
    EXPECT_TRUE(IsWithinCircle({0.0f, 0.0f}, 1.0f, {3.0f, 4.0f}, 4.0f));
    EXPECT_FALSE(IsWithinCircle({0.0f, 0.0f}, 1.0f, {3.0f, 4.0f}, 3.9f));
    EXPECT_FALSE(IsWithinCircle({kQueryNaN, 0.0f}, 1.0f, {3.0f, 4.0f}, 4.0f));
}

}  // namespace
}  // namespace zubo::game

namespace zubo::game {
namespace {

// On random grids the ring searches and the disc ratio agree with a search over every cell: the
// nearest ring holding a free cell, its first cell in ring order or its cell nearest the target.
TEST(TilingPointsTest, RingSearchesAgreeWithEveryCell) {
    std::mt19937 random(1420);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> tiles(kQueryWidth * kQueryHeight);
        const uint32_t density = 3 + random() % 7;
        for (uint8_t& tile : tiles) {
            tile = random() % 10 < density ? (random() % 2 == 0 ? 0x40 : 0x08) : 0x00;
        }
        const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
        const std::span<const uint8_t> cells = grid.LayerCells(0);
        for (int probe = 0; probe < 25; ++probe) {
            const Vector2 position{static_cast<float>(random() % 2000) / 10.0f,
                                   static_cast<float>(random() % 1600) / 10.0f};
            const Vector2 target{static_cast<float>(random() % 2000) / 10.0f,
                                 static_cast<float>(random() % 1600) / 10.0f};
            const float distance = static_cast<float>(random() % 120);
            const uint8_t mask = random() % 2 == 0 ? 0xff : 0xf0;
            const Tiling::Cell cell = grid.CellOf(position);
            const auto ring = [&](int32_t column, int32_t row) {
                return std::max(std::abs(column - cell.column), std::abs(row - cell.row));
            };
            // The nearest ring with a free cell, within the distance.
            int32_t nearestRing = INT32_MAX;
            for (int32_t row = 0; row < kQueryHeight; ++row) {
                for (int32_t column = 0; column < kQueryWidth; ++column) {
                    if ((cells[row * kQueryWidth + column] & mask) == 0) {
                        nearestRing = std::min(nearestRing, ring(column, row));
                    }
                }
            }
            const int32_t reach = static_cast<int32_t>(distance / 10.0f);
            Vector2 out;
            const bool found = grid.FindNearestWalkable(position, distance, mask, out, true);
            if ((cells[cell.index] & mask) == 0) {
                ASSERT_TRUE(found);
                EXPECT_EQ(out, position);
                continue;
            }
            ASSERT_EQ(found, nearestRing <= reach) << round << " " << probe;
            Vector2 toward;
            ASSERT_EQ(grid.NearestFreeToward(position, target, static_cast<int32_t>(distance), mask, toward), found);
            if (!found) {
                continue;
            }
            const Tiling::Cell answer = grid.CellOf(out);
            EXPECT_EQ(ring(answer.column, answer.row), nearestRing);
            EXPECT_EQ(cells[answer.index] & mask, 0);
            // Toward the target: no free cell of that ring lies strictly nearer it.
            const Tiling::Cell chosen = grid.CellOf(toward);
            EXPECT_EQ(ring(chosen.column, chosen.row), nearestRing);
            const float chosenDistance = (toward - target).LengthSquared();
            for (int32_t row = 0; row < kQueryHeight; ++row) {
                for (int32_t column = 0; column < kQueryWidth; ++column) {
                    if ((cells[row * kQueryWidth + column] & mask) == 0 && ring(column, row) == nearestRing) {
                        EXPECT_GE((QueryCentre(column, row) - target).LengthSquared(), chosenDistance);
                    }
                }
            }
        }
    }
}

// Random positions, angles, radii and masks, with NaN, infinities and values far outside the map
// mixed in, through every query.
void RunEveryQuery(Tiling& grid, std::mt19937& random, int rounds) {
    const float specials[] = {kQueryNaN, kQueryInfinity, -kQueryInfinity, 3e38f,  -3e38f, 2.2e9f, -2.2e9f,
                              1e-30f,    0.0f,           -0.0f,           -55.0f, 250.0f};
    std::uniform_real_distribution<float> near(-120.0f, 320.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    const auto value = [&] { return share(random) < 0.2f ? specials[random() % std::size(specials)] : near(random); };
    const auto point = [&] { return Vector2{value(), value()}; };
    std::vector<Vector2> points;
    for (int i = 0; i < rounds; ++i) {
        const Vector2 a = point();
        const Vector2 b = point();
        const uint8_t mask = static_cast<uint8_t>(random());
        const float radius = value();
        Vector2 out;
        grid.LineWalkable(a, b, mask);
        grid.LineWalkableTiles(a, b, mask);
        grid.LineWalkableCells(static_cast<int32_t>(random()), static_cast<int32_t>(random() % 400), mask);
        grid.FirstFreeOnSegment(a, b, mask, out);
        grid.RayMarch(a, b, mask, (i & 1) != 0, radius);
        grid.RayCast(a, value(), mask, value(), radius);
        grid.RayCastPoint(a, value(), mask);
        grid.ClampToInner(a, b);
        grid.FindNearestWalkable(a, radius, mask, out, (i & 1) != 0);
        grid.NearestFreeToward(a, b, static_cast<int32_t>(random()), mask, out);
        grid.RandomNearPoint(a, radius, mask, out);
        grid.GetNextPoint(a, radius, mask, out);
        grid.BlockedRatio(a, radius);
        UnitFootprint unit = TestUnit(b, std::fabs(near(random)) * 0.1f, 1, static_cast<uint8_t>(random() % 4));
        unit.walkMask = mask;
        grid.CheckCellForUnit(unit, a);
        IsWithinCircle(a, radius, b, value());
        if (i % 50 == 0) {
            points.assign({a, b, point(), point(), point()});
            std::vector<Vector2> hull;
            ConvexHull(points, hull);
            std::vector<std::array<Vector2, 3>> triangles;
            Triangulate(points, triangles);
        }
    }
}

// Every query answers without reading past the grid (AddressSanitizer) or converting an
// out-of-range float (UBSan's float-cast-overflow), and in bounded time, also on grids without
// cells or without extent.
TEST(TilingQueriesTest, AnyFloatsRunClean) {
    std::mt19937 random(142);
    std::vector<uint8_t> tiles(kQueryWidth * kQueryHeight);
    for (uint8_t& tile : tiles) {
        const uint32_t roll = random() % 10;
        tile = roll < 2 ? 0x40 : roll < 3 ? 0x02 : roll < 4 ? 0x11 : 0x00;
    }
    Tiling grid(TestHeader(kQueryWidth, kQueryHeight, 10, -50, 30, kTileGridHalfCellShift), tiles, nullptr);
    RunEveryQuery(grid, random, 20000);
    // The grid's bytes are as they were: every placement test put its unit back.
    grid.SelectLayer(0);
    EXPECT_TRUE(std::equal(tiles.begin() + kQueryWidth + 1, tiles.begin() + 2 * kQueryWidth - 1,
                           grid.LayerCells(0).begin() + kQueryWidth + 1));

    Tiling empty(TestHeader(0, 0), {}, nullptr);
    RunEveryQuery(empty, random, 2000);
    Tiling flat(TestHeader(kQueryWidth, kQueryHeight, 0), tiles, nullptr);
    RunEveryQuery(flat, random, 2000);
}

}  // namespace
}  // namespace zubo::game
