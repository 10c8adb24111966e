// The unit's command starts and the operations every state shares.
#include <algorithm>
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/footprint_lift.h"
#include "engine/battle/grid_search.h"
#include "engine/battle/path_finder.h"
#include "engine/battle/path_smoothing.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/portable_trig.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path_search.h"

namespace zubo::game {
namespace {

constexpr float kNearSquared = 0.0001f;  // 0.01 apart
constexpr float kTurnEpsilon = 0.000001f;
constexpr float kLongPath = 2000.0f;
// BeginCommand clears these bits at the start of every command.
constexpr uint32_t kTopFourBits = 0xf0000000;
// These bits survive a command start and are cleared by FinishMove when the unit stops.
constexpr uint32_t kPathingBits = 0x0f000000;
// Beyond this many half turns repeated subtraction of pi no longer ends quickly.
constexpr float kLoopedTurnLimit = 1.0e6f * kPi;

Vector2 Direction(float angle) {
    return {static_cast<float>(PortableCos(static_cast<double>(angle))),
            static_cast<float>(PortableSin(static_cast<double>(angle)))};
}

// Depends on the numeric order of the states: any state numbered up to kStateSpining counts as
// standing.
bool IsStationary(int32_t state) { return state <= kStateSpining; }

}  // namespace

// When the unit changes between standing and moving, its footprint is taken off under the old
// state and put back under the new one. Footprint() is asked again each time, so the state must
// change between the two calls or the grid's removal and addition would not match their states.
void Unit::SetState(int32_t next) {
    const bool crosses = IsStationary(state) != IsStationary(next);
    if (crosses) {
        battlefield.Grid()->RemoveUnitFootprint(Footprint());
    }
    resumeState = state;
    state = next;
    if (crosses) {
        battlefield.Grid()->AddUnitFootprint(Footprint());
    }
}

void Unit::ReplaceArrival(std::unique_ptr<IShapeQuery> query) { arrival = std::move(query); }

// Needs a query, which BeginCommand installs for every command.
bool Unit::Arrived() const { return arrival->Contains(position); }

// Common start of all commands: it ends a temporary lift, installs target, goal and arrival query,
// and resets motion, block count, path and slowdown. Callers must therefore set their own offset,
// turn rate, lift or subMode after this call, or it is wiped.
void Unit::BeginCommand(Unit* targetUnit, const Vector2& goalPoint, float range, int32_t next) {
    if ((flags & kUnitLiftedForMove) != 0) {
        SetFlying(false);
    }
    stepTarget = position;
    target = targetUnit;
    commandRange = range;
    goal = goalPoint;
    if (target != nullptr) {
        // The range is measured between the rims of the two units: radii 20 and 16 with range 4
        // give a reach of 40 and a squared limit of 1600.
        const float reach = target->radius + radius + range;
        ReplaceArrival(std::make_unique<MovingCircleQuery>(*target, reach * reach));
    } else {
        ReplaceArrival(std::make_unique<CircleQuery>(goal, range, range * range));
    }
    velocity = {0.0f, 0.0f};
    turnRate = 0.0f;
    SetState(next);
    // SetState has just stored the previous command's state here; overwriting it keeps the unit
    // from resuming a command that has been replaced.
    resumeState = next;
    if (next == kStateSpiral) {
        SendFrameSync(true);
    }
    subMode = 0;
    offset = {0.0f, 0.0f};
    flags &= ~kTopFourBits;
    blockedCounter = 0;
    blockedTime = 0;
    frameCounter = 0;
    path->Reset();
    slowDown = false;
}

// Ends the current move, or goes on to the next road point if this one was reached. A road point
// that is already reached makes StartWalk call back here, so such points are used up one after
// another until one lies farther off or the road is empty.
void Unit::FinishMove(int32_t result, bool quiet) {
    if (result == kResultArrived && roadActive && !roadPath->Empty() && state != kStateStop) {
        const Vector2 next = roadPath->Front();
        roadPath->Pop();
        StartWalk(next);
        return;
    }
    // The record keeps the outcome for the scripts' checks, also of a move that never started.
    if (command.result == kResultInProgress) {
        // Only the first outcome is kept; later calls do not overwrite it.
        command.result = result;
    }
    if (state == kStateStop) {
        return;
    }
    roadActive = false;
    path->Reset();
    // Must be checked before BeginCommand, which replaces the state.
    if (state == kStateSpiral) {
        SendFrameSync(false);
    }
    // Stopping is itself a command whose goal is the unit's own position. It also drops the target
    // and the query tied to it.
    BeginCommand(nullptr, position, 1.0f, kStateStop);
    flags &= ~kPathingBits;
    lastResult = result;
    if (!quiet) {
        ReportMovementChange();
    }
}

// Sets velocity and turning towards a point. With turn false the unit keeps its facing and moves
// sideways or backwards if need be, as fleeing and translating do.
void Unit::SteerTo(const Vector2& point, bool turn) {
    stepTarget = point;
    const Vector2 d = point - position;
    // Within 0.01 the direction to the point means nothing, so the unit stands still and faces the
    // goal, or keeps its facing if the goal is just as near.
    if (d.LengthSquared() < kNearSquared) {
        const Vector2 toGoal = goal - position;
        desiredOrientation = toGoal.LengthSquared() >= kNearSquared ? VectorAngle(toGoal) : orientation;
        velocity = {0.0f, 0.0f};
        secondaryVelocity = {0.0f, 0.0f};
    } else {
        desiredOrientation = VectorAngle(d);
        Vector2 unit = d;
        Normalize(unit);
        velocity = unit * speed;
        secondaryVelocity = unit * secondarySpeed;
    }
    if (!turn || steeringSpeed == 0.0f) {
        desiredOrientation = orientation;
        turnRate = 0.0f;
    } else if (std::fabs(desiredOrientation - orientation) > kTurnEpsilon) {
        turnRate = SignedTurnRate(orientation, desiredOrientation, steeringSpeed);
    } else {
        orientation = desiredOrientation;
        turnRate = 0.0f;
    }
    // A unit too far off its heading turns first in kStateSteering, and SetState keeps the
    // interrupted state in resumeState. After a block the tolerance is tripled, from 0.3 to 0.9
    // for example, so the unit gets away sooner.
    const float threshold = blockedCounter > 0 ? std::fabs(3.0f * walkableAngle) : walkableAngle;
    if (AngleBetween(orientation, desiredOrientation) >= threshold) {
        SetState(kStateSteering);
    }
    ReportMovementChange();
}

// After a block the turn is three times as fast but at most half a turn per frame: 0.5 becomes
// 1.5, while 1.2 would give 3.6 and is held at pi.
float Unit::EffectiveTurnRate() const { return blockedCounter > 0 ? std::clamp(3.0f * turnRate, -kPi, kPi) : turnRate; }

void Unit::Turn() {
    if (turnRate == 0.0f) {
        return;
    }
    const float rate = EffectiveTurnRate();
    // A step that would reach or pass the wanted angle lands on it exactly. With 0.2 left and a
    // rate of 0.3, adding the rate would swing past the angle.
    if (std::fabs(rate) < AngleBetween(orientation, desiredOrientation)) {
        orientation = WrapAngle(orientation + rate);
    } else {
        orientation = desiredOrientation;
        turnRate = 0.0f;
    }
}

// Moves on to the next way point. With reset the whole path is dropped first; an empty path is
// then searched at once if replanNow is set and queued with the path finder otherwise.
void Unit::AdvanceWaypoint(bool reset, bool replanNow) {
    const float length = path->length;
    // The length is the straight distance at planning time. A priority 0 walker drops a long path
    // once it is within about 0.63 of it, so a plan of 3000 is renewed below roughly 1897 from the
    // goal. Reset sets the length to 0, which stops this from repeating until a new plan.
    if (reset || (priority == 0 && state == kStateMoving && length >= kLongPath &&
                  (position - goal).LengthSquared() < 0.4f * length * length)) {
        path->Reset();
    }
    if (path->IsWayPointReached(position)) {
        path->Pop();
        // The unit's own cells are lifted so that they do not obstruct the smoothing from its
        // position.
        const FootprintLift lift(*battlefield.Grid(), Footprint());
        SmoothPath(*path, *battlefield.Grid(), position, SearchMask(), -1);
    } else {
        path->Pop();
    }
    if (replanNow && path->Empty()) {
        Replan();
    } else if (!path->Empty()) {
        SteerTo(path->Front(), true);
    } else {
        battlefield.Paths().AddRequest(*this);
    }
}

// Returns false only when the search left no way point and the move was ended. States that do not
// follow paths return true without a search.
bool Unit::Replan() {
    if (state != kStateMoving && state != kStatePursuing && state != kStateFollowing) {
        return true;
    }
    const uint32_t result = FindPathForUnit(*this, -1);
    // The path decides, not the result code, because the move can go on only with a point to steer
    // to. The code merely selects the reported outcome.
    if (path->Empty()) {
        FinishMove(result == kPathNone ? kResultNoPath : kResultBlocked, false);
        return false;
    }
    SteerTo(path->Front(), true);
    return true;
}

// The state being interrupted stays in resumeState, through SetState.
void Unit::Wait(int32_t frames, int32_t next) {
    frameCounter = frames;
    SetState(next);
    ReportMovementChange();
}

void Unit::LiftForMove() {
    // A unit that flies already keeps flying when the move ends.
    if ((flags & kUnitFlying) == 0) {
        SetFlying(true);
        flags |= kUnitLiftedForMove;
    }
}

// The offset turns with the target, so a follower keeps its place relative to the target's facing.
Vector2 Unit::TargetPoint() const {
    return target != nullptr ? target->position + RotateVector(offset, target->orientation) : goal;
}

// Ending the move replaces both the target pointer and the arrival query, so neither goes on
// referring to the removed unit.
void Unit::OnTargetRemoved() { FinishMove(kResultNoPath, false); }

void Unit::MoveTo(const Vector2& point) {
    if (TeleportFarMove(point)) {
        return;
    }
    StartWalk(point);
}

void Unit::StartWalk(const Vector2& point) {
    BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, point), 1.0f, kStateMoving);
    // Arrival is tested before speed, so a unit that cannot move but already stands on the goal
    // reports arrival and not a block.
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    } else if (speed <= 0.0f) {
        FinishMove(kResultBlocked, false);
    } else {
        AdvanceWaypoint(true, false);
    }
}

void Unit::SetTarget(Unit& targetUnit, float range) {
    BeginCommand(&targetUnit, targetUnit.position, range, kStatePursuing);
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    } else if (speed <= 0.0f) {
        FinishMove(kResultBlocked, false);
    } else {
        AdvanceWaypoint(true, false);
    }
}

// Unlike StartWalk it does not clamp the point, and the pursuing state makes the search stop at
// the edge of the range instead of at the point's cell.
void Unit::PursuePoint(const Vector2& point, float range) {
    BeginCommand(nullptr, point, range, kStatePursuing);
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    } else if (speed <= 0.0f) {
        FinishMove(kResultBlocked, false);
    } else {
        AdvanceWaypoint(true, false);
    }
}

void Unit::SetTargetObject(Unit& targetUnit, float range, float nearDistance, float farDistance, float minimumSpeed) {
    // Must come first, because BeginCommand clears slowDown.
    SetTarget(targetUnit, range);
    // Turns a speed per second into one per frame: 60 at 20 frames per second becomes 3.
    const float minimum = std::min(minimumSpeed, static_cast<float>(kUnitSpeedLimit)) / FrameRate();
    slowNear = nearDistance;
    slowFar = farDistance;
    slowMinimumSpeed = minimum;
    // SetTarget may have ended the move already, so the state is tested again here.
    slowDown = state == kStatePursuing && speed > minimum && farDistance > nearDistance && nearDistance > 5.0f;
}

void Unit::PathFollowing(Unit& targetUnit, float range) {
    BeginCommand(&targetUnit, targetUnit.position, range, kStateFollowing);
    if (speed <= 0.0f) {
        FinishMove(kResultBlocked, false);
    }
    AdvanceWaypoint(true, false);
}

void Unit::PathFollowingWithOffset(Unit& targetUnit, const Vector2& shift) {
    BeginCommand(&targetUnit, targetUnit.position, std::sqrt(shift.LengthSquared()), kStateFollowing);
    // Set after BeginCommand, which zeroes the offset. The arrival query below then tests the
    // shifted place instead of a circle round the target.
    offset = shift;
    if (speed <= 0.0f) {
        FinishMove(kResultBlocked, false);
    } else {
        // A stopped unit keeps no query on a unit it no longer follows.
        ReplaceArrival(std::make_unique<MovingCircleOffsetQuery>(
            targetUnit, offset, battlefield.GetCommonConfiguration().near_sqr_distance));
    }
    AdvanceWaypoint(true, false);
}

void Unit::FleeTo(float angle, float distance) {
    const Vector2 point = position + Direction(angle) * distance;
    BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, point), 1.0f, kStateFleeing);
    commandRange = distance;
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    } else if (secondarySpeed > 0.0f) {
        SteerTo(point, false);
    } else {
        FinishMove(kResultBlocked, false);
    }
}

void Unit::Translate(const Vector2& point) {
    BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, point), 1.0f, kStateTranslate);
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    } else if (secondarySpeed > 0.0f) {
        // Lifted only once the move is certain to start, so an arrived or immobile unit stays on
        // the ground.
        LiftForMove();
        SteerTo(point, false);
    } else {
        FinishMove(kResultBlocked, false);
    }
}

// The meaning of value depends on the mode: for kSpiralArchimedean it is a speed per second along
// the current heading, otherwise an angle whose size is kept in desiredOrientation as a remainder
// and not as a facing.
void Unit::SpiralMove(const Vector2& centre, float angularSpeed, float value, int32_t mode) {
    BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, centre), 1.0f, kStateSpiral);
    subMode = mode;
    LiftForMove();
    turnRate = WrapAngle(angularSpeed / FrameRate());
    if (mode == kSpiralArchimedean) {
        secondarySpeed = value / FrameRate();
        secondaryVelocity = Direction(desiredOrientation) * secondarySpeed;
    } else {
        desiredOrientation = std::fabs(value);  // the angle left to turn
    }
}

void Unit::Spinning(float spinSpeed) {
    BeginCommand(nullptr, position, 1.0f, kStateSpining);
    float rate = spinSpeed / FrameRate();
    // The negated test also catches a rate that is not a number. Such a rate and an infinite one
    // become 0, and a huge one is reduced by fmod, since the loops below would take too long or
    // never end.
    if (!(std::fabs(rate) < kLoopedTurnLimit)) {
        rate = std::isfinite(rate) ? std::fmod(rate, kPi) : 0.0f;
    }
    // The loops leave a rate strictly between -pi and pi: 7.0 loses pi twice and becomes about
    // 0.717.
    while (rate >= kPi) {
        rate -= kPi;
    }
    while (rate <= -kPi) {
        rate += kPi;
    }
    turnRate = rate;
}

void Unit::Latching(Unit& targetUnit, float range) {
    BeginCommand(&targetUnit, targetUnit.position, range, kStateLatching);
    Vector2 away = position - targetUnit.position;
    Normalize(away);
    // Holds a direction from the target to this unit here, not a velocity scaled by speed.
    secondaryVelocity = away;
    subMode = 0;
    LiftForMove();
}

// Stops the unit on the spot and turns it towards the point. True means that a turn has begun;
// false means there is nothing to turn.
bool Unit::StopMoveReOrientate(const Vector2& point) {
    BeginCommand(nullptr, position, 1.0f, kStateMoving);
    const Vector2 d = point - position;
    if (d.LengthSquared() < kNearSquared) {
        return false;
    }
    desiredOrientation = VectorAngle(d);
    if (std::fabs(desiredOrientation - orientation) <= kTurnEpsilon) {
        orientation = desiredOrientation;
        return false;
    }
    turnRate = SignedTurnRate(orientation, desiredOrientation, steeringSpeed);
    // A steering speed of 0 starts no turn.
    if (turnRate == 0.0f) {
        return false;
    }
    ReportMovementChange();
    return true;
}

Vector2 Unit::MoveStraight(float angle, float frames, bool check) {
    const Vector2 point = position + Direction(angle) * (speed * frames);
    const uint32_t saved = flags;
    // The obstacle flag is forced for this one placement and the saved flags are put back
    // afterwards. The returned position is the only sign of whether the move succeeded.
    flags = check ? flags & ~kUnitNoObstacle : flags | kUnitNoObstacle;
    TryMoveTo(point);
    flags = saved;
    return position;
}

// Tries the full step and, when refused, slides along the obstacle at the free angle nearest to
// the wanted one. It returns the resulting position, which may be unchanged.
Vector2 Unit::MoveOneStep(float angle, float frames) {
    if (TryMoveTo(position + Direction(angle) * (speed * frames))) {
        return position;
    }
    Tiling& grid = *battlefield.Grid();
    const auto probe = [&](float m) {
        // The step shrinks with the deviation: 60 degrees off the wanted angle leaves half of it.
        const float step = speed * static_cast<float>(PortableCos(static_cast<double>(angle - m)));
        return position + Direction(m) * step;
    };
    // Five halvings between the wanted angle and a right angle to one side.
    const auto search = [&](float side, float& found) {
        float near = angle;
        float far = angle + side;
        bool any = false;
        for (int i = 0; i < 5; ++i) {
            // A free probe pulls the search towards the wanted angle, a blocked one pushes it
            // away. To one side it tests 45 degrees, then 22.5 if that was free or 67.5 if not.
            const float m = (near + far) * 0.5f;
            if (grid.GetCellFlags(probe(m)) == 0) {
                found = m;
                any = true;
                far = m;
            } else {
                near = m;
            }
        }
        return any;
    };
    float right = 0.0f;
    float left = 0.0f;
    // Both searches must run while the footprint is off the grid, or the unit's own cells would
    // make nearby probes read as blocked.
    grid.RemoveUnitFootprint(Footprint());
    const bool rightFree = search(-kPi / 2.0f, right);
    const bool leftFree = search(kPi / 2.0f, left);
    grid.AddUnitFootprint(Footprint());
    if (rightFree || leftFree) {
        // With both sides free the smaller deviation wins, and a tie goes to the left.
        const float m =
            !rightFree || (leftFree && AngleBetween(left, angle) <= AngleBetween(right, angle)) ? left : right;
        TryMoveTo(probe(m));
    } else {
        // With no free angle on either side it tries a short sidestep at a right angle, 0.3 of the
        // full step.
        TryMoveTo(position + Direction(angle + kPi / 2.0f) * (speed * 0.3f));
    }
    return position;
}

}  // namespace zubo::game
