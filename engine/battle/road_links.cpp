/*
 * Flattens the road holder's way points and edges into the adjacency arrays that the route search
 * walks. Way points are numbered as they are iterated, one pass over the edges counts links, a
 * running sum turns the counts into offsets, and a last pass writes each link at both of its ends.
 */
#include "engine/battle/road_links.h"

#include <utility>

#include "engine/battle/main_road_holder.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

bool LinkRoads(const MainRoadHolder& roads, RoadLinks& out) {
    std::vector<Vector2> positions;
    out.ids.reserve(roads.WayPoints().size());
    positions.reserve(roads.WayPoints().size());
    out.dense.reserve(roads.WayPoints().size());
    for (const auto& [id, wayPoint] : roads.WayPoints()) {
        out.dense.emplace(id, static_cast<int32_t>(out.ids.size()));
        out.ids.push_back(id);
        positions.push_back({wayPoint.x, wayPoint.y});
    }
    const size_t count = out.ids.size();
    std::vector<std::pair<int32_t, int32_t>> ends;
    ends.reserve(roads.Edges().size());
    // Counts are stored one slot up, so after the running sum first[k] and first[k + 1] enclose
    // the links of way point k. Link counts 2, 1, 1 are held as 0, 2, 1, 1 and become 0, 2, 3, 4.
    out.first.assign(count + 1, 0);
    for (const auto& [id, edge] : roads.Edges()) {
        const auto a = out.dense.find(edge.first);
        const auto b = out.dense.find(edge.second);
        if (a == out.dense.end() || b == out.dense.end()) {
            return false;
        }
        // Self links are recorded too, so that an index into ends stays the edge's place in id
        // order.
        ends.emplace_back(a->second, b->second);
        // A link from a way point to itself never leads anywhere.
        if (a->second != b->second) {
            ++out.first[static_cast<size_t>(a->second) + 1];
            ++out.first[static_cast<size_t>(b->second) + 1];
        }
    }
    for (size_t k = 1; k <= count; ++k) {
        out.first[k] += out.first[k - 1];
    }
    out.links.resize(out.first[count]);
    // Write cursors that advance separately, leaving the offsets in first intact.
    std::vector<uint32_t> filled(out.first.begin(), out.first.end() - 1);
    for (size_t order = 0; order < ends.size(); ++order) {
        const auto [a, b] = ends[order];
        if (a == b) {
            continue;
        }
        const float length = (positions[static_cast<size_t>(b)] - positions[static_cast<size_t>(a)]).Length();
        out.links[filled[static_cast<size_t>(a)]++] = {static_cast<uint32_t>(order), b, length};
        out.links[filled[static_cast<size_t>(b)]++] = {static_cast<uint32_t>(order), a, length};
    }
    return true;
}

}  // namespace zubo::game
