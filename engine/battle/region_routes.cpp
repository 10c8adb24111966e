#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

#include "engine/battle/region_data.h"

// Routes between fine regions: what the route table answers, one row at a time. A row is the tree
// of shortest routes from one region over the regions' connections, weighted by the distances
// between their centres, so a partition with many regions never costs regions x regions.
namespace zubo::game {

// The rows last asked for, each kept whole. The battle steps on one thread; the lock keeps grids
// that share the data on other threads (tests, tools) safe all the same.
class RouteRowCache {
public:
    using Row = std::shared_ptr<const std::vector<uint16_t>>;

    Row Find(uint16_t from, const std::vector<RegionRecord>& records) {
        std::lock_guard<std::mutex> guard(lock);
        const auto kept = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.first == from; });
        if (kept != rows.end()) {
            std::rotate(kept, kept + 1, rows.end());
            return rows.back().second;
        }
        if (rows.size() == kKeptRows) {
            rows.erase(rows.begin());
        }
        rows.emplace_back(from, std::make_shared<const std::vector<uint16_t>>(ShortestRouteRow(records, from)));
        return rows.back().second;
    }

private:
    // A path search asks for the rows of its start and goal regions; a few searches' worth is kept.
    static constexpr size_t kKeptRows = 16;
    std::mutex lock;
    std::vector<std::pair<uint16_t, Row>> rows;  // the most recent last
};

namespace {

// Follows one row of the route table from a region until it reaches the end region or a missing
// entry, visiting each region reached. A route never visits more regions than there are, so a
// cyclic table stops there.
template <typename Visit>
void FollowPredecessors(const RegionData& data, uint16_t row, uint16_t start, uint16_t end, Visit visit) {
    const uint32_t n = data.RecordCount();
    uint16_t current = start;
    for (uint32_t steps = 0; current != end && steps < n; ++steps) {
        current = data.Predecessor(row, current);
        if (current == kNoRoute) {
            return;
        }
        visit(data.records[current]);
    }
}

}  // namespace

std::vector<uint16_t> ShortestRouteRow(const std::vector<RegionRecord>& records, uint16_t from) {
    const size_t n = records.size();
    std::vector<uint16_t> row(n, kNoRoute);
    // Region 0 stands for walls and the outside: no route leaves it.
    if (from == 0 || from >= n) {
        return row;
    }
    std::vector<float> distances(n, std::numeric_limits<float>::max());
    std::vector<bool> settled(n, false);
    using Entry = std::pair<float, uint16_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    distances[from] = 0.0f;
    open.emplace(0.0f, from);
    while (!open.empty()) {
        const auto [distance, region] = open.top();
        open.pop();
        if (settled[region]) {
            continue;
        }
        settled[region] = true;
        const RegionRecord& record = records[region];
        for (const int32_t neighbour : record.connections) {
            if (neighbour <= 0 || static_cast<size_t>(neighbour) >= n) {
                continue;
            }
            if (neighbour == region) {
                // A region listed among its own neighbours routes to itself.
                if (region == from) {
                    row[from] = from;
                }
                continue;
            }
            const float through = distance + RegionCentreDistance(record.centre, records[neighbour].centre);
            if (through < distances[neighbour]) {
                distances[neighbour] = through;
                row[neighbour] = region;
                open.emplace(through, static_cast<uint16_t>(neighbour));
            }
        }
    }
    return row;
}

RegionData::RegionData() : rowCache(std::make_shared<RouteRowCache>()) {}

void RegionData::PrepareRoutes(uint64_t cellCount) {
    rowCache = std::make_shared<RouteRowCache>();
    predecessors.clear();
    const uint64_t n = records.size();
    if (n * n > kRouteTableCellFactor * std::max<uint64_t>(cellCount, 1)) {
        return;
    }
    predecessors.resize(n * n);
    for (uint32_t from = 0; from < n; ++from) {
        const std::vector<uint16_t> row = ShortestRouteRow(records, static_cast<uint16_t>(from));
        std::copy(row.begin(), row.end(), predecessors.begin() + static_cast<std::ptrdiff_t>(from * n));
    }
}

std::vector<uint16_t> RegionData::RouteRow(uint16_t row) const {
    const uint32_t n = RecordCount();
    if (predecessors.size() == static_cast<size_t>(n) * n && row < n) {
        const auto first = predecessors.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * n);
        return {first, first + n};
    }
    return ShortestRouteRow(records, row);
}

uint16_t RegionData::Predecessor(uint16_t row, uint16_t region) const {
    const uint32_t n = RecordCount();
    if (row >= n || region >= n) {
        return kNoRoute;
    }
    if (predecessors.size() == static_cast<size_t>(n) * n) {
        return predecessors[static_cast<size_t>(row) * n + region];
    }
    return (*rowCache->Find(row, records))[region];
}

float RegionData::RouteLength(uint16_t from, uint16_t to) const {
    if (Predecessor(from, to) == kNoRoute) {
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
    if (from == to || Predecessor(from, to) == kNoRoute) {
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
