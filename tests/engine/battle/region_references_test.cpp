#include <gtest/gtest.h>
#include <recastnavigation/Recast.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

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

#include "battle_maps.inc"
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
    for (const auto& [width, height, openShare] : {std::tuple{24, 18, 0.97}, {64, 48, 0.9}, {100, 37, 0.99}}) {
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

// Boost Graph's Dijkstra over the regions' connections, weighted by the distances between their
// centres, finds the same routes the predecessor matrix holds: every route it walks is as short as
// Dijkstra's, and it has a route exactly where Dijkstra reaches.
TEST(RegionReferencesTest, RoutesAreDijkstrasShortestPaths) {
    MapHeader header;
    std::memcpy(&header, kRegionMap, sizeof(header));
    const std::span<const uint8_t> tiles(kRegionMap + sizeof(header),
                                         static_cast<size_t>(header.tileWidth * header.tileHeight));
    const Tiling grid(header, tiles, nullptr);
    const RegionData& regions = grid.Regions();
    const uint32_t n = regions.RecordCount();
    ASSERT_GT(n, 10u);

    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, double>>;
    Graph graph(n);
    for (uint32_t i = 1; i < n; ++i) {
        for (const int32_t j : regions.records[i].connections) {
            if (j != 0) {
                // A neighbour met twice along the contour gives two edges of one weight.
                boost::add_edge(i, static_cast<uint32_t>(j),
                                RegionCentreDistance(regions.records[i].centre, regions.records[j].centre), graph);
            }
        }
    }
    int32_t routes = 0;
    for (uint32_t from = 1; from < n; ++from) {
        std::vector<double> distances(n);
        boost::dijkstra_shortest_paths(graph, from, boost::distance_map(distances.data()));
        for (uint32_t to = 1; to < n; ++to) {
            const uint16_t entry = regions.Predecessor(from, to);
            const bool reached = to != from && distances[to] < std::numeric_limits<double>::max();
            ASSERT_EQ(entry != kNoRoute, reached) << from << " -> " << to;
            if (!reached) {
                continue;
            }
            double walked = 0.0;
            for (uint32_t at = to; at != from; at = regions.Predecessor(from, at)) {
                const uint32_t previous = regions.Predecessor(from, at);
                walked += RegionCentreDistance(regions.records[previous].centre, regions.records[at].centre);
            }
            EXPECT_NEAR(walked, distances[to], 1e-4 * distances[to]) << from << " -> " << to;
            ++routes;
        }
    }
    EXPECT_GT(routes, 100);
}

}  // namespace
}  // namespace zubo::game
