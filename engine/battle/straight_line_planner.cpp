/*
 * Answers a path request on the spot by testing the straight segment to the target and, on
 * success, writing the target, length and goal into the unit's own path.
 */
#include "engine/battle/straight_line_planner.h"

#include <cmath>

#include "engine/battle/footprint_lift.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"

namespace zubo::game {

void StraightLinePlanner::AddRequest(Unit& unit) { unit.Replan(); }

uint32_t StraightLinePlanner::FindPathForUnit(Unit& unit, int32_t) {
    const FootprintLift lift(grid, unit.Footprint());
    const Vector2 start = unit.Position();
    const Vector2 target = unit.TargetPoint();
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    // Negated so that a NaN coordinate also ends in no path; points exactly on the limits pass.
    if (!(target.x >= low.x && target.x <= high.x && target.y >= low.y && target.y <= high.y)) {
        return kPathNone;
    }
    const Tiling::Cell s = grid.CellOf(start);
    const Tiling::Cell t = grid.CellOf(target);
    const bool sameCell = s.column == t.column && s.row == t.row;
    // Within one cell the line test is skipped, so such a move succeeds whatever that cell holds.
    if (!sameCell && !grid.LineWalkable(start, target, unit.SearchMask())) {
        return kPathNone;
    }
    UnitPath& path = unit.Path();
    path.Push(target);
    const Vector2 d = target - start;
    path.length = std::sqrt(d.x * d.x + d.y * d.y);
    path.goal = target;
    return kPathFound;
}

}  // namespace zubo::game
