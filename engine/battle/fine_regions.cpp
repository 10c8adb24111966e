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

// A stamp a cell, so that a walk can tell the cells it marked from any marked before it without
// clearing the grid.
class CellMarks {
public:
    explicit CellMarks(size_t count) : marks(count, 0) {}
    uint32_t Next() { return ++generation; }
    void Set(int32_t index, uint32_t mark) { marks[index] = mark; }
    bool Is(int32_t index, uint32_t mark) const { return marks[index] == mark; }

private:
    std::vector<uint32_t> marks;
    uint32_t generation = 0;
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

// Grows the existing regions into the collected cells (open, without a region, in index order),
// one ring a pass. A pass reads the regions as the pass before left them, so its assignments are
// made together; a cell can only be reached in a pass next to a cell given a region in the pass
// before, so each pass looks only there and a level costs what it collects, not the grid.
void ExpandRegions(const OpenCells& open, std::span<const int32_t> collected, uint16_t level,
                   std::vector<uint16_t>& regions, std::vector<uint16_t>& distances, CellMarks& marks) {
    if (collected.empty()) {
        return;
    }
    const uint32_t collectedMark = marks.Next();
    for (const int32_t index : collected) {
        marks.Set(index, collectedMark);
    }
    struct Assignment {
        int32_t index;
        uint16_t region;
        uint16_t distance;
    };
    std::vector<int32_t> candidates(collected.begin(), collected.end());
    std::vector<Assignment> given;
    for (int32_t passes = 0;;) {
        given.clear();
        for (const int32_t index : candidates) {
            if (regions[index] != 0) {
                continue;
            }
            uint16_t best = 0;
            int32_t bestDistance = std::numeric_limits<int32_t>::max();
            for (int32_t direction = 0; direction < 4; ++direction) {
                if (!open.Open(index, direction)) {
                    continue;
                }
                const int32_t side = open.Neighbour(index, direction);
                if (regions[side] != 0 && distances[side] + 2 < bestDistance) {
                    best = regions[side];
                    bestDistance = distances[side] + 2;
                }
            }
            if (best != 0) {
                given.push_back({index, best, static_cast<uint16_t>(std::min(bestDistance, 0xffff))});
            }
        }
        for (const Assignment& assignment : given) {
            regions[assignment.index] = assignment.region;
            distances[assignment.index] = assignment.distance;
        }
        if (given.empty() || (level > 0 && ++passes >= kExpandPassesAboveGround)) {
            return;
        }
        const uint32_t candidateMark = marks.Next();
        candidates.clear();
        for (const Assignment& assignment : given) {
            for (int32_t direction = 0; direction < 4; ++direction) {
                if (!open.Open(assignment.index, direction)) {
                    continue;
                }
                const int32_t side = open.Neighbour(assignment.index, direction);
                if (regions[side] == 0 && marks.Is(side, collectedMark)) {
                    marks.Set(side, candidateMark);
                    candidates.push_back(side);
                }
            }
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
// A walk over open cells visits each (cell, direction) of its region at most once before it is
// back where it began, so it needs at most four steps a cell of the region; only a region lying on
// closed cells (from a stored fine map) could walk longer, and it stops there.
std::vector<int32_t> WalkContour(const OpenCells& open, std::span<const uint16_t> regions, int32_t start,
                                 int32_t startDirection, int32_t regionCells) {
    int32_t index = start;
    int32_t direction = startDirection;
    int32_t current = RegionAcross(open, regions, index, direction);
    std::vector<int32_t> contour = {current};
    const int64_t steps = std::min<int64_t>(kContourSteps, int64_t{4} * regionCells);
    for (int64_t step = 0; step < steps; ++step) {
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
    std::vector<uint16_t> grown(count, 0), distances(count, 0);
    std::vector<int32_t> stack;
    CellMarks marks(count);
    // The open cells by blurred clearance, each clearance's cells in index order: a level takes
    // the cells its clearance admits from here instead of scanning the grid.
    std::vector<uint32_t> firstOfClearance(0x10001, 0);
    for (size_t index = 0; index < count; ++index) {
        if (open.IsOpen(static_cast<int32_t>(index))) {
            ++firstOfClearance[blurred[index] + 1];
        }
    }
    for (size_t value = 1; value < firstOfClearance.size(); ++value) {
        firstOfClearance[value] += firstOfClearance[value - 1];
    }
    std::vector<int32_t> byClearance(firstOfClearance.back());
    {
        std::vector<uint32_t> next(firstOfClearance.begin(), firstOfClearance.end() - 1);
        for (size_t index = 0; index < count; ++index) {
            if (open.IsOpen(static_cast<int32_t>(index))) {
                byClearance[next[blurred[index]]++] = static_cast<int32_t>(index);
            }
        }
    }
    uint32_t nextId = 1;
    bool overflowLogged = false;
    // The open cells the levels so far admitted that still have no region, in index order.
    std::vector<int32_t> collected;
    uint32_t admittedFrom = static_cast<uint32_t>(byClearance.size());
    uint16_t level = static_cast<uint16_t>((maxClearance + 1) & ~1);
    while (level > 0) {
        level = level >= 2 ? static_cast<uint16_t>(level - 2) : 0;
        const size_t carried = collected.size();
        for (; admittedFrom > firstOfClearance[level]; --admittedFrom) {
            const int32_t index = byClearance[admittedFrom - 1];
            // Floods of higher levels reach two below them.
            if (grown[index] == 0) {
                collected.push_back(index);
            }
        }
        std::sort(collected.begin() + static_cast<std::ptrdiff_t>(carried), collected.end());
        std::inplace_merge(collected.begin(), collected.begin() + static_cast<std::ptrdiff_t>(carried),
                           collected.end());
        ExpandRegions(open, collected, level, grown, distances, marks);
        for (const int32_t index : collected) {
            if (grown[index] != 0) {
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
            if (FloodRegion(open, blurred, index, level, static_cast<uint16_t>(nextId), grown, distances, stack)) {
                ++nextId;
            }
        }
        std::erase_if(collected, [&](int32_t index) { return grown[index] != 0; });
    }
    regions = std::move(grown);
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
        if (region != 0 && region < n) {
            ++data.records[region].cellCount;
        }
    }
    for (int32_t index = 0; index < count; ++index) {
        const uint16_t region = regions[index];
        if (region == 0 || region >= n) {
            continue;
        }
        RegionRecord& record = data.records[region];
        if (!record.connections.empty()) {
            continue;
        }
        for (int32_t direction = 0; direction < 4; ++direction) {
            if (HasEdge(open, regions, index, direction)) {
                record.connections = WalkContour(open, regions, index, direction, record.cellCount);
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
    data.PrepareRoutes(static_cast<uint64_t>(count));
}

void ComputeFineRegions(const RegionGrid& grid, RegionData& data) {
    const uint16_t maxClearance = ComputeClearance(grid, data.distance);
    data.regionCount = GrowFineRegions(grid, data.distance, maxClearance, data.fine);
    BuildRegionRecords(grid, data);
}

}  // namespace zubo::game
