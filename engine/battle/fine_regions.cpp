#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/battle/battle_log.h"
#include "engine/battle/region_data.h"

namespace zubo::game {
namespace {

// Directions as (column, row) steps: left, up a row, right, down a row.
constexpr int32_t kStepColumn[4] = {-1, 0, 1, 0};
constexpr int32_t kStepRow[4] = {0, 1, 0, -1};
constexpr uint16_t kUnset = 0xffff;
constexpr uint32_t kLastFineId = 0xfffe;
constexpr int32_t kExpandPassesAboveGround = 8;
constexpr int32_t kContourSteps = 9999;

// Cell walks of the fine partition: a cell is open when its byte is exactly 0.
class OpenCells {
public:
    explicit OpenCells(const RegionGrid& grid) : grid(grid) {}

    int32_t Neighbour(int32_t index, int32_t direction) const {
        return index + kStepRow[direction] * grid.width + kStepColumn[direction];
    }
    // The neighbour lies in the grid and is open.
    bool Open(int32_t index, int32_t direction) const {
        const int32_t column = index % grid.width + kStepColumn[direction];
        const int32_t row = index / grid.width + kStepRow[direction];
        return column >= 0 && column < grid.width && row >= 0 && row < grid.height &&
               grid.cells[row * grid.width + column] == 0;
    }
    bool IsOpen(int32_t index) const { return grid.cells[index] == 0; }
    bool OnEdge(int32_t index) const {
        const int32_t column = index % grid.width;
        const int32_t row = index / grid.width;
        return column == 0 || row == 0 || column == grid.width - 1 || row == grid.height - 1;
    }
    int32_t Count() const { return grid.width * grid.height; }

private:
    const RegionGrid& grid;
};

void Relax(uint16_t& value, int32_t candidate) {
    if (candidate < value) {
        value = static_cast<uint16_t>(candidate);
    }
}

// The two chamfer passes (2 straight, 3 diagonal) over distances already seeded with 0 and 0xffff.
void ChamferPasses(const OpenCells& open, std::vector<uint16_t>& distance) {
    const auto pass = [&](int32_t index, int32_t first, int32_t second) {
        if (open.Open(index, first)) {
            const int32_t side = open.Neighbour(index, first);
            Relax(distance[index], distance[side] + 2);
            if (open.Open(side, second)) {
                Relax(distance[index], distance[open.Neighbour(side, second)] + 3);
            }
        }
    };
    const int32_t count = open.Count();
    for (int32_t index = 0; index < count; ++index) {
        pass(index, 0, 3);
        pass(index, 3, 2);
    }
    for (int32_t index = count - 1; index >= 0; --index) {
        pass(index, 2, 1);
        pass(index, 1, 0);
    }
}

// A flood of one new region from a seed; cells touching another region give theirs up.
bool FloodRegion(const OpenCells& open, std::span<const uint16_t> blurred, int32_t seed, uint16_t level, uint16_t id,
                 std::vector<uint16_t>& regions, std::vector<uint16_t>& distances, std::vector<int32_t>& stack) {
    const uint16_t floor = level >= 2 ? static_cast<uint16_t>(level - 2) : 0;
    stack.clear();
    stack.push_back(seed);
    regions[seed] = id;
    distances[seed] = 0;
    int32_t kept = 0;
    while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        bool touchesOther = false;
        for (int32_t direction = 0; direction < 4 && !touchesOther; ++direction) {
            if (!open.Open(index, direction)) {
                continue;
            }
            const int32_t side = open.Neighbour(index, direction);
            const uint16_t sideRegion = regions[side];
            touchesOther = sideRegion != 0 && sideRegion != id;
            const int32_t next = (direction + 1) & 3;
            if (!touchesOther && open.Open(side, next)) {
                const uint16_t cornerRegion = regions[open.Neighbour(side, next)];
                touchesOther = cornerRegion != 0 && cornerRegion != id;
            }
        }
        if (touchesOther) {
            regions[index] = 0;
            continue;
        }
        ++kept;
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (!open.Open(index, direction)) {
                continue;
            }
            const int32_t side = open.Neighbour(index, direction);
            if (blurred[side] >= floor && regions[side] == 0) {
                regions[side] = id;
                distances[side] = 0;
                stack.push_back(side);
            }
        }
    }
    return kept > 0;
}

// Grows the existing regions into the collected cells, one ring a pass.
void ExpandRegions(const OpenCells& open, std::span<const uint16_t> blurred, uint16_t level,
                   std::vector<uint16_t>& sourceRegions, std::vector<uint16_t>& sourceDistances,
                   std::vector<uint16_t>& targetRegions, std::vector<uint16_t>& targetDistances) {
    std::vector<int32_t> pending;
    for (int32_t index = 0; index < open.Count(); ++index) {
        if (blurred[index] >= level && sourceRegions[index] == 0 && open.IsOpen(index)) {
            pending.push_back(index);
        }
    }
    if (pending.empty()) {
        return;
    }
    std::vector<bool> done(pending.size(), false);
    for (int32_t passes = 0;;) {
        targetRegions = sourceRegions;
        targetDistances = sourceDistances;
        int32_t given = 0;
        for (size_t slot = 0; slot < pending.size(); ++slot) {
            if (done[slot]) {
                continue;
            }
            const int32_t index = pending[slot];
            uint16_t best = 0;
            int32_t bestDistance = std::numeric_limits<int32_t>::max();
            for (int32_t direction = 0; direction < 4; ++direction) {
                if (!open.Open(index, direction)) {
                    continue;
                }
                const int32_t side = open.Neighbour(index, direction);
                if (sourceRegions[side] != 0 && sourceDistances[side] + 2 < bestDistance) {
                    best = sourceRegions[side];
                    bestDistance = sourceDistances[side] + 2;
                }
            }
            if (best != 0) {
                targetRegions[index] = best;
                targetDistances[index] = static_cast<uint16_t>(std::min(bestDistance, 0xffff));
                done[slot] = true;
                ++given;
            }
        }
        std::swap(sourceRegions, targetRegions);
        std::swap(sourceDistances, targetDistances);
        if (given == 0 || (level > 0 && ++passes >= kExpandPassesAboveGround)) {
            return;
        }
    }
}

bool HasEdge(const OpenCells& open, std::span<const uint16_t> regions, int32_t index, int32_t direction) {
    return !open.Open(index, direction) || regions[open.Neighbour(index, direction)] != regions[index];
}

uint16_t RegionAcross(const OpenCells& open, std::span<const uint16_t> regions, int32_t index, int32_t direction) {
    return open.Open(index, direction) ? regions[open.Neighbour(index, direction)] : 0;
}

// The regions met along the contour of a region, from a cell and the direction of one of its edges.
std::vector<int32_t> WalkContour(const OpenCells& open, std::span<const uint16_t> regions, int32_t start,
                                 int32_t startDirection) {
    int32_t index = start;
    int32_t direction = startDirection;
    int32_t current = RegionAcross(open, regions, index, direction);
    std::vector<int32_t> contour = {current};
    for (int32_t step = 0; step < kContourSteps; ++step) {
        if (HasEdge(open, regions, index, direction)) {
            const int32_t across = RegionAcross(open, regions, index, direction);
            if (across != current) {
                current = across;
                contour.push_back(current);
            }
            direction = (direction + 1) & 3;
        } else {
            index = open.Neighbour(index, direction);
            direction = (direction + 3) & 3;
        }
        if (index == start && direction == startDirection) {
            break;
        }
    }
    if (contour.size() > 1) {
        for (size_t at = 0; at < contour.size();) {
            if (contour[at] == contour[(at + 1) % contour.size()]) {
                contour.erase(contour.begin() + static_cast<std::ptrdiff_t>(at));
            } else {
                ++at;
            }
        }
    }
    return contour;
}

void BuildPredecessors(RegionData& data) {
    const size_t n = data.records.size();
    std::vector<float> distances(n * n, std::numeric_limits<float>::max());
    data.predecessors.assign(n * n, kNoRoute);
    for (size_t i = 1; i < n; ++i) {
        distances[i * n + i] = 0.0f;
        for (const int32_t j : data.records[i].connections) {
            if (j <= 0 || static_cast<size_t>(j) >= n) {
                continue;
            }
            distances[i * n + j] = RegionCentreDistance(data.records[i].centre, data.records[j].centre);
            data.predecessors[i * n + j] = static_cast<uint16_t>(i);
        }
    }
    for (size_t k = 0; k < n; ++k) {
        for (size_t i = 0; i < n; ++i) {
            const float toK = distances[i * n + k];
            for (size_t j = 0; j < n; ++j) {
                const float through = toK + distances[k * n + j];
                if (through < distances[i * n + j]) {
                    distances[i * n + j] = through;
                    data.predecessors[i * n + j] = data.predecessors[k * n + j];
                }
            }
        }
    }
}

}  // namespace

uint16_t ComputeClearance(const RegionGrid& grid, std::vector<uint16_t>& blurred) {
    const OpenCells open(grid);
    const int32_t count = open.Count();
    std::vector<uint16_t> clearance(static_cast<size_t>(count), kUnset);
    for (int32_t index = 0; index < count; ++index) {
        int32_t openNeighbours = 0;
        for (int32_t direction = 0; direction < 4; ++direction) {
            openNeighbours += open.Open(index, direction) ? 1 : 0;
        }
        if (open.OnEdge(index) || openNeighbours < 4) {
            clearance[index] = 0;
        }
    }
    ChamferPasses(open, clearance);
    uint16_t maximum = 0;
    for (const uint16_t value : clearance) {
        maximum = std::max(maximum, value);
    }
    blurred.resize(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index) {
        const int32_t own = clearance[index];
        if (own < 3) {
            blurred[index] = static_cast<uint16_t>(own);
            continue;
        }
        int32_t sum = own;
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (!open.Open(index, direction)) {
                sum += own * 2;
                continue;
            }
            const int32_t side = open.Neighbour(index, direction);
            sum += clearance[side];
            const int32_t next = (direction + 1) & 3;
            sum += open.Open(side, next) ? clearance[open.Neighbour(side, next)] : own;
        }
        blurred[index] = static_cast<uint16_t>((sum + 5) / 9);
    }
    return maximum;
}

uint32_t GrowFineRegions(const RegionGrid& grid, std::span<const uint16_t> blurred, uint16_t maxClearance,
                         std::vector<uint16_t>& regions) {
    const OpenCells open(grid);
    const size_t count = static_cast<size_t>(open.Count());
    std::vector<uint16_t> sourceRegions(count, 0), sourceDistances(count, 0);
    std::vector<uint16_t> targetRegions(count, 0), targetDistances(count, 0);
    std::vector<int32_t> stack;
    uint32_t nextId = 1;
    bool overflowLogged = false;
    uint16_t level = static_cast<uint16_t>((maxClearance + 1) & ~1);
    while (level > 0) {
        level = level >= 2 ? static_cast<uint16_t>(level - 2) : 0;
        ExpandRegions(open, blurred, level, sourceRegions, sourceDistances, targetRegions, targetDistances);
        for (int32_t index = 0; index < open.Count(); ++index) {
            if (blurred[index] < level || sourceRegions[index] != 0 || !open.IsOpen(index)) {
                continue;
            }
            if (nextId > kLastFineId) {
                // Ids must stay clear of the no-route mark; the rest of the cells keep no region.
                if (!overflowLogged) {
                    BattleLog(kBattleLogRejected, "Too many fine regions: cells past id %u keep none", kLastFineId);
                    overflowLogged = true;
                }
                break;
            }
            if (FloodRegion(open, blurred, index, level, static_cast<uint16_t>(nextId), sourceRegions, sourceDistances,
                            stack)) {
                ++nextId;
            }
        }
    }
    regions = std::move(sourceRegions);
    return nextId;
}

void BuildRegionRecords(const RegionGrid& grid, RegionData& data) {
    const OpenCells open(grid);
    const int32_t count = open.Count();
    const std::span<const uint16_t> regions = data.fine;
    const uint32_t n = data.regionCount + 1;
    data.records.assign(n, RegionRecord{});
    for (uint32_t id = 0; id < n; ++id) {
        data.records[id].id = static_cast<uint16_t>(id);
    }
    for (int32_t index = 0; index < count; ++index) {
        const uint16_t region = regions[index];
        if (region == 0 || region >= n) {
            continue;
        }
        RegionRecord& record = data.records[region];
        ++record.cellCount;
        if (!record.connections.empty()) {
            continue;
        }
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (HasEdge(open, regions, index, direction)) {
                record.connections = WalkContour(open, regions, index, direction);
                break;
            }
        }
    }

    // The distance to each region's edge picks its centre.
    std::vector<uint16_t>& distance = data.distance;
    distance.assign(static_cast<size_t>(count), kUnset);
    for (int32_t index = 0; index < count; ++index) {
        bool edge = open.OnEdge(index) || regions[index] == 0;
        for (int32_t direction = 0; direction < 4 && !edge; ++direction) {
            edge = HasEdge(open, regions, index, direction);
        }
        if (edge) {
            distance[index] = 0;
        }
    }
    ChamferPasses(open, distance);
    std::vector<uint16_t> deepest(n, 0);
    for (int32_t index = 0; index < count; ++index) {
        const uint16_t region = regions[index];
        if (region != 0 && region < n && distance[index] > deepest[region]) {
            deepest[region] = distance[index];
            data.records[region].centre = grid.CellCenter(index);
        }
    }
    BuildPredecessors(data);
}

void ComputeFineRegions(const RegionGrid& grid, RegionData& data) {
    const uint16_t maxClearance = ComputeClearance(grid, data.distance);
    data.regionCount = GrowFineRegions(grid, data.distance, maxClearance, data.fine);
    BuildRegionRecords(grid, data);
}

}  // namespace zubo::game
