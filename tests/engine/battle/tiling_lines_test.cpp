#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/battle/tiling.h"
#include "scenarios/query_grid.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

using testing::kQueryHeight;
using testing::kQueryInfinity;
using testing::kQueryNaN;
using testing::kQueryWidth;
using testing::OpenQueryTiles;
using testing::QueryCentre;
using testing::TestHeader;

void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

using CellSet = std::set<std::pair<int32_t, int32_t>>;

// The inner cells a query reads: those whose blocking turns its answer.
template <typename Query>
CellSet TestedCells(Query query) {
    CellSet tested;
    for (int32_t row = 1; row < kQueryHeight - 1; ++row) {
        for (int32_t column = 1; column < kQueryWidth - 1; ++column) {
            std::vector<uint8_t> tiles = OpenQueryTiles();
            tiles[row * kQueryWidth + column] = 0x40;
            const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
            if (!query(grid)) {
                tested.insert({column, row});
            }
        }
    }
    return tested;
}

TEST(TilingLinesTest, LineWalkableTestsTheEndsAsTheLineRuns) {
    const struct {
        const char* name;
        Vector2 from, to;
        CellSet tested;
    } cases[] = {
        // One cell: nothing is tested, even a blocked one.
        {"same cell", QueryCentre(4, 4), {41.0f, 49.0f}, {}},
        // Along a row or a column neither end is tested.
        {"row", QueryCentre(2, 5), QueryCentre(6, 5), {{3, 5}, {4, 5}, {5, 5}}},
        {"row backwards", QueryCentre(6, 5), QueryCentre(2, 5), {{3, 5}, {4, 5}, {5, 5}}},
        {"column", QueryCentre(7, 9), QueryCentre(7, 6), {{7, 7}, {7, 8}}},
        {"neighbours", QueryCentre(7, 9), QueryCentre(7, 8), {}},
        // Other lines test `to`'s cell and stop before `from`'s.
        {"diagonal", QueryCentre(2, 2), QueryCentre(5, 5), {{5, 5}, {4, 5}, {4, 4}, {3, 4}, {3, 3}, {2, 3}}},
        {"shallow",
         {15.0f, 22.0f},
         {95.0f, 38.0f},
         {{9, 3}, {8, 3}, {7, 3}, {6, 3}, {5, 3}, {5, 2}, {4, 2}, {3, 2}, {2, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestedCells([&](const Tiling& grid) { return grid.LineWalkable(c.from, c.to, 0xf0); }), c.tested)
            << c.name;
    }
}

TEST(TilingLinesTest, LineWalkableMasksAndEnds) {
    std::vector<uint8_t> tiles = OpenQueryTiles();
    tiles[5 * kQueryWidth + 4] = 0x02;  // a unit of group 2
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    EXPECT_TRUE(grid.LineWalkable(QueryCentre(2, 5), QueryCentre(6, 5), 0xf0));
    EXPECT_TRUE(grid.LineWalkable(QueryCentre(2, 5), QueryCentre(6, 5), 0xf8));
    EXPECT_FALSE(grid.LineWalkable(QueryCentre(2, 5), QueryCentre(6, 5), 0xff));
    EXPECT_TRUE(grid.LineWalkable(QueryCentre(2, 5), QueryCentre(6, 5), 0x00));
    // Lines with an end outside the grid are never walkable, whatever the mask. (-5 truncates to
    // column 0, inside.)
    EXPECT_TRUE(grid.LineWalkable(QueryCentre(3, 5), {-5.0f, 55.0f}, 0x00));
    for (const Vector2 outside : {Vector2{-15.0f, 55.0f}, Vector2{205.0f, 55.0f}, Vector2{kQueryNaN, 55.0f},
                                  Vector2{kQueryInfinity, kQueryInfinity}, Vector2{-3e38f, 3e38f}}) {
        EXPECT_FALSE(grid.LineWalkable(QueryCentre(3, 5), outside, 0x00));
        EXPECT_FALSE(grid.LineWalkable(outside, QueryCentre(3, 5), 0x00));
        EXPECT_FALSE(grid.LineWalkableTiles(outside, QueryCentre(3, 5), 0x00));
    }
}

TEST(TilingLinesTest, BresenhamLinesTestBothEnds) {
    const struct {
        const char* name;
        Vector2 from, to;
        CellSet tested;
    } cases[] = {
        {"same cell", QueryCentre(4, 4), QueryCentre(4, 4), {{4, 4}}},
        {"column", QueryCentre(7, 9), QueryCentre(7, 6), {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        {"row", QueryCentre(6, 5), QueryCentre(3, 5), {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {"diagonal", QueryCentre(2, 2), QueryCentre(5, 5), {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"shallow up", QueryCentre(1, 2), QueryCentre(7, 4), {{1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 4}, {7, 4}}},
        {"shallow down",
         QueryCentre(7, 2),
         QueryCentre(1, 4),
         {{1, 4}, {2, 4}, {3, 3}, {4, 3}, {5, 3}, {6, 2}, {7, 2}}},
        {"steep up", QueryCentre(2, 1), QueryCentre(4, 7), {{2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 7}}},
        {"steep down", QueryCentre(2, 7), QueryCentre(4, 1), {{2, 7}, {2, 6}, {3, 5}, {3, 4}, {3, 3}, {4, 2}, {4, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestedCells([&](const Tiling& grid) { return grid.LineWalkableTiles(c.from, c.to, 0xf0); }), c.tested)
            << c.name;
        const int32_t from =
            static_cast<int32_t>(c.from.y / 10.0f) * kQueryWidth + static_cast<int32_t>(c.from.x / 10.0f);
        const int32_t to = static_cast<int32_t>(c.to.y / 10.0f) * kQueryWidth + static_cast<int32_t>(c.to.x / 10.0f);
        EXPECT_EQ(TestedCells([&](const Tiling& grid) { return grid.LineWalkableCells(to, from, 0xf0); }), c.tested)
            << c.name << " by index";
    }
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), OpenQueryTiles(), nullptr);
    for (const int32_t outside : {-1, kQueryWidth * kQueryHeight, std::numeric_limits<int32_t>::min()}) {
        EXPECT_FALSE(grid.LineWalkableCells(outside, 25, 0x00));
        EXPECT_FALSE(grid.LineWalkableCells(25, outside, 0x00));
    }
}

TEST(TilingLinesTest, FirstFreeOnSegment) {
    std::vector<uint8_t> tiles = OpenQueryTiles();
    for (int32_t row = 3; row < 8; ++row) {
        tiles[row * kQueryWidth + 10] = 0x40;
        tiles[row * kQueryWidth + 11] = 0x40;
    }
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    Vector2 out;
    // A free `to` answers itself exactly.
    ASSERT_TRUE(grid.FirstFreeOnSegment(QueryCentre(2, 5), {73.5f, 51.25f}, 0xf0, out));
    EXPECT_EQ(out, (Vector2{73.5f, 51.25f}));
    // A blocked `to`: the first free cell walking back, as its centre.
    ASSERT_TRUE(grid.FirstFreeOnSegment(QueryCentre(2, 5), {113.0f, 52.0f}, 0xf0, out));
    EXPECT_EQ(out, QueryCentre(9, 5));
    ASSERT_TRUE(grid.FirstFreeOnSegment(QueryCentre(2, 2), {113.0f, 62.0f}, 0xf0, out));
    EXPECT_EQ(out, QueryCentre(9, 5));
    // A `to` outside the bounds, or the walk never meeting a free cell.
    EXPECT_FALSE(grid.FirstFreeOnSegment(QueryCentre(2, 5), {210.0f, 55.0f}, 0xf0, out));
    EXPECT_FALSE(grid.FirstFreeOnSegment(QueryCentre(2, 5), {kQueryNaN, 55.0f}, 0xf0, out));
    EXPECT_FALSE(grid.FirstFreeOnSegment(QueryCentre(10, 4), QueryCentre(10, 6), 0xf0, out));
    // A `from` far outside or not a number: past the border the walk meets only outside cells,
    // which never qualify for a mask with 0x80, so it stops where it leaves the grid.
    std::vector<uint8_t> walled = OpenQueryTiles();
    for (int32_t column = 1; column < kQueryWidth - 1; ++column) {
        walled[12 * kQueryWidth + column] = 0x40;
    }
    const Tiling row(TestHeader(kQueryWidth, kQueryHeight), walled, nullptr);
    for (const Vector2 from : {Vector2{-1e30f, 125.0f}, Vector2{kQueryNaN, kQueryNaN},
                               Vector2{kQueryInfinity, -kQueryInfinity}, Vector2{-kQueryInfinity, 125.0f}}) {
        EXPECT_FALSE(row.FirstFreeOnSegment(from, QueryCentre(10, 12), 0xf0, out));
        // Without 0x80 in the mask the border cell qualifies (a wall's region suits any).
        ASSERT_TRUE(row.FirstFreeOnSegment(from, QueryCentre(10, 12), 0x40, out));
        EXPECT_EQ(out, QueryCentre(0, 12));
    }
}

TEST(TilingLinesTest, RayCasts) {
    std::vector<uint8_t> tiles = OpenQueryTiles();
    tiles[5 * kQueryWidth + 12] = 0x40;
    tiles[9 * kQueryWidth + 6] = 0x10;
    tiles[9 * kQueryWidth + 8] = 0x41;
    tiles[9 * kQueryWidth + 10] = 0x40;
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), tiles, nullptr);
    const Vector2 origin = QueryCentre(3, 7);
    // Along a free row the clamped far point lies in the border column, which a straight walk
    // never tests: the ray answers its origin.
    EXPECT_EQ(grid.RayCast(origin, 0.0f, 0xf0, 0.0f, -1.0f), origin);
    EXPECT_EQ(grid.RayCastPoint(origin, 0.0f, 0xf0), origin);
    // Along a row a wall answers its own centre; a back-off moves back toward the origin.
    const Vector2 row5 = QueryCentre(3, 5);
    EXPECT_EQ(grid.RayCastPoint(row5, 0.0f, 0xf0), QueryCentre(12, 5));
    EXPECT_EQ(grid.RayCast(row5, 0.0f, 0xf0, 0.0f, -1.0f), QueryCentre(12, 5));
    EXPECT_EQ(grid.RayCast(row5, 0.0f, 0xf0, 20.0f, -1.0f), QueryCentre(10, 5));
    // A back-off beyond the free distance answers the origin.
    EXPECT_EQ(grid.RayCast(row5, 0.0f, 0xf0, 90.0f, -1.0f), row5);
    EXPECT_EQ(grid.RayCast(row5, 0.0f, 0xf0, 500.0f, -1.0f), row5);
    // The maximum distance answers the first cell centre beyond it.
    EXPECT_EQ(grid.RayCast(row5, 0.0f, 0xf0, 0.0f, 35.0f), QueryCentre(7, 5));
    // Pass-soft rays (back-off up to 0.1) go through stamped and flagged map obstacles, not walls.
    const Vector2 row9 = QueryCentre(3, 9);
    EXPECT_EQ(grid.RayCastPoint(row9, 0.0f, 0xf0), QueryCentre(6, 9));
    ExpectNear(grid.RayCast(row9, 0.0f, 0xf0, 0.1f, -1.0f), QueryCentre(10, 9) - Vector2{0.1f, 0.0f});
    ExpectNear(grid.RayCast(row9, 0.0f, 0xf0, 0.2f, -1.0f), QueryCentre(6, 9) - Vector2{0.2f, 0.0f});
    // On other lines a wall answers the cell before it.
    EXPECT_EQ(grid.RayMarch(QueryCentre(9, 2), QueryCentre(13, 6), 0xf0, false, -1.0f), QueryCentre(12, 4));
    EXPECT_EQ(grid.RayMarch(QueryCentre(9, 2), QueryCentre(13, 6), 0x00, false, -1.0f), QueryCentre(9, 2));
}

TEST(TilingLinesTest, RayMarchNeverReadsIndexZeroOrPastTheGrid) {
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), OpenQueryTiles(), nullptr);
    // Toward the corner cell: index 0 stops the ray without a read, pass-soft or not.
    for (const bool passSoft : {false, true}) {
        const Vector2 hit = grid.RayMarch(QueryCentre(3, 2), {1.0f, 1.0f}, 0x00, passSoft, -1.0f);
        EXPECT_TRUE(hit == QueryCentre(1, 0) || hit == QueryCentre(0, 1) || hit == QueryCentre(1, 1))
            << hit.x << " " << hit.y;
    }
    // Points on or outside the bounds answer the origin.
    const Vector2 origin = QueryCentre(5, 5);
    for (const Vector2 end : {Vector2{0.0f, 50.0f}, Vector2{200.0f, 50.0f}, Vector2{50.0f, 160.0f},
                              Vector2{kQueryNaN, 50.0f}, Vector2{kQueryInfinity, 50.0f}}) {
        EXPECT_EQ(grid.RayMarch(origin, end, 0x00, false, -1.0f), origin);
        const Vector2 back = grid.RayMarch(end, origin, 0x00, false, -1.0f);
        EXPECT_TRUE(back.x == end.x || (std::isnan(back.x) && std::isnan(end.x)));
    }
    // Just below the upper bounds a cell may round onto the next column: it reads as border.
    const Vector2 edge{std::nextafter(200.0f, 0.0f), std::nextafter(160.0f, 0.0f)};
    grid.RayMarch(origin, edge, 0x00, true, -1.0f);
    grid.RayMarch(edge, origin, 0x00, true, -1.0f);
}

TEST(TilingLinesTest, ClampToInner) {
    // Inner bounds: (5, 5) to (195, 155).
    const Tiling grid(TestHeader(kQueryWidth, kQueryHeight), OpenQueryTiles(), nullptr);
    const struct {
        const char* name;
        Vector2 reference, point, answer;
    } cases[] = {
        {"inside", {50.0f, 50.0f}, {195.0f, 5.0f}, {195.0f, 5.0f}},
        {"leaving right", {100.0f, 50.0f}, {300.0f, 50.0f}, {195.0f, 50.0f}},
        {"leaving a corner", {100.0f, 100.0f}, {300.0f, 300.0f}, {155.0f, 155.0f}},
        {"entering", {-95.0f, 50.0f}, {305.0f, 50.0f}, {5.0f, 50.0f}},
        {"missing", {-10.0f, -10.0f}, {300.0f, -20.0f}, {-10.0f, -10.0f}},
        {"vertical outside the slab", {300.0f, -10.0f}, {300.0f, 500.0f}, {300.0f, -10.0f}},
        {"vertical inside the slab", {40.0f, 50.0f}, {40.0000005f, 500.0f}, {40.0f, 155.0f}},
        {"not a number", {50.0f, 50.0f}, {kQueryNaN, 10.0f}, {50.0f, 50.0f}},
        {"infinite", {50.0f, 50.0f}, {kQueryInfinity, 10.0f}, {50.0f, 50.0f}},
        {"overflowing", {-3e38f, 50.0f}, {3e38f, 60.0f}, {-3e38f, 50.0f}},
    };
    for (const auto& c : cases) {
        const Vector2 answer = grid.ClampToInner(c.reference, c.point);
        EXPECT_NEAR(answer.x, c.answer.x, 1e-4f) << c.name;
        EXPECT_NEAR(answer.y, c.answer.y, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace zubo::game
