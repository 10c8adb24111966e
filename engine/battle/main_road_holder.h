#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/battle/road_links.h"

namespace zubo::game {

// The map's main roads: way points, edges and the travel distance between every two way points,
// read once and shared by every battlefield made from the same data. Distances are kept under the
// key index a x 1000 + index b, so above 1000 way points keys of different pairs meet, as they do
// for every peer.
class MainRoadHolder {
public:
    struct WayPoint {
        float x = 0.0f;
        float y = 0.0f;
        int32_t id = 0;
        float value = 0.0f;
    };
    struct Edge {
        int32_t id = 0;
        int32_t first = 0;
        int32_t second = 0;
    };

    static constexpr int32_t kKeyStride = 1000;
    // Keys a table may hold: 8 MiB of distances, about 2,090 way points.
    static constexpr uint64_t kMaxKeys = uint64_t{1} << 21;

    // False, the holder as it was, for no bytes; false (with a log line) when the counts ask for
    // more bytes than remain, the distance table would pass kMaxKeys, or data of more than 1000
    // way points comes without distances (their relaxation would cost minutes).
    bool LoadRoadNetwork(std::span<const uint8_t> bytes);

    const WayPoint* FindWayPoint(int32_t id) const;
    const Edge* FindEdge(int32_t id) const;
    const std::vector<int32_t>& WayPointIds() const { return order_; }
    // Every way point (also those only edges name) and every edge, in id order.
    const std::map<int32_t, WayPoint>& WayPoints() const { return wayPoints_; }
    const std::map<int32_t, Edge>& Edges() const { return edges_; }
    // -1 for an id that names no way point.
    int32_t IndexOf(int32_t id) const;
    // The distance under key a x 1000 + b; the largest finite float for indices outside the table.
    float Distance(int32_t a, int32_t b) const;
    int32_t WayPointCount() const { return wayPointCount_; }
    int32_t EdgeCount() const { return edgeCount_; }
    // The graph the route search walks, made with the network; null when an edge names no way point.
    const RoadLinks* Links() const { return linked_ ? &links_ : nullptr; }

private:
    bool ReadRoadNetwork(std::span<const uint8_t> bytes);
    void RelaxAllPairs();

    std::map<int32_t, WayPoint> wayPoints_;
    std::map<int32_t, Edge> edges_;
    int32_t wayPointCount_ = 0;
    int32_t edgeCount_ = 0;
    std::vector<int32_t> order_;
    std::vector<float> distances_;  // indexed by key
    std::map<int32_t, int32_t> indices_;
    RoadLinks links_;
    bool linked_ = false;
};

}  // namespace zubo::game
