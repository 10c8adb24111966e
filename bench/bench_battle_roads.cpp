// The main roads' all-pairs relaxation for 1000 way points, against Boost Graph's
// floyd_warshall_all_pairs_shortest_paths on the same graph.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/floyd_warshall_shortest.hpp>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/battle/main_road_holder.h"

namespace {

constexpr int kWayPoints = 1000;

struct RoadGraph {
    std::vector<float> x, y;
    std::vector<std::pair<int, int>> edges;
};

// A road net: each way point joined to a few near ones along a chain, plus random shortcuts.
RoadGraph MakeGraph() {
    std::mt19937 random(87);
    std::uniform_real_distribution<float> place(-8000.0f, 8000.0f);
    RoadGraph graph;
    for (int i = 0; i < kWayPoints; ++i) {
        graph.x.push_back(place(random));
        graph.y.push_back(place(random));
    }
    for (int i = 1; i < kWayPoints; ++i) {
        graph.edges.emplace_back(i - 1, i);
        graph.edges.emplace_back(static_cast<int>(random() % i), i);
    }
    return graph;
}

std::vector<uint8_t> RoadData(const RoadGraph& graph) {
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](auto value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    };
    put(static_cast<uint32_t>(kWayPoints));
    for (int i = 0; i < kWayPoints; ++i) {
        put(static_cast<int32_t>(i));
        put(graph.x[i]);
        put(graph.y[i]);
    }
    put(static_cast<uint32_t>(graph.edges.size()));
    for (size_t e = 0; e < graph.edges.size(); ++e) {
        put(static_cast<int32_t>(e));
        put(static_cast<int32_t>(graph.edges[e].first));
        put(static_cast<int32_t>(graph.edges[e].second));
    }
    return bytes;
}

void BM_RoadNetworkLoad(benchmark::State& state) {
    const std::vector<uint8_t> bytes = RoadData(MakeGraph());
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
        boost::floyd_warshall_all_pairs_shortest_paths(graph, distances);
        benchmark::DoNotOptimize(distances[0][kWayPoints - 1]);
    }
}
BENCHMARK(BM_BoostFloydWarshall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
