/*
 * Checks how a chunk's triangle list is derived from its distance and its neighbours. ChooseLevel
 * picks a level, StitchLevels adds one level per side to form a LevelRecord, BuildLodIndices turns
 * the record into triangles, and PadMergedIndices fills the list to a fixed length. Vertices are
 * numbered row by row with one more vertex than cells in a row, and several tests rely on this to
 * turn indices back into positions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <vector>

#include "engine/terrain/chunk_lod_indices.h"

namespace zubo::terrain {
namespace {

TEST(ChunkLevelTest, LevelsFollowTheThresholds) {
    const float thresholds[] = {100.0f, 200.0f, 400.0f};
    struct Case {
        float distance;
        int32_t level;
    };
    // Each threshold reached halves the level, and a distance equal to a threshold counts as
    // reached: 100 gives 32, while 500 passes all three and gives 64 / 8 = 8.
    const Case cases[] = {{0.0f, 64}, {99.9f, 64}, {100.0f, 32}, {150.0f, 32}, {200.0f, 16}, {500.0f, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLevel(64, c.distance, thresholds, 3, false, 0), c.level) << c.distance;
    EXPECT_EQ(ChooseLevel(64, 500.0f, thresholds, 3, true, 0), 64) << "holes keep full detail";
    // Six halvings of 64 would give 1, and the floor for a forced shift raises that to 4. The
    // floor does not lift a level above its grid, so the 2-cell grid below stays at 2.
    EXPECT_EQ(ChooseLevel(64, 0.0f, thresholds, 3, false, 6), 4) << "a forced shift stops at 4";
    EXPECT_EQ(ChooseLevel(64, 0.0f, thresholds, 3, false, 2), 16);
    EXPECT_EQ(ChooseLevel(4, 500.0f, thresholds, 3, false, 0), 1) << "a small grid never reaches level 0";
    EXPECT_EQ(ChooseLevel(2, 0.0f, thresholds, 3, false, 6), 2);
}

TEST(ChunkLevelTest, SidesTakeTheCoarserDetailOfLoadedNeighbours) {
    const int32_t finer = 32;
    const int32_t coarser = 8;
    const int32_t* neighbours[4] = {&finer, nullptr, &coarser, &finer};
    // Each side takes the larger of its own level and the neighbour's, and a missing neighbour
    // leaves it alone. The chunk with less detail is thus the one that adds edge vertices. With
    // true as the last argument the neighbours are ignored.
    EXPECT_EQ(StitchLevels(16, neighbours, false), (LevelRecord{16, {32, 16, 16, 32}}));
    EXPECT_EQ(StitchLevels(16, neighbours, true), (LevelRecord{16, {16, 16, 16, 16}}));
}

TEST(ChunkIndicesTest, LevelOneDrawsNothingAndLevelTwoEightEdgeTriangles) {
    std::vector<uint16_t> out;
    EXPECT_EQ(BuildLodIndices(16, {1, {1, 1, 1, 1}}, 0, out), 0u);
    EXPECT_EQ(BuildLodIndices(16, {2, {2, 2, 2, 2}}, 0, out), 8u);
    EXPECT_EQ(BuildLodIndices(16, {16, {16, 16, 16, 16}}, 0, out), 2u * 16u * 16u) << "full detail, every quad";
}

TEST(ChunkIndicesTest, ALevel16SideBesideLevel32IsEightFansOfFiveEdgeVertices) {
    std::vector<uint16_t> plain;
    std::vector<uint16_t> stitched;
    const uint32_t plainCount = BuildLodIndices(64, {16, {16, 16, 16, 16}}, 0, plain);
    const uint32_t stitchedCount = BuildLodIndices(64, {16, {32, 16, 16, 16}}, 0, stitched);
    // Side 0's plain edge is 2 * 16 - 2 triangles; its fans take 4 each (5 edge vertices) and one more per
    // inner vertex between fans: 8 * 4 + 7 * 2.
    EXPECT_EQ(stitchedCount - plainCount, 8u * 4u + 7u * 2u - (2u * 16u - 2u));
    std::set<uint16_t> edge;
    for (uint16_t index : stitched) {
        // The 65 vertices of row 0 have the indices 0 to 64, as the base is 0.
        if (index <= 64)
            edge.insert(index);
    }
    EXPECT_EQ(edge.size(), 33u) << "every second vertex of row 0, as the level-32 neighbour has them";
}

TEST(ChunkIndicesTest, HoleListsSkipHolesAndAddTheBase) {
    HoleMap holes;
    holes.words[0] = 1;
    std::vector<uint16_t> out;
    // Bit 0 removes the first of the 4 cells, and the other three give two triangles each. The
    // list then starts at vertex 1, the first corner of the second cell, plus the base of 100.
    EXPECT_EQ(BuildHoleIndices(2, holes, 100, out), 6u);
    EXPECT_EQ(out[0], 101);
}

// Triangles in grid units (column, row) of one chunk's index list.
struct Triangle {
    std::array<double, 2> p[3];
};

// Works for lists built with base 0, since it takes column and row straight from the index: with b
// = 16, index 35 is column 1, row 2.
std::vector<Triangle> TrianglesOf(int32_t b, const std::vector<uint16_t>& indices) {
    std::vector<Triangle> triangles;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Triangle triangle;
        for (int corner = 0; corner < 3; ++corner)
            triangle.p[corner] = {static_cast<double>(indices[t + corner] % (b + 1)),
                                  static_cast<double>(indices[t + corner] / (b + 1))};
        triangles.push_back(triangle);
    }
    return triangles;
}

// The point is inside when it lies on the same side of all three edges, whichever way the triangle
// winds. The comparisons are strict, so a point on an edge is in neither neighbour and a
// degenerate triangle contains nothing.
bool Contains(const Triangle& t, double x, double y) {
    auto side = [&](int i, int j) {
        return (t.p[j][0] - t.p[i][0]) * (y - t.p[i][1]) - (t.p[j][1] - t.p[i][1]) * (x - t.p[i][0]);
    };
    const double a = side(0, 1);
    const double b = side(1, 2);
    const double c = side(2, 0);
    return (a > 0 && b > 0 && c > 0) || (a < 0 && b < 0 && c < 0);
}

// Every sample of the chunk lies in exactly one triangle, and the vertices a side uses are those its
// neighbour uses on the same edge.
TEST(ChunkIndicesTest, EveryPairOfLevelsInABlockCoversEachChunkOnceAndMeetsAtTheSeams) {
    const int32_t b = 16;
    const int32_t levels[] = {2, 4, 8, 16};
    for (int32_t centre : levels) {
        for (int32_t around : levels) {
            const int32_t* neighbours[4] = {&around, &around, &around, &around};
            const LevelRecord inner = StitchLevels(centre, neighbours, false);
            const int32_t* outerNeighbours[4] = {&centre, &centre, &centre, &centre};
            // The same seam seen from the other chunk, with the two levels swapped.
            const LevelRecord outer = StitchLevels(around, outerNeighbours, false);
            for (const LevelRecord& record : {inner, outer}) {
                std::vector<uint16_t> indices;
                BuildLodIndices(b, record, 0, indices);
                const std::vector<Triangle> triangles = TrianglesOf(b, indices);
                for (int32_t i = 0; i < 2 * b; ++i) {
                    for (int32_t j = 0; j < 2 * b; ++j) {
                        // Two samples per cell in each direction. The odd fractions keep them off
                        // the grid lines and the cell diagonals, where Contains would count no
                        // triangle.
                        const double x = (i + 0.3719) / 2.0;
                        const double y = (j + 0.6143) / 2.0;
                        int covering = 0;
                        for (const Triangle& t : triangles)
                            covering += Contains(t, x, y) ? 1 : 0;
                        // A count of 0 is a gap and 2 or more an overlap.
                        ASSERT_EQ(covering, 1) << "levels " << centre << " and " << around << " at " << x << ", " << y;
                    }
                }
            }
            // The centre's side 1 (column b) against its right neighbour's side 3 (column 0).
            auto columnVertices = [&](const LevelRecord& record, int32_t column) {
                std::vector<uint16_t> indices;
                BuildLodIndices(b, record, 0, indices);
                std::set<int32_t> rows;
                for (uint16_t index : indices) {
                    if (index % (b + 1) == column)
                        rows.insert(index / (b + 1));
                }
                return rows;
            };
            // Differing rows would leave a vertex of one chunk in the middle of the other's edge
            // and open a crack. With levels 4 and 16 both sides must use all 17 rows.
            EXPECT_EQ(columnVertices(inner, b), columnVertices(outer, 0)) << centre << " beside " << around;
        }
    }
}

TEST(ChunkIndicesTest, MergedListsKeepTwiceTheSquareOfTheGridWithDegenerateFillers) {
    const uint32_t base = 2 * 65 * 65;  // slot 2 of a page of 64-cell chunks
    for (int32_t level : {64, 16, 2}) {
        std::vector<uint16_t> list;
        const uint32_t emitted = BuildLodIndices(64, LevelRecord{level, {level, level, level, level}}, base, list);
        // Copied because PadMergedIndices extends the list in place.
        const std::vector<uint16_t> built = list;
        uint32_t fillers = 0;
        EXPECT_EQ(PadMergedIndices(64, list, fillers), 2u * 64u * 64u) << level;
        EXPECT_EQ(fillers, 2u * 64u * 64u - emitted) << level;
        ASSERT_EQ(list.size(), 3u * 2u * 64u * 64u);
        EXPECT_TRUE(std::equal(built.begin(), built.end(), list.begin())) << "the built triangles stay first";
        // Three equal indices make a triangle without area, so the fillers draw nothing even
        // though vertex 0 lies outside this slot, which starts at 8450. At full detail there are
        // no fillers and the range is empty.
        EXPECT_TRUE(std::all_of(list.begin() + static_cast<ptrdiff_t>(built.size()), list.end(),
                                [](uint16_t index) { return index == 0; }));
    }
}

}  // namespace
}  // namespace zubo::terrain
