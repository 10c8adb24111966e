#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/battle/region_data.h"

namespace zubo::game {
bool RegionData::HasRoute(uint16_t from, uint16_t to) const {
    const uint32_t n = RecordCount();
    return from < n && to < n && predecessors.size() == static_cast<size_t>(n) * n &&
           predecessors[static_cast<size_t>(from) * n + to] != kNoRoute;
}

float RegionData::RouteLength(uint16_t from, uint16_t to) const {
    if (!HasRoute(from, to)) {
        return std::numeric_limits<float>::max();
    }
    const uint32_t n = RecordCount();
    const Vector2& origin = records[from].centre;
    float sum = 0.0f;
    // A route never visits more regions than there are; a cyclic matrix stops there.
    uint32_t current = to;
    for (uint32_t steps = 0; current != from && steps < n; ++steps) {
        current = predecessors[static_cast<size_t>(from) * n + current];
        if (current == kNoRoute) {
            break;
        }
        sum += RegionCentreDistance(origin, records[current].centre);
    }
    return sum;
}

void RegionData::Corridor(uint16_t from, uint16_t to, float limit, std::vector<Vector2>& out) const {
    out.clear();
    if (from == to || !HasRoute(from, to)) {
        return;
    }
    const uint32_t n = RecordCount();
    const Vector2& goal = records[to].centre;
    float sum = 0.0f;
    uint32_t current = from;
    for (uint32_t steps = 0; current != to && steps < n; ++steps) {
        current = predecessors[static_cast<size_t>(to) * n + current];
        if (current == kNoRoute) {
            break;
        }
        sum += RegionCentreDistance(goal, records[current].centre);
        if (sum > limit) {
            out.push_back(records[current].centre);
        }
    }
}

}  // namespace zubo::game
