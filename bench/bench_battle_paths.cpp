// Grid path searches against Boost Graph's astar_search on the same cells, and a battlefield step
// of walking units with their path service against Detour's crowd update with path requests on a
// mesh built from the same map.
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "bench/battle_grids.h"
#include "bench/detour_crowd.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/grid_search.h"
#include "engine/battle/path_finder.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path.h"

namespace zubo::bench {
namespace {

constexpr float kCellSize = 16.0f;
constexpr float kStepMs = 1000.0f / 30.0f + 0.01f;
constexpr uint8_t kLargestCapacity = 31;  // 63,488 nodes

// A long strip of cells with scattered blocks, for searches along its length.
constexpr int32_t kStripWidth = 1100;
constexpr int32_t kStripHeight = 160;

std::vector<uint8_t> StripTiles() {
    std::mt19937 random(90);
    std::vector<uint8_t> tiles(static_cast<size_t>(kStripWidth) * kStripHeight, 0);
    for (uint8_t& tile : tiles) {
        tile = random() % 100 < 18 ? 0x40 : 0;
    }
    return tiles;
}

// A square map with walls every 64 cells, each with three doors.
std::vector<uint8_t> WalledTiles(int32_t side) {
    std::vector<uint8_t> tiles(static_cast<size_t>(side) * side, 0);
    for (int32_t wall = 64; wall < side; wall += 64) {
        for (int32_t k = 0; k < side; ++k) {
            if (k % 96 < 86) {
                tiles[static_cast<size_t>(k) * side + wall] = 0x80;
                tiles[static_cast<size_t>(wall) * side + k] = 0x80;
            }
        }
    }
    return tiles;
}

struct Strip {
    Strip() : tiles(StripTiles()) {
        game::MapHeader header{};
        header.magic = game::kMapMagic;
        header.version = 6;
        header.maxX = static_cast<int32_t>(kStripWidth * kCellSize);
        header.maxY = static_cast<int32_t>(kStripHeight * kCellSize);
        header.tileCellSize = static_cast<int32_t>(kCellSize);
        header.tileWidth = kStripWidth;
        header.tileHeight = kStripHeight;
        header.firstSearchCapacity = kLargestCapacity;
        header.secondSearchCapacity = 1;
        grid = std::make_unique<game::Tiling>(header, tiles, nullptr);
    }
    int32_t FreeCellNear(int32_t column, int32_t row) const {
        int32_t cell = row * kStripWidth + column;
        while (grid->SearchView().cells[cell] != 0) {
            ++cell;
        }
        return cell;
    }
    std::vector<uint8_t> tiles;
    std::unique_ptr<game::Tiling> grid;
};

const Strip& TheStrip() {
    static const Strip strip;
    return strip;
}

// Args: cells between start and goal.
void BM_SearchGrid(benchmark::State& state) {
    const Strip& strip = TheStrip();
    const auto distance = static_cast<int32_t>(state.range(0));
    const int32_t start = strip.FreeCellNear(40, kStripHeight / 2);
    const int32_t goal = strip.FreeCellNear(40 + distance, kStripHeight / 2);
    game::SearchContext& context = strip.grid->SearchContextFor(0);
    game::UnitPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SearchGrid(strip.grid->SearchView(), start, goal, 0xff, context, path));
    }
    state.counters["cells"] = path.cellCount;
    state.counters["nodes"] = context.pool.Used();
}

struct FoundGoal {};

// Stops the search when the goal leaves the queue.
class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(size_t goal) : goal(goal) {}
    template <typename Graph>
    void examine_vertex(size_t vertex, const Graph&) {
        if (vertex == goal) {
            throw FoundGoal{};
        }
    }

private:
    size_t goal;
};

// Args: cells between start and goal. The same cells, 8 neighbours with costs 10 and 14, no
// corner cutting, and the Euclidean heuristic times 10 (unweighted).
void BM_BoostAstar(benchmark::State& state) {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, int32_t>>;
    const Strip& strip = TheStrip();
    const auto distance = static_cast<int32_t>(state.range(0));
    const int32_t start = strip.FreeCellNear(40, kStripHeight / 2);
    const int32_t goal = strip.FreeCellNear(40 + distance, kStripHeight / 2);
    const uint8_t* cells = strip.grid->SearchView().cells;
    const auto free = [&](int32_t c, int32_t r) {
        return c >= 0 && c < kStripWidth && r >= 0 && r < kStripHeight && cells[r * kStripWidth + c] == 0;
    };
    Graph graph(static_cast<size_t>(kStripWidth) * kStripHeight);
    for (int32_t r = 0; r < kStripHeight; ++r) {
        for (int32_t c = 0; c < kStripWidth; ++c) {
            if (!free(c, r)) {
                continue;
            }
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{-1, 1}}) {
                const bool diagonal = dc != 0 && dr != 0;
                if (free(c + dc, r + dr) && (!diagonal || (free(c + dc, r) && free(c, r + dr)))) {
                    boost::add_edge(static_cast<size_t>(r * kStripWidth + c),
                                    static_cast<size_t>((r + dr) * kStripWidth + c + dc), diagonal ? 14 : 10, graph);
                }
            }
        }
    }
    const size_t vertices = boost::num_vertices(graph);
    std::vector<int32_t> g(vertices);
    std::vector<int32_t> f(vertices);
    std::vector<size_t> previous(vertices);
    std::vector<boost::default_color_type> colours(vertices);
    const auto heuristic = [&](size_t v) {
        const double dc = static_cast<double>(static_cast<int32_t>(v) % kStripWidth - goal % kStripWidth);
        const double dr = static_cast<double>(static_cast<int32_t>(v) / kStripWidth - goal / kStripWidth);
        return static_cast<int32_t>(10.0 * std::sqrt(dc * dc + dr * dr));
    };
    struct Heuristic : boost::astar_heuristic<Graph, int32_t> {
        explicit Heuristic(const decltype(heuristic)& h) : h(h) {}
        int32_t operator()(size_t v) const { return h(v); }
        const decltype(heuristic)& h;
    };
    for (auto _ : state) {
        try {
            boost::astar_search(graph, static_cast<size_t>(start), Heuristic(heuristic),
                                boost::visitor(GoalVisitor(static_cast<size_t>(goal)))
                                    .predecessor_map(previous.data())
                                    .distance_map(g.data())
                                    .rank_map(f.data())
                                    .color_map(colours.data()));
        } catch (const FoundGoal&) {
        }
    }
    state.counters["cost"] = g[static_cast<size_t>(goal)];
}

Vector2 RandomPoint(std::mt19937& random, int32_t side) {
    std::uniform_real_distribution<float> along(64.0f, side * kCellSize - 64.0f);
    return {along(random), along(random)};
}

constexpr int32_t kWalledSide = 512;
// A step's work depends on how far the battle has gone (every unit asks for a path at first): both
// sides run the same number of steps from the same start.
constexpr int64_t kSteps = 300;

// Walking units of priorities 0 to 3 on the walled map, each sent to a random point; a unit that
// stops is sent to a new one.
class UnitsOnWalledMap {
public:
    explicit UnitsOnWalledMap(int32_t count)
        : field("bench", SquareMapFile(kWalledSide, kCellSize, WalledTiles(kWalledSide)), 0, {}), random(11) {
        if (!field.Initialized()) {
            return;
        }
        field.InitRandomSeed(7);
        for (int32_t id = 0; id < count; ++id) {
            game::UnitRegistrationInfo record;
            record.id = id;
            const Vector2 at = RandomPoint(random, kWalledSide);
            record.x = at.x;
            record.z = at.y;
            record.radius = 16;
            record.priority = id % 4;
            record.dynamic_obstacle_group = 1;
            field.AddUnit(record);
            field.FindUnit(id)->MoveTo(RandomPoint(random, kWalledSide));
        }
    }
    // One step; answers how many units were sent to a new point.
    int32_t Step() {
        field.Update(kStepMs);
        int32_t sent = 0;
        for (const auto& [id, unit] : field.Units()) {
            if (unit->State() == game::kStateStop) {
                unit->MoveTo(RandomPoint(random, kWalledSide));
                ++sent;
            }
        }
        field.CleanupMovementInfoPool();
        return sent;
    }

    game::BattleField field;

private:
    std::mt19937 random;
};

// How many new targets the units get in each of the steps, so that the crowd is given as many.
const std::vector<int32_t>& NewTargetsPerStep(int32_t count) {
    static std::map<int32_t, std::vector<int32_t>> made;
    std::vector<int32_t>& steps = made[count];
    if (steps.empty()) {
        UnitsOnWalledMap units(count);
        if (!units.field.Initialized()) {
            return steps;
        }
        for (int64_t step = 0; step < kSteps; ++step) {
            steps.push_back(units.Step());
        }
    }
    return steps;
}

// Args: units. Each step serves their path requests (32 of non-zero priority) before they move.
void BM_UnitsWithPaths(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    UnitsOnWalledMap units(count);
    if (!units.field.Initialized()) {
        state.SkipWithError("the map did not load");
        return;
    }
    int64_t sent = 0;
    for (auto _ : state) {
        sent += units.Step();
    }
    state.counters["queued"] = static_cast<double>(units.field.Paths().QueuedCount());
    state.counters["targets"] = static_cast<double>(sent);
    state.SetItemsProcessed(state.iterations() * count);
}

// Args: agents. The same walled map as a Detour mesh. A crowd agent never stops of its own accord,
// so each step sends as many agents to new targets as the units get in the same step (those at
// their target first), which makes the crowd plan as many routes as the units do.
void BM_DetourCrowdWithPaths(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    const std::vector<int32_t>& newTargets = NewTargetsPerStep(count);
    if (newTargets.empty()) {
        state.SkipWithError("the map did not load");
        return;
    }
    std::vector<uint8_t> blocked = WalledTiles(kWalledSide);
    for (uint8_t& cell : blocked) {
        cell = cell != 0 ? 1 : 0;
    }
    DetourCellMesh detour(kWalledSide, kCellSize, blocked);
    std::mt19937 random(11);
    std::vector<Vector2> starts;
    std::vector<Vector2> targets;
    for (int32_t i = 0; i < count; ++i) {
        starts.push_back(RandomPoint(random, kWalledSide));
        targets.push_back(RandomPoint(random, kWalledSide));
    }
    CrowdOnMesh agents(detour, starts, targets);
    if (!agents.built) {
        state.SkipWithError("Detour could not build the crowd");
        return;
    }
    size_t step = 0;
    int64_t sent = 0;
    for (auto _ : state) {
        agents.crowd->update(1.0f / 30.0f, nullptr);
        const int32_t wanted = step < newTargets.size() ? newTargets[step] : 0;
        sent += agents.Retarget(wanted, [&] { return RandomPoint(random, kWalledSide); });
        ++step;
    }
    state.counters["targets"] = static_cast<double>(sent);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SearchGrid)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostAstar)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnitsWithPaths)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourCrowdWithPaths)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(kSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zubo::bench

BENCHMARK_MAIN();
