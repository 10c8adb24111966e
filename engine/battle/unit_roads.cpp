// Road movement along the battlefield's road network, and the route reports.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/main_road_holder.h"
#include "engine/battle/path_smoothing.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/road_planner.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path_search.h"

namespace zubo::game {
namespace {

constexpr float kPlainViewDistance = 1000.0f;
constexpr float kRayBackOff = 2.0f;
constexpr float kRayReserve = 12.0f;
constexpr uint8_t kRoadLineMask = 0xf0;
constexpr int32_t kGoalEndLook = 3;
constexpr int32_t kUnitEndSkips = 2;

// The PREDICT carrot's look-ahead for a unit d away from it.
float LookAhead(float d) {
    // Near the carrot the lead is the full 29.28, and it shrinks with distance so that the unit
    // can catch up. At d = 16.47 it is 29.28 - 12.81 * 1.1071428, about 15.1; at d = 29.28 it
    // comes to 0.915 and joins the flat band without a jump. Beyond 36.6 the lead is zero.
    if (d < 3.66f) {
        return 29.28f;
    }
    if (d <= 29.28f) {
        return 29.28f - (d - 3.66f) * 1.1071428f;
    }
    return d <= 36.6f ? 0.915f : 0.0f;
}

// The id must name a way point of the network, because the lookup result is dereferenced directly;
// PlanRoad drops -1 before it calls this.
Vector2 WayPointPosition(const MainRoadHolder& roads, int32_t id) {
    const MainRoadHolder::WayPoint* point = roads.FindWayPoint(id);
    return {point->x, point->y};
}

}  // namespace

void Unit::MainRoadTo(const Vector2& target, int32_t pathType, int32_t optimisation, bool fallback) {
    if (!battlefield.RoadLoaded()) {
        MoveTo(target);
        return;
    }
    PlanRoad(battlefield.Grid()->ClampToInner(position, target), pathType, optimisation);
    if (roadPath->Empty()) {
        BattleLog(kBattleLogRejected, "mroad_stack_ is empty");
        return;
    }
    // PlanRoad pushes the target last, so a single entry means that no way point was kept and a
    // direct walk does as well.
    if (roadPath->Count() == 1 && fallback) {
        roadPath->Reset();
        MoveTo(target);
        return;
    }
    const Vector2 first = roadPath->Front();
    // The carrot starts at the first road point with its whole segment counted as covered. The
    // next AdvanceAlongRoad therefore finds nothing left on this segment, pops the point and
    // spends its distance on the following one.
    segmentStart = position;
    roadPoint = first;
    roadActive = true;
    roadCovered = (first - position).Length();
    if (!TeleportFarMove(first)) {
        StartWalk(first);
    }
}

void Unit::PlanRoad(const Vector2& target, int32_t pathType, int32_t optimisation) {
    roadPath->Reset();
    const MainRoadHolder& roads = battlefield.Roads();
    const Tiling& grid = *battlefield.Grid();
    const std::vector<int32_t> nearUnit = NearbyWayPoints(roads, grid, position);
    const std::vector<int32_t> nearGoal = NearbyWayPoints(roads, grid, target);
    int32_t entry = -1;
    int32_t exit = -1;
    if (roadPathFindingType == kRoadFindingMainRoad) {
        const auto closest = [&](const std::vector<int32_t>& ids, const Vector2& to) {
            int32_t best = -1;
            float bestSquared = 0.0f;
            for (const int32_t id : ids) {
                if (id == -1) {
                    continue;
                }
                const float squared = (WayPointPosition(roads, id) - to).LengthSquared();
                if (best == -1 || squared < bestSquared) {
                    best = id;
                    bestSquared = squared;
                }
            }
            return best;
        };
        entry = closest(nearUnit, position);
        exit = closest(nearGoal, target);
    } else {
        // Entry and exit are weighed together here: walking 10 to a, 50 by road and 20 from b
        // costs 80. An unreachable pair stays at FLT_MAX; the first valid pair is taken even at
        // that cost, and a finite one then replaces it.
        float cheapest = 0.0f;
        bool any = false;
        for (const int32_t a : nearUnit) {
            for (const int32_t b : nearGoal) {
                if (a == -1 || b == -1) {
                    continue;
                }
                const float road = roads.Distance(roads.IndexOf(a), roads.IndexOf(b));
                const float cost = road == FLT_MAX ? FLT_MAX
                                                   : (WayPointPosition(roads, a) - position).Length() + road +
                                                         (target - WayPointPosition(roads, b)).Length();
                if (!any || cost < cheapest) {
                    any = true;
                    cheapest = cost;
                    entry = a;
                    exit = b;
                }
            }
        }
        // A nearby goal in plain view needs no road. With d = 100 the ray is given 112, and a hit
        // more than 100 away means nothing stands before the goal, so both ends go back to -1.
        const float d = (target - position).Length();
        if (d < kPlainViewDistance) {
            const Vector2 hit =
                grid.RayCast(position, TravelAngle(target - position), kRoadLineMask, kRayBackOff, d + kRayReserve);
            if ((hit - position).Length() > d) {
                entry = -1;
                exit = -1;
            }
        }
    }
    const std::vector<int32_t> route = RoadRoute(roads, entry, exit);
    const int32_t count = static_cast<int32_t>(route.size());
    int32_t first = 0;
    int32_t last = count - 1;
    // The route is stored goal end first: raising first drops points near the goal, lowering last
    // drops points near the unit, each as long as a straight line stays walkable. With six entries
    // and clear lines throughout, first becomes 2 and last 3, so only entries 3 and 2 are walked
    // before the target.
    if (roadPathFindingType == kRoadFindingMainRoad) {
        for (int32_t i = 1; i < std::min(count, kGoalEndLook); ++i) {
            if (!grid.LineWalkable(WayPointPosition(roads, route[static_cast<size_t>(i)]), target, kRoadLineMask)) {
                break;
            }
            first = i;
        }
        for (int32_t i = last - 1, skips = 0; i >= first && skips < kUnitEndSkips; --i, ++skips) {
            if (!grid.LineWalkable(WayPointPosition(roads, route[static_cast<size_t>(i)]), position, kRoadLineMask)) {
                break;
            }
            last = i;
        }
    }
    std::vector<Vector2> points;
    for (int32_t i = last; i >= first; --i) {
        const MainRoadHolder::WayPoint& wayPoint = *roads.FindWayPoint(route[static_cast<size_t>(i)]);
        points.push_back(pathType == kRoadPathRandom ? ScatteredPoint(wayPoint) : Vector2{wayPoint.x, wayPoint.y});
    }
    points.push_back(target);
    std::vector<Vector2> cut;
    const std::vector<Vector2>& chosen =
        optimisation == kRoadOptimiseCut && CutCorners(grid, points, cut) ? cut : points;
    for (const Vector2& point : chosen) {
        roadPath->Push(point);
    }
}

// Moves the carrot, not the unit, and returns the distance used, which falls short of the request
// only when the road runs out. On a segment of 10 with 4 covered, a request of 8 uses 6, pops the
// point and puts the carrot 2 into the next segment.
float Unit::AdvanceAlongRoad(float distance) {
    float remaining = distance;
    while (remaining > 0.0f && !roadPath->Empty()) {
        const Vector2 next = roadPath->Front();
        Vector2 along = next - segmentStart;
        const float length = Normalize(along);
        roadCovered = std::fmin(roadCovered, length);
        roadPoint = segmentStart + along * roadCovered;
        const float left = length - roadCovered;
        if (remaining <= left) {
            roadCovered += remaining;
            roadPoint = segmentStart + along * roadCovered;
            remaining = 0.0f;
            break;
        }
        remaining -= left;
        segmentStart = next;
        roadPoint = next;
        roadCovered = 0.0f;
        roadPath->Pop();
    }
    return distance - remaining;
}

void Unit::UpdateRoadPredict() {
    const float d = (roadPoint - position).Length();
    float advanced = AdvanceAlongRoad(LookAhead(d));
    // The squared test means closer than two frames of travel: at speed 3, a carrot within 6 is
    // pushed up to 12 further so that the unit does not catch it.
    if ((roadPoint - position).LengthSquared() < 4.0f * speed * speed) {
        advanced += AdvanceAlongRoad(4.0f * speed);
    }
    bool ended = false;
    if (roadPath->Empty()) {
        if ((roadPoint - position).LengthSquared() < 1.0f) {
            FinishMove(kResultArrived, false);
            return;
        }
        // A carrot that can no longer advance stands at the road's end; the heading blend below is
        // then skipped and the unit aims straight at it.
        ended = std::fabs(advanced) < 0.01f;
    }
    const Vector2 before = velocity;
    BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, roadPoint), 1.0f, kStateMoving);
    if (!Replan()) {
        return;
    }
    if (!ended) {
        // Takes over a fifth of the new velocity each frame to smooth the turn. At speed 5, going
        // from (5, 0) toward (0, 5) gives (4, 1), rescaled to about (4.85, 1.21).
        Vector2 heading = before + (velocity - before) * 0.2f;
        Normalize(heading);
        velocity = heading * speed;
    }
    Turn();
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        FinishMove(Arrived() ? kResultArrived : kResultBlocked, false);
        return;
    }
    float distance = 0.0f;
    if (StepWhileFar(distance)) {
        return;
    }
    if (TryMoveTo(stepTarget) && Arrived()) {
        FinishMove(kResultArrived, false);
    } else {
        AdvanceWaypoint(false, false);
    }
}

void Unit::AppendWalk(std::vector<Vector2>& out) {
    const int32_t read = path->ReadIndex();
    const int32_t write = path->WriteIndex();
    // A ring that wrapped reports only up to the end of its storage, as peers do.
    const int32_t end = write >= read ? write : UnitPath::kSlots;
    for (int32_t index = read; index < end; ++index) {
        out.push_back(path->Slot(index));
    }
    // Leaves out the first and last entries; writing the bound as index + 1 keeps an empty list
    // from wrapping the unsigned size.
    for (size_t index = 1; index + 1 < path->points.size(); ++index) {
        out.push_back(path->points[index]);
    }
}

bool Unit::GetRemainingPath(std::vector<Vector2>& out) {
    out.clear();
    if (state < kStateMoving || priority > 1) {
        return false;
    }
    if (path->cellCursor < path->cellCount - 1) {
        SmoothPath(*path, *battlefield.Grid(), position, SearchMask(), UnitPath::kSlots);
    }
    if (path->Empty()) {
        out.push_back(goal);
        return true;
    }
    AppendWalk(out);
    out.push_back(goal);
    return true;
}

bool Unit::GetWayPoints(std::vector<Vector2>& walk, std::vector<Vector2>& road, std::vector<Vector2>& lastLeg) {
    walk.clear();
    road.clear();
    lastLeg.clear();
    if (state < kStateMoving || priority >= 2) {
        return false;
    }
    // Not a pure query: in these states the unit's stored path is thrown away and planned anew.
    if (state == kStateMoving || state == kStatePursuing || state == kStateFollowing) {
        path->Reset();
        FindPathForUnit(*this, UnitPath::kSlots);
    }
    if (path->cellCursor < path->cellCount - 1) {
        SmoothPath(*path, *battlefield.Grid(), position, SearchMask(), UnitPath::kSlots);
    }
    if (path->Empty() && roadPath->Empty()) {
        walk.push_back(TargetPoint());
        return true;
    }
    AppendWalk(walk);
    if (roadPath->Empty()) {
        return true;
    }
    for (int32_t index = 0; index + 1 < roadPath->Count(); ++index) {
        road.push_back(roadPath->At(index));
    }
    // The final road point is kept out of road and reached through lastLeg instead. With one road
    // point left, the leg starts where the walk ends, or at the point itself when there is no
    // walk. A failed plan leaves lastLeg empty, yet the answer is still true.
    const Vector2 b = roadPath->At(roadPath->Count() - 1);
    const Vector2 a = roadPath->Count() >= 2 ? roadPath->At(roadPath->Count() - 2) : walk.empty() ? b : walk.back();
    std::vector<float> floats;
    if (PlanPath(*this, a, b, floats)) {
        for (size_t index = 0; index + 1 < floats.size(); index += 2) {
            lastLeg.push_back({floats[index], floats[index + 1]});
        }
    }
    return true;
}

}  // namespace zubo::game
