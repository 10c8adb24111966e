#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/battle/region_data.h"

namespace zubo::game {
namespace {

// Follows one row of the predecessor matrix from a region until it reaches the end region or a
// missing entry, visiting each region reached. A route never visits more regions than there are,
// so a cyclic matrix stops there.
template <typename Visit>
void FollowPredecessors(const RegionData& data, uint16_t row, uint32_t start, uint32_t end, Visit visit) {
    const uint32_t n = data.RecordCount();
    uint32_t current = start;
    for (uint32_t steps = 0; current != end && steps < n; ++steps) {
        current = data.predecessors[static_cast<size_t>(row) * n + current];
        if (current == kNoRoute) {
            return;
        }
        visit(data.records[current]);
    }
}

}  // namespace

bool RegionData::HasRoute(uint16_t from, uint16_t to) const {
    const uint32_t n = RecordCount();
    return from < n && to < n && predecessors.size() == static_cast<size_t>(n) * n &&
           predecessors[static_cast<size_t>(from) * n + to] != kNoRoute;
}

float RegionData::RouteLength(uint16_t from, uint16_t to) const {
    if (!HasRoute(from, to)) {
        return std::numeric_limits<float>::max();
    }
    const Vector2& origin = records[from].centre;
    float sum = 0.0f;
    FollowPredecessors(*this, from, to, from,
                       [&](const RegionRecord& region) { sum += RegionCentreDistance(origin, region.centre); });
    return sum;
}

void RegionData::Corridor(uint16_t from, uint16_t to, float limit, std::vector<Vector2>& out) const {
    out.clear();
    if (from == to || !HasRoute(from, to)) {
        return;
    }
    const Vector2& goal = records[to].centre;
    float sum = 0.0f;
    FollowPredecessors(*this, to, from, to, [&](const RegionRecord& region) {
        sum += RegionCentreDistance(goal, region.centre);
        if (sum > limit) {
            out.push_back(region.centre);
        }
    });
}

}  // namespace zubo::game
