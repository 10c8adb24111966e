/*
 * Finds free points near a position or target on the walkability grid, and measures how blocked a
 * disc or a single cell is. The searches test the current layer's bytes against the caller's mask,
 * so the layer must be selected beforehand; BlockedRatio selects its own. Several answer from the
 * position's own cell first and, when that is blocked, widen ring by ring or scan a clamped box.
 * Cells are read at row * width + column, which is valid only inside the grid, so the grid check
 * or the clamping comes first. GetNextPoint alone keeps a search's progress between calls.
 */
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/battle/battle_random.h"
#include "engine/battle/footprint_lift.h"
#include "engine/battle/next_point_walks.h"
#include "engine/battle/region_data.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

// A cell blocked by these bits stops a ray of the nearest-point search; unit bits do not.
constexpr uint8_t kStaticBits = 0xf0;
// The footprints of units; a byte above them has a static bit, which is what the blocked ratio
// counts.
constexpr uint8_t kUnitBits = 0x0f;

// No root is taken, so callers compare the result with a squared radius: (0, 0) to (3, 4) gives
// 25, which radius 5 includes under <= but not under <.
float SquaredDistance(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// Rings past the grid's larger side add no cell, so a search stops there whatever the distance.
int32_t Tiling::RingLimit(float distance) const {
    return std::min(TruncateToInt32(distance / cellSize), std::max(width, height));
}

// Writes out only for Free. Callers go on searching only on Blocked, so past this check their
// centre cell is known to lie in the grid.
Tiling::OwnCell Tiling::CheckOwnCell(const Cell& cell, const Vector2& position, uint8_t mask, Vector2& out) const {
    if (!IsInGrid(cell.column, cell.row)) {
        return OwnCell::Outside;
    }
    if ((cells[cell.index] & mask) != 0) {
        return OwnCell::Blocked;
    }
    out = position;
    return OwnCell::Free;
}

// Each side is clamped in one direction only, so a box wholly past an edge ends with low > high
// and the scanning loops run zero times. In a grid 100 columns wide, a reach of 4 cells around
// column 98 gives columns 94 to 99.
Tiling::CellBox Tiling::BoxAround(const Vector2& centre, float reach) const {
    return {std::max(0, ColumnOf(centre.x - reach)), std::min(width - 1, ColumnOf(centre.x + reach)),
            std::max(0, RowOf(centre.y - reach)), std::min(height - 1, RowOf(centre.y + reach))};
}

// The cells at Chebyshev distance k, the ring clamped to the grid: its lowest row, its highest
// row, then its lowest and highest columns between them. visit(column, row) answers false to stop.
template <typename Visit>
void Tiling::ForEachRingCell(const Cell& centre, int32_t k, Visit visit) const {
    // Clamping moves a side onto the grid's edge instead of dropping it, so edge cells come up
    // again in larger rings: around column 1, rings 1, 2 and 3 all have column 0 as their low
    // side. Visitors must tolerate such repeats. The 64-bit sums keep centre plus or minus k from
    // overflowing.
    const int32_t lowColumn = std::max<int64_t>(0, static_cast<int64_t>(centre.column) - k);
    const int32_t highColumn = std::min<int64_t>(width - 1, static_cast<int64_t>(centre.column) + k);
    const int32_t lowRow = std::max<int64_t>(0, static_cast<int64_t>(centre.row) - k);
    const int32_t highRow = std::min<int64_t>(height - 1, static_cast<int64_t>(centre.row) + k);
    for (const int32_t row : {lowRow, highRow}) {
        for (int32_t column = lowColumn; column <= highColumn; ++column) {
            if (!visit(column, row)) {
                return;
            }
        }
        // A ring clamped to one row would otherwise be visited twice.
        if (highRow == lowRow) {
            break;
        }
    }
    for (const int32_t column : {lowColumn, highColumn}) {
        for (int32_t row = lowRow + 1; row < highRow; ++row) {
            if (!visit(column, row)) {
                return;
            }
        }
        if (highColumn == lowColumn) {
            break;
        }
    }
}

// Ring cells and the target need exactly the region label of from, while FirstFreeOnSegment
// accepts labels that CoarseLabelsCompatible passes. If nothing qualifies, out stays untouched.
bool Tiling::NearestReachablePoint(const Vector2& from, const Vector2& target, uint8_t mask, Vector2& out) const {
    constexpr int32_t kRings = 10;
    const Cell goal = CellOf(target);
    if (!IsInGrid(goal.column, goal.row)) {
        return false;
    }
    const uint16_t region = CoarseRegionAt(from);
    if ((cells[goal.index] & mask) == 0 && CoarseRegionOfCell(goal.index) == region) {
        out = target;
        return true;
    }
    const float fromHeight = heights != nullptr ? heights->GetCellHeight(from) : 0.0f;
    const float targetHeight = heights != nullptr ? heights->GetHeight(target) : 0.0f;
    // The reference lies 60% of the way from the target's height to the start's: heights 10 at
    // from and 0 at the target give 6.
    const float reference = (fromHeight - targetHeight) * 0.6f + targetHeight;
    const auto cost = [&](float x, float y, float height) {
        const float dx = x - target.x;
        const float dy = y - target.y;
        const float dh = height - reference;
        // An offset of 3 and 4 with a height 2 off the reference costs 9 + 16 + 4 * 4 = 41.
        return dx * dx + dy * dy + 4.0f * dh * dh;
    };
    bool found = false;
    float cheapest = 0.0f;
    // All ten rings are scanned even after a find, because a farther cell at a better height can
    // cost less. The strict comparison keeps the first cell visited on a tie.
    for (int32_t k = 1; k <= kRings; ++k) {
        ForEachRingCell(goal, k, [&](int32_t column, int32_t row) {
            const int32_t index = row * width + column;
            if ((cells[index] & mask) != 0 || CoarseRegionOfCell(index) != region) {
                return true;
            }
            const std::array<float, 3> centre = CellCenter3D(column, row);
            const float c = cost(centre[0], centre[1], centre[2]);
            if (!found || c < cheapest) {
                found = true;
                cheapest = c;
                out = {centre[0], centre[1]};
            }
            return true;
        });
    }
    Vector2 onSegment{0.0f, 0.0f};
    if (FirstFreeOnSegment(from, target, mask, onSegment)) {
        const float height = heights != nullptr ? heights->GetCellHeight(onSegment) : 0.0f;
        // Halving favours the point on the direct line: at cost 50 it counts as 25 and beats a
        // ring cell at 30. A tie keeps the ring cell.
        const float c = cost(onSegment.x, onSegment.y, height) * 0.5f;
        if (!found || c < cheapest) {
            found = true;
            out = onSegment;
        }
    }
    return found;
}

bool Tiling::FindNearestWalkable(const Vector2& position, float distance, uint8_t mask, Vector2& out,
                                 bool rings) const {
    const Cell cell = CellOf(position);
    if (const OwnCell own = CheckOwnCell(cell, position, mask, out); own != OwnCell::Blocked) {
        return own == OwnCell::Free;
    }
    const int32_t limit = RingLimit(distance);
    if (rings) {
        // The first free cell in ring order wins, not the closest centre: in ring 1 the low
        // corner, about 1.41 cells away, is taken before a side neighbour 1 cell away.
        for (int32_t k = 1; k <= limit; ++k) {
            bool found = false;
            ForEachRingCell(cell, k, [&](int32_t column, int32_t row) {
                if ((cells[row * width + column] & mask) != 0) {
                    return true;
                }
                out = CellCenter(column, row);
                found = true;
                return false;
            });
            if (found) {
                return true;
            }
        }
        return false;
    }
    // Column and row steps of the eight rays, in the order they look.
    static constexpr int32_t kRays[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    bool alive[8] = {true, true, true, true, true, true, true, true};
    // The rays advance together, one cell per k, so a nearer step beats a farther one and straight
    // rays come before diagonals at the same step. Free cells off the eight rays are not found.
    for (int32_t k = 1; k <= limit; ++k) {
        for (int ray = 0; ray < 8; ++ray) {
            const int64_t column = cell.column + static_cast<int64_t>(kRays[ray][0]) * k;
            const int64_t row = cell.row + static_cast<int64_t>(kRays[ray][1]) * k;
            if (!alive[ray] || column < 0 || column >= width || row < 0 || row >= height) {
                continue;
            }
            const uint8_t byte = cells[row * width + column];
            if ((byte & mask) == 0) {
                out = CellCenter(static_cast<int32_t>(column), static_cast<int32_t>(row));
                return true;
            }
            // Reached only for a blocked cell. The ray continues past units but ends at a static
            // bit, even one the mask leaves out, so it does not look behind walls.
            alive[ray] = (byte & kStaticBits) == 0;
        }
    }
    return false;
}

bool Tiling::NearestFreeToward(const Vector2& position, const Vector2& target, int32_t radius, uint8_t mask,
                               Vector2& out) const {
    const Cell cell = CellOf(position);
    if (const OwnCell own = CheckOwnCell(cell, position, mask, out); own != OwnCell::Blocked) {
        return own == OwnCell::Free;
    }
    const int32_t limit = RingLimit(static_cast<float>(radius));
    for (int32_t k = 1; k <= limit; ++k) {
        // The minimum starts afresh for each ring, so closeness to the position comes first and
        // the target only decides within a ring: a free cell in ring 1 on the far side beats one
        // in ring 2 beside the target.
        float nearest = FLT_MAX;
        bool found = false;
        ForEachRingCell(cell, k, [&](int32_t column, int32_t row) {
            if ((cells[row * width + column] & mask) == 0) {
                const Vector2 centre = CellCenter(column, row);
                const float squared = SquaredDistance(centre, target);
                if (squared < nearest) {
                    nearest = squared;
                    out = centre;
                    found = true;
                }
            }
            return true;
        });
        if (found) {
            return true;
        }
    }
    return false;
}

bool Tiling::RandomNearPoint(const Vector2& centre, float radius, uint8_t mask, Vector2& out) const {
    const Cell cell = CellOf(centre);
    if (const OwnCell own = CheckOwnCell(cell, centre, mask, out); own != OwnCell::Blocked) {
        return own == OwnCell::Free;
    }
    const auto [lowColumn, highColumn, lowRow, highRow] = BoxAround(centre, radius);
    uint16_t region = CoarseRegionOfCell(cell.index);
    // A centre inside a blocked region has no region of its own to match, so the main region
    // stands in.
    if (IsBlockedLabel(region)) {
        region = regions->mainRegion;
    }
    const float reach = radius * radius;
    const auto qualifies = [&](int32_t column, int32_t row) {
        const int32_t index = row * width + column;
        return (cells[index] & mask) == 0 && CoarseRegionOfCell(index) == region &&
               SquaredDistance(CellCenter(column, row), centre) <= reach;
    };
    // The product of the box's spans, not its cell count: 11 by 11 cells give 100.
    const int64_t area = (static_cast<int64_t>(highRow) - lowRow) * (static_cast<int64_t>(highColumn) - lowColumn);
    int64_t choices = 0;
    if (area <= 1024) {
        int64_t count = 0;
        for (int32_t row = lowRow; row <= highRow; ++row) {
            for (int32_t column = lowColumn; column <= highColumn; ++column) {
                count += qualifies(column, row) ? 1 : 0;
            }
        }
        choices = std::max<int64_t>(count - 1, 1);
    } else {
        // Boxes past the grid's cell count only come from empty boxes, whose scan finds nothing.
        choices = std::max(TruncateToInt32(static_cast<double>(area) * 0.3), 1);
    }
    // Widening before abs keeps the lowest 32-bit value from overflowing, and choices is at least
    // 1, so the remainder is defined. The draw is made even when no cell qualifies.
    int64_t k = std::abs(static_cast<int64_t>(RandomSigned())) % choices;
    for (int32_t row = lowRow; row <= highRow; ++row) {
        for (int32_t column = lowColumn; column <= highColumn; ++column) {
            if (!qualifies(column, row)) {
                continue;
            }
            if (k > 0) {
                --k;
            }
            if (k == 0) {
                out = CellCenter(column, row);
                return true;
            }
        }
    }
    return false;
}

// A breadth-first walk over side neighbours that pauses at each answer. Progress is keyed by start
// cell alone, so a call with another radius or mask resumes the same queue, under the new limits.
bool Tiling::GetNextPoint(const Vector2& position, float radius, uint8_t mask, Vector2& out) {
    const Cell start = CellOf(position);
    if (!IsInGrid(start.column, start.row)) {
        return false;
    }
    // Named, not bound: Clang 14 lets no lambda capture a structured binding.
    const auto box = BoxAround(position, radius);
    const int32_t lowColumn = box.lowColumn;
    const int32_t highColumn = box.highColumn;
    const int32_t lowRow = box.lowRow;
    const int32_t highRow = box.highRow;
    const float reach = radius * radius;
    std::deque<int32_t>& queue = nextPointWalks->queues[start.index];
    std::unordered_set<int32_t>& visited = nextPointWalks->visited[start.index];
    const auto restart = [&] {
        queue.clear();
        queue.push_back(start.index);
        visited.clear();
    };
    const auto walk = [&] {
        while (!queue.empty()) {
            const int32_t index = queue.front();
            queue.pop_front();
            // Cells are marked when taken out, not when queued, so the queue may hold duplicates;
            // the failed insert drops them. Blocked cells are never marked.
            if ((cells[index] & mask) != 0 || !visited.insert(index).second) {
                continue;
            }
            const int32_t column = index % width;
            const int32_t row = index / width;
            // Neighbours are queued before the cell is answered, otherwise the next call could not
            // continue from here. Cells in the box but outside the disc are walked through without
            // being answered.
            for (const auto& [nextColumn, nextRow] :
                 {std::pair{column - 1, row}, {column, row + 1}, {column + 1, row}, {column, row - 1}}) {
                if (nextColumn >= lowColumn && nextColumn <= highColumn && nextRow >= lowRow && nextRow <= highRow) {
                    queue.push_back(nextRow * width + nextColumn);
                }
            }
            const Vector2 centre = CellCenter(column, row);
            if (SquaredDistance(centre, position) <= reach) {
                out = centre;
                return true;
            }
        }
        return false;
    };
    const bool fresh = queue.empty();
    if (fresh) {
        restart();
    }
    if (walk()) {
        return true;
    }
    // A fresh walk already began at the start cell, so repeating it would find nothing. A resumed
    // one may merely have used up its leftovers and gets one restart.
    if (fresh) {
        return false;
    }
    restart();
    return walk();
}

float Tiling::BlockedRatio(const Vector2& position, float radius) {
    // The layer is not switched back, so later queries read this one until another is selected.
    SelectLayer(-1);
    const Cell cell = CellOf(position);
    if (!IsInGrid(cell.column, cell.row)) {
        return 0.0f;
    }
    const int32_t reach = RingLimit(radius);
    if (reach < 0) {
        return 0.0f;
    }
    const float squaredRadius = radius * radius;
    int32_t inDisc = 0;
    int32_t blocked = 0;
    const int32_t lowRow = std::max(0, cell.row - reach);
    const int32_t highRow = std::min(height - 1, cell.row + reach);
    const int32_t lowColumn = std::max(0, cell.column - reach);
    const int32_t highColumn = std::min(width - 1, cell.column + reach);
    for (int32_t row = lowRow; row <= highRow; ++row) {
        for (int32_t column = lowColumn; column <= highColumn; ++column) {
            if (SquaredDistance(CellCenter(column, row), position) < squaredRadius) {
                ++inDisc;
                // Compares the whole byte without a mask: 0x18 counts as blocked, 0x0e does not.
                blocked += cells[row * width + column] > kUnitBits ? 1 : 0;
            }
        }
    }
    return inDisc == 0 ? 0.0f : static_cast<float>(blocked) / static_cast<float>(inDisc);
}

int32_t Tiling::CheckCellForUnit(const UnitFootprint& unit, const Vector2& position) {
    // Must precede the byte read, or the unit's own footprint could block it; the object lives
    // until the function returns.
    const FootprintLift lift(*this, unit);
    const Cell cell = CellOf(position);
    const Cell own = CellOf(unit.position);
    if (cell.column == own.column && cell.row == own.row) {
        return 0;
    }
    const uint8_t byte = CellByteOrBorder(cell.column, cell.row);
    if ((byte & unit.walkMask) == 0) {
        return 0;
    }
    // Looks at the low four bits whether or not the mask holds them: under mask 0x10, byte 0x12
    // answers 2 and 0x10 answers 1. Outside the grid the byte is 0x80, which answers 1 if the mask
    // includes that bit.
    return (byte & kUnitBits) != 0 ? 2 : 1;
}

}  // namespace zubo::game
