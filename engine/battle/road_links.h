#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zubo::game {

class MainRoadHolder;

// The road graph as the route search walks it, made once per road network: the way points by dense
// number (id order) and each one's links in edge id order, in one buffer: the edge's place in that
// order, the way point at the other end and the length.
struct RoadLinks {
    struct Link {
        uint32_t order;
        int32_t other;
        float length;
    };
    std::vector<int32_t> ids;
    std::unordered_map<int32_t, int32_t> dense;
    std::vector<uint32_t> first;
    std::vector<Link> links;
};

// False for an edge naming no way point (the holder enters every one an edge names).
bool LinkRoads(const MainRoadHolder& roads, RoadLinks& out);

}  // namespace zubo::game
