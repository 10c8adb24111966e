#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::bench {

// Way points 0 to n - 1 at their positions and the edges between them, for the road benchmarks.
struct RoadGraph {
    std::vector<float> x, y;
    std::vector<std::pair<int, int>> edges;
};

// The road data of the graph, edges numbered in list order; with a distance table of no entries when asked
// (road data of more than 1000 way points must bring one).
inline std::vector<uint8_t> RoadData(const RoadGraph& graph, bool emptyDistanceTable) {
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](auto value) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    };
    put(static_cast<uint32_t>(graph.x.size()));
    for (size_t i = 0; i < graph.x.size(); ++i) {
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
    if (emptyDistanceTable) {
        put(uint32_t{0});
    }
    return bytes;
}

}  // namespace zubo::bench
