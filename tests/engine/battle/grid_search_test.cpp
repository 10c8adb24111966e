// Boost Graph's dijkstra_shortest_paths (libboost-dev) stands behind the route costs.
#include "engine/battle/grid_search.h"

#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path.h"
#include "tests/engine/battle/scenarios/test_maps.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
// Named, not anonymous: the battle tests compile in batches and each file has its own fixtures.
namespace grid_search_test {

// A width x height grid with a border ring and the given blocked interior cells; the byte after
// the last cell stands for the layer's first obstacle counter.
struct TestGrid {
    TestGrid(int32_t w, int32_t h) : width(w), height(h), cells(static_cast<size_t>(w * h) + 1, 0) {
        for (int32_t c = 0; c < w; ++c) {
            Block(c, 0, kCellBorder);
            Block(c, h - 1, kCellBorder);
        }
        for (int32_t r = 0; r < h; ++r) {
            Block(0, r, kCellBorder);
            Block(w - 1, r, kCellBorder);
        }
    }
    void Block(int32_t column, int32_t row, uint8_t bits = kCellMapObstacle) { cells[Index(column, row)] = bits; }
    int32_t Index(int32_t column, int32_t row) const { return row * width + column; }
    bool Free(int32_t index) const { return cells[static_cast<size_t>(index)] == 0; }
    SearchGridView View() const { return {cells.data(), width, height}; }

    int32_t width;
    int32_t height;
    std::vector<uint8_t> cells;
};

TEST(GridSearchTest, HeuristicWeightGrowsWithDistance) {
    struct Case {
        int32_t cells;
        float weight;
    };
    for (const Case c : {Case{100, 10.0f}, Case{166, 10.0f}, Case{200, 12.0f}, Case{533, 31.98f}, Case{1000, 32.0f}}) {
        EXPECT_FLOAT_EQ(HeuristicWeight(0, c.cells, 4096), c.weight) << c.cells;
        EXPECT_FLOAT_EQ(HeuristicWeight(0, c.cells * 4096, 4096), c.weight) << c.cells;  // along a column
    }
    EXPECT_EQ(GridHeuristic(0, 3 * 100 + 4, 100, 10.0f), 50);
    EXPECT_EQ(GridHeuristic(0, 101, 100, 10.0f), 14);  // sqrt 2, truncated
    // The root is taken in double precision and rounded to float: the float root, exactly.
    for (int32_t squared = 0; squared < (1 << 22); squared += 3) {
        const float f = static_cast<float>(squared);
        ASSERT_EQ(static_cast<float>(std::sqrt(static_cast<double>(f))), std::sqrt(f)) << squared;
    }
}

// Equal f: the node at the lower heap position comes out first; a pushed node never climbs above
// a parent of equal f; the left child wins a tie on the way down.
TEST(GridSearchTest, OpenListTieRules) {
    SearchNode nodes[5];
    OpenList open(5);
    for (SearchNode& node : nodes) {
        node.f = 4;
        open.Push(&node);
    }
    EXPECT_EQ(open.At(0), &nodes[0]);
    EXPECT_EQ(open.At(4), &nodes[4]);
    std::vector<SearchNode*> order;
    while (!open.Empty()) {
        order.push_back(open.PopMin());
    }
    EXPECT_EQ(order, (std::vector<SearchNode*>{&nodes[0], &nodes[1], &nodes[3], &nodes[4], &nodes[2]}));
    nodes[2].f = 9;
    nodes[3].f = 7;
    open.Push(&nodes[2]);
    open.Push(&nodes[3]);
    nodes[2].f = 3;
    open.Update(&nodes[2]);
    EXPECT_EQ(open.PopMin(), &nodes[2]);
}

// Cells found through the table of a named grid or through the hash give the same nodes in the
// same order; a reset empties both, and a full pool refuses a new cell either way.
TEST(GridSearchTest, NodePoolFindsCellsAlikeByTableAndByHash) {
    NodePool byTable(3, 2, 0);
    NodePool byHash(3, 2, 0);
    for (int run = 0; run < 3; ++run) {
        byTable.Reset(1000);
        byHash.Reset();
        std::vector<int32_t> seen;
        for (const int32_t cell : {7, 999, 7, 0, 999, 12, 0}) {
            SearchNode* a = byTable.GetOrCreate(cell);
            SearchNode* b = byHash.GetOrCreate(cell);
            ASSERT_EQ(a == nullptr, b == nullptr) << cell;
            if (a == nullptr) {
                seen.push_back(-1);
                continue;
            }
            EXPECT_EQ(a->cell, cell);
            EXPECT_EQ(b->cell, cell);
            seen.push_back(static_cast<int32_t>(byTable.Used()));
            a->g = run + 1;
        }
        EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 2, 3, 3, -1, 3})) << run;
        // A cell past the table goes through the hash.
        EXPECT_EQ(byTable.GetOrCreate(5000), nullptr);
    }
    // Every reset gives new nodes, also when the generations start again.
    for (int32_t reset = 0; reset < 0x10000 + 10; ++reset) {
        byTable.Reset(1000);
        SearchNode* node = byTable.GetOrCreate(7);
        ASSERT_EQ(node->g, 0) << reset;
        node->g = 1;
    }
}

TEST(GridSearchTest, SmallGridCases) {
    SearchContext context(2048, 2048, 0);
    UnitPath path;
    {
        // Both cells a diagonal step cuts past are blocked: the corner is never cut.
        TestGrid grid(6, 6);
        grid.Block(2, 1);
        grid.Block(1, 2);
        const uint32_t result = SearchGrid(grid.View(), grid.Index(1, 1), grid.Index(2, 2), 0xff, context, path);
        EXPECT_EQ(result, kPathFound | kPathPartial);
        ASSERT_EQ(path.cellCount, 1);
        EXPECT_EQ(path.cells[0], grid.Index(1, 1));
    }
    {
        // One blocked side is enough too.
        TestGrid grid(6, 6);
        grid.Block(2, 1);
        EXPECT_EQ(SearchGrid(grid.View(), grid.Index(1, 1), grid.Index(2, 2), 0xff, context, path), kPathFound);
        EXPECT_EQ(path.cellCount, 3);
        EXPECT_EQ(path.cost, 20);
    }
    {
        // An enclosed goal: the route ends at the reached cell nearest by heuristic, first found.
        TestGrid grid(12, 9);
        for (int32_t r = 3; r <= 5; ++r) {
            for (int32_t c = 6; c <= 8; ++c) {
                if (r != 4 || c != 7) {
                    grid.Block(c, r);
                }
            }
        }
        const uint32_t result = SearchGrid(grid.View(), grid.Index(1, 4), grid.Index(7, 4), 0xff, context, path);
        EXPECT_EQ(result, kPathFound | kPathPartial);
        EXPECT_EQ(path.cells[static_cast<size_t>(path.cellCount - 1)], grid.Index(5, 4));
        EXPECT_EQ(path.cost, 40);
    }
    {
        // Until a shape: the first expanded cell whose centre the circle holds ends the search.
        TestGrid grid(20, 5);
        const CircleQuery circle({150.0f, 20.0f}, 25.0f, 625.0f);
        const uint32_t result = SearchGridUntil(grid.View(), {0.0f, 0.0f}, 10.0f, grid.Index(1, 2), grid.Index(15, 2),
                                                0xff, context, circle, path);
        EXPECT_EQ(result, kPathFound | kPathPartial);
        EXPECT_EQ(path.cells[static_cast<size_t>(path.cellCount - 1)], grid.Index(13, 2));
    }
    {
        // A full pool stops new cells only: the route leads as near as the pool reached.
        SearchContext small(8, 8, 1);
        TestGrid grid(30, 3);
        const uint32_t result = SearchGrid(grid.View(), grid.Index(1, 1), grid.Index(28, 1), 0xff, small, path);
        EXPECT_EQ(result, kPathFound | kPathPartial);
        EXPECT_LE(path.cellCount, 8);
        EXPECT_EQ(small.pool.Used(), 8);
    }
}

// Random maps that fit the pool: every route is a chain of free cells without cut corners, whose
// cost is at least Boost's optimum and at most weight / 10 x 1.0102 times it.
TEST(GridSearchTest, RoutesAgreeWithBoostDijkstra) {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int32_t>>;
    std::mt19937 random(141);
    SearchContext context(4096, 2048, 0);
    int32_t reached = 0;
    for (int32_t map = 0; map < 30; ++map) {
        const int32_t w = 20 + static_cast<int32_t>(random() % 40);
        const int32_t h = 20 + static_cast<int32_t>(random() % 30);
        TestGrid grid(w, h);
        for (int32_t r = 1; r < h - 1; ++r) {
            for (int32_t c = 1; c < w - 1; ++c) {
                if (random() % 100 < 28) {
                    grid.Block(c, r);
                }
            }
        }
        Graph graph(static_cast<size_t>(w * h));
        for (int32_t r = 1; r < h - 1; ++r) {
            for (int32_t c = 1; c < w - 1; ++c) {
                const int32_t a = grid.Index(c, r);
                if (!grid.Free(a)) {
                    continue;
                }
                for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{-1, 1}}) {
                    const int32_t b = grid.Index(c + dc, r + dr);
                    const bool diagonal = dc != 0 && dr != 0;
                    if (!grid.Free(b) ||
                        (diagonal && (!grid.Free(grid.Index(c + dc, r)) || !grid.Free(grid.Index(c, r + dr))))) {
                        continue;
                    }
                    boost::add_edge(static_cast<size_t>(a), static_cast<size_t>(b), diagonal ? 14 : 10, graph);
                }
            }
        }
        for (int32_t trial = 0; trial < 10; ++trial) {
            const auto pick = [&] {
                int32_t cell = 0;
                do {
                    // The row is drawn first, as GCC ordered the two draws when they were arguments.
                    const int32_t row = 1 + static_cast<int32_t>(random() % (h - 2));
                    const int32_t column = 1 + static_cast<int32_t>(random() % (w - 2));
                    cell = grid.Index(column, row);
                } while (!grid.Free(cell));
                return cell;
            };
            const int32_t start = pick();
            const int32_t goal = pick();
            std::vector<int32_t> distance(static_cast<size_t>(w * h));
            boost::dijkstra_shortest_paths(graph, static_cast<size_t>(start), boost::distance_map(distance.data()));
            UnitPath path;
            const uint32_t result = SearchGrid(grid.View(), start, goal, 0xff, context, path);
            ASSERT_NE(result & kPathFound, 0u);
            const int32_t optimum = distance[static_cast<size_t>(goal)];
            const bool reachable = optimum != std::numeric_limits<int32_t>::max();
            ASSERT_EQ((result & kPathPartial) != 0, !reachable) << map << " " << trial;
            int32_t cost = 0;
            for (int32_t k = 0; k < path.cellCount; ++k) {
                const int32_t cell = path.cells[static_cast<size_t>(k)];
                ASSERT_TRUE(grid.Free(cell));
                if (k == 0) {
                    ASSERT_EQ(cell, start);
                    continue;
                }
                const int32_t previous = path.cells[static_cast<size_t>(k - 1)];
                const int32_t dc = cell % w - previous % w;
                const int32_t dr = cell / w - previous / w;
                ASSERT_TRUE(std::abs(dc) <= 1 && std::abs(dr) <= 1 && (dc != 0 || dr != 0));
                if (dc != 0 && dr != 0) {
                    ASSERT_TRUE(grid.Free(previous + dc) && grid.Free(previous + dr * w)) << "a cut corner";
                }
                cost += dc != 0 && dr != 0 ? 14 : 10;
            }
            EXPECT_EQ(cost, path.cost);
            if (!reachable) {
                continue;
            }
            ++reached;
            EXPECT_EQ(path.cells[static_cast<size_t>(path.cellCount - 1)], goal);
            EXPECT_GE(cost, optimum);
            const double bound = HeuristicWeight(start, goal, w) / 10.0 * 1.0102 * optimum;
            EXPECT_LE(cost, bound + 1e-9) << map << " " << trial;
        }
    }
    EXPECT_GT(reached, 150);
}

// Route digests kept from before the search's memory layout changed: whatever is sped up, the
// cells, costs, result bits and pool use of each search stay as they were. Scenes: random blocks
// that fit the pool, walls with doors that overflow it (the partial routes of a full pool), the
// small second context, a search until a circle, and a battlefield of walking units whose
// requests go through the path service.
TEST(GridSearchTest, ScenesGiveTheKeptRoutes) {
    struct Scene {
        const char* name;
        int32_t side;
        int32_t blockedPercent;  // scattered blocks; 0: walls every 16 cells with doors
        int32_t capacity;
        bool untilCircle;
        const char* digest;
    };
    const Scene scenes[] = {
        {"scattered", 96, 22, 4096, false, "a3276eaa428f4f935a832111a5d2f532"},
        {"walls, full pool", 160, 0, 2048, false, "3255d8e50513bb55d87e1ffbd4d2de71"},
        {"scattered, small pool", 64, 15, 128, false, "1f6e702b73fede018d807ef82a238cda"},
        {"walls, until a circle", 120, 0, 2048, true, "c425b6132d597630eec29ebfd349d571"},
    };
    for (const Scene& scene : scenes) {
        std::mt19937 random(277);
        TestGrid grid(scene.side, scene.side);
        for (int32_t r = 1; r < scene.side - 1; ++r) {
            for (int32_t c = 1; c < scene.side - 1; ++c) {
                const bool wall = (c % 16 == 0 || r % 16 == 0) && (c + r) % 24 > 3;
                if (scene.blockedPercent == 0 ? wall : static_cast<int32_t>(random() % 100) < scene.blockedPercent) {
                    grid.Block(c, r);
                }
            }
        }
        SearchContext context(scene.capacity, scene.capacity, 0);
        StateDigest digest;
        int32_t fullPools = 0;
        for (int32_t trial = 0; trial < 60; ++trial) {
            const auto pick = [&] {
                int32_t cell = 0;
                do {
                    // The row is drawn first, as GCC ordered the two draws when they were arguments.
                    const int32_t row = 1 + static_cast<int32_t>(random() % (scene.side - 2));
                    const int32_t column = 1 + static_cast<int32_t>(random() % (scene.side - 2));
                    cell = grid.Index(column, row);
                } while (!grid.Free(cell));
                return cell;
            };
            const int32_t start = pick();
            const int32_t goal = pick();
            UnitPath path;
            uint32_t result = 0;
            if (scene.untilCircle) {
                const Vector2 centre{static_cast<float>(goal % scene.side) * 10.0f,
                                     static_cast<float>(goal / scene.side) * 10.0f};
                const CircleQuery circle(centre, 35.0f, 35.0f * 35.0f);
                result = SearchGridUntil(grid.View(), {0.0f, 0.0f}, 10.0f, start, goal, 0xff, context, circle, path);
            } else {
                result = SearchGrid(grid.View(), start, goal, 0xff, context, path);
            }
            fullPools += context.pool.Used() == scene.capacity ? 1 : 0;
            digest.AddU32(result);
            digest.AddI32(path.cost);
            digest.AddI32(context.pool.Used());
            digest.AddI32(path.cellCount);
            for (int32_t k = 0; k < path.cellCount; ++k) {
                digest.AddI32(path.cells[static_cast<size_t>(k)]);
            }
        }
        EXPECT_EQ(digest.Finish(), scene.digest) << scene.name;
        EXPECT_EQ(fullPools > 0, scene.capacity < 4096) << scene.name;
    }
    // Walking units of all four priorities on a walled map, re-sent on arrival.
    constexpr int32_t kSide = 192;
    std::vector<uint8_t> tiles(static_cast<size_t>(kSide) * kSide, 0);
    for (int32_t wall = 48; wall < kSide; wall += 48) {
        for (int32_t k = 0; k < kSide; ++k) {
            if (k % 40 < 34) {
                tiles[static_cast<size_t>(k) * kSide + wall] = kCellMapObstacle;
                tiles[static_cast<size_t>(wall) * kSide + k] = kCellMapObstacle;
            }
        }
    }
    const std::vector<uint8_t> map = testing::MapFileWith(kSide, kSide, 16, tiles);
    BattleField field("walled", map, 0, {});
    ASSERT_TRUE(field.Initialized());
    field.InitRandomSeed(7);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(40.0f, kSide * 16.0f - 40.0f);
    for (int32_t id = 0; id < 160; ++id) {
        UnitRegistrationInfo record;
        record.id = id;
        record.x = along(random);
        record.z = along(random);
        record.radius = 16;
        record.priority = id % 4;
        record.dynamic_obstacle_group = 1;
        field.AddUnit(record);
        field.FindUnit(id)->MoveTo({along(random), along(random)});
    }
    StateDigest steps;
    for (int32_t step = 0; step < 40; ++step) {
        field.Update(1000.0f / 30.0f + 0.01f);
        for (const auto& [id, unit] : field.Units()) {
            if (unit->State() == kStateStop) {
                unit->MoveTo({along(random), along(random)});
            }
            steps.AddI32(unit->Path().cellCount);
            steps.AddI32(unit->Path().cost);
        }
        field.Digest(steps);
        field.CleanupMovementInfoPool();
    }
    EXPECT_EQ(steps.Finish(), "b2591132a420b1183d5aaeb72edc3ac7") << "the battlefield";
}

// A capacity byte of 0 takes one unit; a first-context byte above 31 takes 65,535 nodes, all
// that 16-bit indices name. Either logs at load.
TEST(GridSearchTest, HeaderCapacityBytes) {
    struct Case {
        uint8_t first;
        uint8_t second;
        int32_t firstNodes;
        int32_t secondNodes;
        bool logs;
    };
    for (const Case c : {Case{1, 1, 2048, 128, false}, Case{0, 0, 2048, 128, true}, Case{31, 255, 63488, 32640, false},
                         Case{32, 3, 65535, 384, true}, Case{255, 1, 65535, 128, true}}) {
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        const std::vector<uint8_t> map = testing::MapFileWith(8, 8, 16, {}, c.first, c.second);
        BattleField field("capacity", map, 0, {});
        ASSERT_TRUE(field.Initialized());
        EXPECT_EQ(field.Grid()->SearchContextFor(0).pool.Capacity(), c.firstNodes);
        EXPECT_EQ(field.Grid()->SearchContextFor(2).pool.Capacity(), c.secondNodes);
        EXPECT_EQ(log.Contains("path search capacity"), c.logs) << int(c.first);
        BattleField copy(field);
        EXPECT_EQ(copy.Grid()->SearchContextFor(0).pool.Capacity(), c.firstNodes);
    }
}

}  // namespace grid_search_test
}  // namespace zubo::game
