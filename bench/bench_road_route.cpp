// A road route over road data of about 1 MB (2000 way points, 80,000 edges, as a road file may
// hold), against Boost Graph's dijkstra_shortest_paths from the same entry on the same graph. The
// way points are numbered and the edges linked once, as the road data loads.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "bench/road_graph.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/road_planner.h"

namespace {

constexpr int kWayPoints = 2000;
constexpr int kEdges = 80000;

using zubo::bench::RoadGraph;

// Way points on a coarse lattice (many equal lengths), joined along a chain and by random edges.
const RoadGraph& Graph() {
    static const RoadGraph graph = [] {
        std::mt19937 random(61);
        RoadGraph made;
        for (int i = 0; i < kWayPoints; ++i) {
            made.x.push_back(100.0f * static_cast<float>(random() % 160));
            made.y.push_back(100.0f * static_cast<float>(random() % 160));
        }
        for (int i = 1; i < kWayPoints; ++i) {
            made.edges.emplace_back(i - 1, i);
        }
        while (made.edges.size() < kEdges) {
            made.edges.emplace_back(static_cast<int>(random() % kWayPoints), static_cast<int>(random() % kWayPoints));
        }
        return made;
    }();
    return graph;
}

// Entry and exit pairs, the same for both searches.
std::vector<std::pair<int, int>> Pairs() {
    std::mt19937 random(62);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < 64; ++i) {
        pairs.emplace_back(static_cast<int>(random() % kWayPoints), static_cast<int>(random() % kWayPoints));
    }
    return pairs;
}

void BM_RoadRoute(benchmark::State& state) {
    zubo::game::MainRoadHolder roads;
    if (!roads.LoadRoadNetwork(zubo::bench::RoadData(Graph(), true))) {
        state.SkipWithError("road data refused");
        return;
    }
    const std::vector<std::pair<int, int>> pairs = Pairs();
    size_t next = 0;
    for (auto _ : state) {
        const auto& [entry, exit] = pairs[next++ % pairs.size()];
        benchmark::DoNotOptimize(zubo::game::RoadRoute(roads, entry, exit));
    }
}
BENCHMARK(BM_RoadRoute)->Unit(benchmark::kMillisecond);

void BM_BoostDijkstra(benchmark::State& state) {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
    const RoadGraph& road = ::Graph();
    Graph graph(kWayPoints);
    for (const auto& [a, b] : road.edges) {
        const float dx = road.x[a] - road.x[b];
        const float dy = road.y[a] - road.y[b];
        boost::add_edge(a, b, std::sqrt(dx * dx + dy * dy), graph);
    }
    const std::vector<std::pair<int, int>> pairs = Pairs();
    std::vector<float> distances(kWayPoints);
    std::vector<Graph::vertex_descriptor> previous(kWayPoints);
    size_t next = 0;
    for (auto _ : state) {
        const int entry = pairs[next++ % pairs.size()].first;
        boost::dijkstra_shortest_paths(graph, entry,
                                       boost::predecessor_map(previous.data()).distance_map(distances.data()));
        benchmark::DoNotOptimize(distances.data());
    }
}
BENCHMARK(BM_BoostDijkstra)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
