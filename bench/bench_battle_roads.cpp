// The main roads' all-pairs relaxation for 1000 way points, against Boost Graph's
// floyd_warshall_all_pairs_shortest_paths on the same graph.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/road_graph.h"
#include "engine/battle/main_road_holder.h"

namespace {

// Both benchmarks run on the same seeded net of 1000 way points. The first turns it into bytes
// once, then in each iteration builds a fresh MainRoadHolder, loads the bytes and asks for one
// distance. The second builds its Boost graph and matrix before the loop, so only the all-pairs
// call is timed there.
constexpr int kWayPoints = 1000;

using zubo::bench::RoadGraph;

// A road net: each way point joined to a few near ones along a chain, plus random shortcuts.
RoadGraph MakeGraph() {
    std::mt19937 random(87);
    std::uniform_real_distribution<float> place(-8000.0f, 8000.0f);
    RoadGraph graph;
    for (int i = 0; i < kWayPoints; ++i) {
        graph.x.push_back(place(random));
        graph.y.push_back(place(random));
    }
    // The chain edge from i - 1 to i keeps the net connected, so each pair has a path. The
    // shortcut starts at random() % i, which is below i, so it is never a loop on one point. That
    // makes 2 * 999 = 1998 edges.
    for (int i = 1; i < kWayPoints; ++i) {
        graph.edges.emplace_back(i - 1, i);
        graph.edges.emplace_back(static_cast<int>(random() % i), i);
    }
    return graph;
}

void BM_RoadNetworkLoad(benchmark::State& state) {
    const std::vector<uint8_t> bytes = zubo::bench::RoadData(MakeGraph(), false);
    for (auto _ : state) {
        zubo::game::MainRoadHolder roads;
        benchmark::DoNotOptimize(roads.LoadRoadNetwork(bytes));
        benchmark::DoNotOptimize(roads.Distance(0, kWayPoints - 1));
    }
}
BENCHMARK(BM_RoadNetworkLoad)->Unit(benchmark::kMillisecond);

void BM_BoostFloydWarshall(benchmark::State& state) {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    const RoadGraph road = MakeGraph();
    Graph graph(kWayPoints);
    for (const auto& [a, b] : road.edges) {
        const float dx = road.x[a] - road.x[b];
        const float dy = road.y[a] - road.y[b];
        boost::add_edge(a, b, std::sqrt(dx * dx + dy * dy), graph);
    }
    std::vector<std::vector<float>> distances(kWayPoints, std::vector<float>(kWayPoints));
    for (auto _ : state) {
        // Boost refills the matrix from the edge weights on each call, so one matrix serves all
        // iterations.
        boost::floyd_warshall_all_pairs_shortest_paths(graph, distances);
        benchmark::DoNotOptimize(distances[0][kWayPoints - 1]);
    }
}
BENCHMARK(BM_BoostFloydWarshall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
