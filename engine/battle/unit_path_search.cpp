/*
 * Turns a unit's goal into way points on the grid. FindPathForUnit lifts the unit's footprint,
 * frees a stuck walker and calls GridPathSearch, which passes pursuing and following units on to
 * FindPathToShape. For the others it may replace an unreachable goal, accept a straight line or
 * aim at the first point of a region corridor before the cells are searched. These results go into
 * the unit's own path and are smoothed there. PlanPath takes similar steps on a local path and
 * only appends coordinates to its output.
 */
#include "engine/battle/unit_path_search.h"

#include <cmath>
#include <optional>

#include "engine/battle/battle_field.h"
#include "engine/battle/footprint_lift.h"
#include "engine/battle/grid_search.h"
#include "engine/battle/path_smoothing.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr float kCorridorLength = 20000.0f;
constexpr float kPlanNearSquared = 0.0001f;  // 0.01 apart
constexpr float kStuckSearchCells = 16.0f;
constexpr int32_t kDetourFactor = 3;
// Applied to a search mask, this leaves only the upper four bits, so the detour search ignores
// what the lower ones mark.
constexpr uint8_t kStaticObstacleBits = 0xf0;

bool InsideMapBounds(const Tiling& grid, const Vector2& point) {
    const Vector2 low = grid.MinimumCorner();
    const Vector2 high = grid.MaximumCorner();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

// Cells outside the layer read as border; the byte after the last cell is the layer's first
// obstacle counter, as peers read it.
bool SearchCellFree(const Tiling& grid, int32_t index, uint8_t mask) {
    const SearchGridView view = grid.SearchView();
    const int64_t cells = static_cast<int64_t>(view.width) * view.height;
    const uint8_t flags = index >= 0 && index <= cells ? view.cells[index] : kCellBorder;
    return (flags & mask) == 0;
}

float PlanDistance(const Vector2& a, const Vector2& b) { return std::sqrt((b - a).LengthSquared()); }

// A unit standing on blocked cells (priority 0 after a block: its own cell; others: its cell
// and its four neighbours) is moved to the nearest free point first.
void FreeStuckUnit(Unit& unit, Tiling& grid, std::optional<FootprintLift>& lift) {
    const int32_t width = grid.Width();
    const int32_t c = grid.CellOf(unit.Position()).index;
    const int64_t cells = static_cast<int64_t>(width) * grid.Height();
    // The cells above and below must have usable indices. On a 10 by 10 grid only cells 10 to 90
    // go on; for others nothing is moved.
    if (!(c - width >= 0 && static_cast<int64_t>(c) + width <= cells)) {
        return;
    }
    const uint8_t mask = unit.SearchMask();
    bool stuck = !SearchCellFree(grid, c, mask);
    if (stuck && !(unit.Priority() == 0 && unit.BlockedCounter() > 0)) {
        // One free neighbour is enough to leave the unit where it is, since the search can start
        // through it.
        for (const int32_t neighbour : {c - width, c + width, c - 1, c + 1}) {
            stuck = stuck && !SearchCellFree(grid, neighbour, mask);
        }
    }
    if (!stuck) {
        return;
    }
    Vector2 free{0.0f, 0.0f};
    if (!grid.FindNearestWalkable(unit.Position(), grid.CellSize() * kStuckSearchCells, mask, free, true)) {
        return;
    }
    // The lift must end before the move and be made anew from the new footprint; one held across
    // the move would belong to the old cells.
    lift.reset();
    unit.TryMoveTo(free);
    // Counted even if the move was refused. For a priority 0 unit this also turns on the detour
    // test in GridPathSearch.
    unit.CountBlock();
    lift.emplace(grid, unit.Footprint());
}

// Runs a search of the unit's level; the crowded retry falls back to the first context.
uint32_t SearchForUnit(Unit& unit, Tiling& grid, int32_t s, int32_t t, uint8_t mask, UnitPath& path) {
    return SearchGrid(grid.SearchView(), s, t, mask, grid.SearchContextFor(SearchLevel(unit)), path);
}

// The detour test: a route past standing units dearer than three times the route through them
// gives way to that one.
void TryDetour(const Tiling& grid, int32_t s, int32_t t, uint8_t mask, SearchContext& context, UnitPath& path) {
    // The second search fills its own path, so the first route stays intact unless it loses.
    // Against a detour cost of 100, a route of 300 is kept and one of 301 is replaced.
    UnitPath detour;
    const uint32_t around = SearchGrid(grid.SearchView(), s, t, mask & kStaticObstacleBits, context, detour);
    if ((around & kPathFound) != 0 && path.cost > kDetourFactor * detour.cost) {
        path = detour;
    }
}

// Callers treat Failed differently: GridPathSearch makes it a path to the unit's own position,
// PlanPath reports no plan.
enum class Substitution : uint8_t { Kept, Replaced, Failed };

// Goal substitution for a goal on a blocked cell or, for a walker, in another coarse region; it
// fails when no substitute is found or it lies on the start.
Substitution SubstituteGoal(const Tiling& grid, const Unit& unit, const Vector2& start, Vector2& goal, int32_t s,
                            int32_t& t, uint8_t mask) {
    const bool flying = (unit.FlagWord() & kUnitFlying) != 0;
    // Flying units skip the region test and need only a free goal cell.
    if (SearchCellFree(grid, t, mask) && (flying || !grid.IsOtherCoarseRegion(s, t))) {
        return Substitution::Kept;
    }
    Vector2 substitute{0.0f, 0.0f};
    if (!grid.NearestReachablePoint(start, goal, mask, substitute) ||
        (substitute - start).LengthSquared() < kPlanNearSquared) {
        return Substitution::Failed;
    }
    goal = substitute;
    // Goal and cell are both handed back and must change together, or the search would run to the
    // old cell.
    t = grid.CellOf(goal).index;
    return Substitution::Replaced;
}

void FinishPlan(UnitPath& path, const Tiling& grid, const Vector2& start, const Vector2& target, uint8_t mask,
                uint32_t result, int32_t wayPoints) {
    path.length = PlanDistance(start, target);
    // A partial route ends short of the target, so its goal becomes the centre of the last cell
    // reached. This needs at least one cell in the path.
    const bool partial = (result & kPathPartial) != 0;
    path.goal = partial ? grid.CellCenterOfIndex(path.cells[static_cast<size_t>(path.cellCount - 1)]) : target;
    SmoothPath(path, grid, start, mask, wayPoints);
}

}  // namespace

// The raised flag puts a unit on level 1 whatever its priority.
int32_t SearchLevel(const Unit& unit) {
    return (unit.FlagWord() & kUnitRaisedPathingPriority) != 0 ? 1 : unit.Priority();
}

uint32_t FindPathForUnit(Unit& unit, int32_t wayPoints) {
    Tiling& grid = *unit.Field().Grid();
    // Optional, so that FreeStuckUnit can end the lift and start another; it then lasts until the
    // search has returned.
    std::optional<FootprintLift> lift(std::in_place, grid, unit.Footprint());
    if ((unit.FlagWord() & kUnitFlying) == 0) {
        FreeStuckUnit(unit, grid, lift);
    }
    return GridPathSearch(unit, wayPoints);
}

uint32_t GridPathSearch(Unit& unit, int32_t wayPoints) {
    if (unit.State() == kStatePursuing || unit.State() == kStateFollowing) {
        return FindPathToShape(unit);
    }
    Tiling& grid = *unit.Field().Grid();
    const Vector2 start = unit.Position();
    Vector2 target = unit.TargetPoint();
    if (!InsideMapBounds(grid, target)) {
        // The path stays untouched, so Replan finds it empty and ends the move with kResultNoPath.
        return kPathNone;
    }
    const uint8_t mask = unit.SearchMask();
    const int32_t s = grid.CellOf(start).index;
    int32_t t = grid.CellOf(target).index;
    UnitPath& path = unit.Path();
    const Substitution substitution = SubstituteGoal(grid, unit, start, target, s, t, mask);
    if (substitution == Substitution::Failed) {
        // The start serves as the only way point: Replan sees a path that is not empty and the
        // unit stays put instead of ending its move.
        path.Push(start);
        return kPathFound;
    }
    if (substitution == Substitution::Replaced) {
        // TargetPoint prefers a target unit to the goal, so the target must go or the substitute
        // would be ignored.
        unit.ClearTargetUnit();
        unit.SetGoal(target);
    }
    if (s == t || grid.LineWalkable(start, target, mask)) {
        path.Push(target);
        return kPathFound;
    }
    // On very long walks only the leg to the first corridor point is searched. The length and goal
    // still describe the whole way, and the corridor is kept in path.points.
    if (unit.Priority() == 0 && grid.RegionPathLength(start, target) > kCorridorLength) {
        std::vector<Vector2> corridor;
        grid.RegionCorridor(start, target, kCorridorLength, corridor);
        if (!corridor.empty()) {
            const uint32_t result = SearchForUnit(unit, grid, s, grid.CellOf(corridor.front()).index, mask, path);
            if ((result & kPathFound) != 0) {
                path.length = PlanDistance(start, target);
                path.goal = target;
                SmoothPath(path, grid, start, mask, -1);
                path.points = std::move(corridor);
            }
            return result;
        }
    }
    uint32_t result = SearchForUnit(unit, grid, s, t, mask, path);
    // A partial route that ends on the start cell makes no progress. The flag is then raised and
    // the search repeated with the context of level 1; later searches start there for as long as
    // the flag stays set.
    if (SearchLevel(unit) >= 2 && (result & kPathPartial) != 0 && path.cellCount > 0 &&
        path.cells[static_cast<size_t>(path.cellCount - 1)] == s) {
        unit.SetFlagBit(kUnitRaisedPathingPriority, true);
        result = SearchGrid(grid.SearchView(), s, t, mask, grid.SearchContextFor(1), path);
    }
    if (unit.Priority() == 0 && unit.BlockedCounter() >= 1 && (result & kPathFound) != 0) {
        TryDetour(grid, s, t, mask, grid.SearchContextFor(1), path);
    }
    if ((result & kPathFound) == 0) {
        return result;
    }
    FinishPlan(path, grid, start, target, mask, result, wayPoints);
    return result;
}

// Searches until a cell satisfies the unit's arrival shape, so the route can end at the edge of
// the range. Unlike the point search it substitutes no goal: an unreachable target cell gives
// kPathNone.
uint32_t FindPathToShape(Unit& unit) {
    BattleField& field = unit.Field();
    Tiling& grid = *field.Grid();
    const Vector2 start = unit.Position();
    const Vector2 target = unit.TargetPoint();
    const int32_t s = grid.CellOf(start).index;
    const int32_t t = grid.CellOf(target).index;
    if (!InsideMapBounds(grid, target) || grid.IsNotReachableCell(s, t)) {
        return kPathNone;
    }
    UnitPath& path = unit.Path();
    if (s == t) {
        path.Push(target);
        return kPathFound;
    }
    const uint8_t mask = unit.SearchMask();
    // The circle may live in the field's scratch slot, so it must be used before another
    // conversion fills that slot.
    const IShapeQuery& shape = unit.ArrivalQuery().ToCircle(field.ScratchCircleSlot());
    const uint32_t result = SearchGridUntil(grid.SearchView(), grid.InnerMinimumCorner(), grid.CellSize(), s, t, mask,
                                            grid.SearchContextFor(SearchLevel(unit)), shape, path);
    if ((result & kPathFound) == 0) {
        return result;
    }
    FinishPlan(path, grid, start, target, mask, result, -1);
    return result;
}

// Plans from any start without changing the unit's path, goal or target. Points are appended to
// out as x and y pairs, and on false nothing has been appended.
bool PlanPath(Unit& unit, const Vector2& start, const Vector2& requested, std::vector<float>& out) {
    Tiling& grid = *unit.Field().Grid();
    if (!InsideMapBounds(grid, requested)) {
        return false;
    }
    Vector2 goal = requested;
    const int32_t s = grid.CellOf(start).index;
    int32_t t = grid.CellOf(goal).index;
    const uint8_t mask = unit.SearchMask();
    if (SubstituteGoal(grid, unit, start, goal, s, t, mask) == Substitution::Failed) {
        return false;
    }
    if (s == t || grid.LineWalkable(start, goal, mask)) {
        out.push_back(goal.x);
        out.push_back(goal.y);
        return true;
    }
    int32_t searchGoal = t;
    // For a very long way the plan covers only the leg to the first corridor point, so the output
    // may end well before the goal.
    if (unit.Priority() == 0 && grid.RegionPathLength(start, goal) > kCorridorLength) {
        std::vector<Vector2> corridor;
        grid.RegionCorridor(start, goal, kCorridorLength, corridor);
        if (!corridor.empty()) {
            searchGoal = grid.CellOf(corridor.front()).index;
        }
    }
    UnitPath path;
    const uint32_t result = SearchGrid(grid.SearchView(), s, searchGoal, mask, grid.SearchContextFor(1), path);
    if (unit.Priority() == 0 && unit.BlockedCounter() >= 1) {
        if ((result & kPathFound) == 0) {
            return false;
        }
        TryDetour(grid, s, searchGoal, mask, grid.SearchContextFor(1), path);
    }
    if ((result & kPathFound) == 0) {
        return false;
    }
    path.length = PlanDistance(start, goal);
    path.goal = goal;
    SmoothPath(path, grid, start, mask, UnitPath::kSlots);
    // A partial route leaves out its last way point: 6 points give 5 pairs, or 10 numbers. An
    // empty path gives -1, and the loop does not run.
    const int32_t count = path.Count() - ((result & kPathPartial) != 0 ? 1 : 0);
    for (int32_t index = 0; index < count; ++index) {
        out.push_back(path.At(index).x);
        out.push_back(path.At(index).y);
    }
    return true;
}

}  // namespace zubo::game
