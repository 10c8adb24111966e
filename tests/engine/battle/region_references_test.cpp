#include <gtest/gtest.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <map>
#include <random>
#include <vector>

#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"
#include "scenarios/tiling_support.h"

namespace zubo::game {
namespace {

#include "region_expectations.inc"

// scipy.ndimage.label's 4-connected partition of the open cells (bytes up to 31) is the coarse
// one: each scipy label maps to one of ours and back. The isolation flags come from the fixture's
// own reading of which soft obstacles a region's flood meets.
TEST(RegionReferencesTest, CoarseRegionsAreScipysPartition) {
    for (const LabelledGrid& expected : kLabelledGrids) {
        const Tiling grid(testing::TestHeader(expected.width, expected.height), expected.cells, nullptr);
        const std::vector<uint16_t>& labels = grid.Regions().coarse;
        std::map<int32_t, uint16_t> ours;
        std::map<uint16_t, int32_t> theirs;
        for (size_t cell = 0; cell < expected.cells.size(); ++cell) {
            const int32_t scipy = expected.labels[cell];
            if (scipy == 0) {
                EXPECT_TRUE(IsBlockedLabel(labels[cell])) << cell;
                continue;
            }
            ASSERT_FALSE(IsBlockedLabel(labels[cell])) << cell;
            const auto [mine, newMine] = ours.emplace(scipy, labels[cell]);
            const auto [back, newBack] = theirs.emplace(labels[cell], scipy);
            EXPECT_EQ(mine->second, labels[cell]) << expected.width << "x" << expected.height << " cell " << cell;
            EXPECT_EQ(back->second, scipy) << expected.width << "x" << expected.height << " cell " << cell;
            EXPECT_EQ(labels[cell] < kIsolatedLabelBit, expected.connected[scipy]) << "region " << scipy;
        }
        EXPECT_EQ(ours.size() + 1, expected.connected.size());
    }
}

// Recast's distance field on a compact heightfield of one walkable span per open cell is the
// blurred clearance, on the open cells.
TEST(RegionReferencesTest, ClearanceIsRecastsDistanceField) {
    std::mt19937 random(1430);
    for (const auto [width, height, openShare] : {std::tuple{24, 18, 0.97}, {64, 48, 0.9}, {100, 37, 0.99}}) {
        std::vector<uint8_t> cells(static_cast<size_t>(width * height));
        std::bernoulli_distribution open(openShare);
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                const bool edge = row == 0 || column == 0 || row == height - 1 || column == width - 1;
                cells[row * width + column] = !edge && open(random) ? 0 : 0x40;
            }
        }
        // A few walls, so that clearances grow past the blur's threshold and meet again.
        for (int32_t row = 5; row < height - 5; ++row) {
            cells[row * width + width / 2] = 0x80;
        }
        const RegionGrid grid{cells, width, height, 1.0f, {0.5f, 0.5f}};
        std::vector<uint16_t> blurred;
        ComputeClearance(grid, blurred);

        rcContext context(false);
        rcHeightfield* solid = rcAllocHeightfield();
        const float low[3] = {0.0f, 0.0f, 0.0f};
        const float high[3] = {static_cast<float>(width), 10.0f, static_cast<float>(height)};
        ASSERT_TRUE(rcCreateHeightfield(&context, *solid, width, height, low, high, 1.0f, 1.0f));
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                if (cells[row * width + column] == 0) {
                    rcAddSpan(&context, *solid, column, row, 0, 1, RC_WALKABLE_AREA, 1);
                }
            }
        }
        rcCompactHeightfield* compact = rcAllocCompactHeightfield();
        ASSERT_TRUE(rcBuildCompactHeightfield(&context, 2, 1, *solid, *compact));
        ASSERT_TRUE(rcBuildDistanceField(&context, *compact));
        int32_t compared = 0;
        uint16_t deepest = 0;
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                const rcCompactCell& cell = compact->cells[column + row * width];
                ASSERT_EQ(cell.count, cells[row * width + column] == 0 ? 1u : 0u);
                if (cell.count == 1) {
                    EXPECT_EQ(blurred[row * width + column], compact->dist[cell.index]) << column << "," << row;
                    ++compared;
                    deepest = std::max(deepest, blurred[row * width + column]);
                }
            }
        }
        EXPECT_GT(compared, width * height / 2);
        EXPECT_GT(deepest, 4);
        rcFreeCompactHeightfield(compact);
        rcFreeHeightField(solid);
    }
}

}  // namespace
}  // namespace zubo::game
