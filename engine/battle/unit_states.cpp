// The per-frame handlers of the unit's movement states.
#include <cmath>
#include <cstdint>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr int32_t kFollowPause = 33;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kSpinLookAhead = 2.6179938f;  // 150 degrees

// Counts as x86 peers do, wrapping at 32 bits.
int32_t WrappingSubtract(int32_t value, int32_t amount) {
    // Unsigned arithmetic is defined on overflow where signed is not: -2147483648 less 1 becomes
    // 2147483647.
    return static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(amount));
}

}  // namespace

// The state is read once per call, so a handler that changes it hands over on the next frame.
// States without a case do nothing.
void Unit::Update() {
    switch (state) {
        case kStatePending:
        case kStateWaiting:
            UpdatePendingOrWaiting();
            break;
        case kStateSpining:
            UpdateSpining();
            break;
        case kStateMoving:
            UpdateMoving();
            break;
        case kStatePursuing:
            UpdatePursuing();
            break;
        case kStateFollowing:
            UpdateFollowing();
            break;
        case kStateFleeing:
            UpdateFleeing();
            break;
        case kStateTranslate:
            UpdateTranslate();
            break;
        case kStateSteering:
            UpdateSteering();
            break;
        case kStateLatching:
            UpdateLatching();
            break;
        case kStateSpiral:
            UpdateSpiral();
            break;
        default:
            break;
    }
}

void Unit::UpdatePendingOrWaiting() {
    if (frameCounter > 0) {
        --frameCounter;
    }
    // The count reaches zero and the old state returns in the same call, so a counter of 33 ends
    // on the 33rd update.
    if (frameCounter <= 0) {
        frameCounter = 0;
        SetState(resumeState);
    }
}

void Unit::UpdateSpining() {
    orientation = WrapAngle(orientation + turnRate);
    frameCounter = WrappingSubtract(frameCounter, 1);
    if (frameCounter >= 1) {
        return;
    }
    // Picks the next heading to report and when. At 30 frames a second tenth is 3; a turnRate of
    // 0.1 gives n = 15, a heading 1.5 ahead and a counter of 12, so the next report comes before
    // that heading is reached. A rate of 0.6 gives only 2 for the quarter turn, so the wider angle
    // is used: n = 4, counter 3.
    const int32_t tenth = battlefield.Clock().FrameRate() / 10;
    int32_t n = TruncateToInt32(std::fabs(kQuarterTurn / turnRate));
    if (n < tenth) {
        n = TruncateToInt32(std::fabs(kSpinLookAhead / turnRate));
    }
    desiredOrientation = WrapAngle(orientation + static_cast<float>(n) * turnRate);
    ReportMovementChange();
    frameCounter = n > 2 * tenth ? WrappingSubtract(n, tenth) : WrappingSubtract(n, 1);
}

void Unit::StepByRest(float rest) {
    Vector2 direction = velocity;
    Normalize(direction);
    StepTo(position + direction * rest);
}

void Unit::UpdateMoving() {
    if (roadActive && roadMovingType == kRoadMovingPredict) {
        UpdateRoadPredict();
        return;
    }
    Turn();
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        // A unit that stands still may have some turning left; the command stays open until
        // turnRate is zero.
        if (turnRate != 0.0f) {
            return;
        }
        FinishMove(Arrived() ? kResultArrived : kResultBlocked, false);
        return;
    }
    float distance = 0.0f;
    if (!StepWhileFar(distance)) {
        ArriveAtStepTarget(distance);
    }
}

// Answers true while more than one step is left, even if something blocks the way, so the caller
// does not take a held step for reaching the point. The distance is filled in either way.
bool Unit::StepWhileFar(float& distance) {
    distance = (stepTarget - position).Length();
    if (!(velocity.Length() < distance)) {
        return false;
    }
    if (!BlockAhead()) {
        StepTo(position + velocity);
    }
    return true;
}

void Unit::ArriveAtStepTarget(float distance) {
    // The part of this frame's step left over after the point, spent toward the next one: speed 5
    // with 2 to go leaves 3.
    const float rest = speed - distance;
    const bool moved = TryMoveTo(stepTarget);
    if (Arrived()) {
        if (roadActive && roadMovingType == kRoadMovingNoStop && !roadPath->Empty()) {
            // On to the next road point without stopping.
            const Vector2 next = roadPath->Front();
            roadPath->Pop();
            BeginCommand(nullptr, battlefield.Grid()->ClampToInner(position, next), 1.0f, kStateMoving);
            AdvanceWaypoint(false, true);
            if (state != kStateSteering) {
                StepByRest(rest);
            }
            return;
        }
        // Not finished yet: with zero velocity the next frames take the standing branch of
        // UpdateMoving, which ends the move after the turn.
        if (turnRate != 0.0f) {
            velocity = {0.0f, 0.0f};
            return;
        }
        FinishMove(kResultArrived, false);
        return;
    }
    if (!moved) {
        AdvanceWaypoint(false, false);
        return;
    }
    AdvanceWaypoint(false, true);
    // A unit that has to steer first gives up the rest of its step.
    if (state != kStateSteering) {
        StepByRest(rest);
    }
}

void Unit::UpdatePursuing() {
    Turn();
    if (Arrived()) {
        FinishMove(kResultArrived, false);
        return;
    }
    const Vector2 before = velocity;
    if (DogHunt()) {
        if (state != kStateSteering) {
            StepTo(position + before);
        }
        if (Arrived()) {
            FinishMove(kResultArrived, false);
        }
        return;
    }
    float frameSpeed = speed;
    // Slows the unit as it nears its target. With slowNear 10, slowFar 30, a minimum of 2 and a
    // speed of 6, a target 20 away gives 2 + 0.5 * 4 = 4; beyond slowFar the full speed holds.
    if (slowDown && target != nullptr) {
        const float d = (target->position - position).Length();
        if (d < slowNear) {
            frameSpeed = slowMinimumSpeed;
        } else if (d <= slowFar) {
            frameSpeed = slowMinimumSpeed + (d - slowNear) / (slowFar - slowNear) * (speed - slowMinimumSpeed);
        }
        Vector2 direction = velocity;
        Normalize(direction);
        velocity = direction * frameSpeed;
    }
    const float distance = (stepTarget - position).Length();
    if (velocity.Length() < distance) {
        // A step that would bring the unit no nearer to its step target is not taken; the way
        // point is advanced instead and the frame ends.
        if (!(distance > (stepTarget - (position + velocity)).Length())) {
            AdvanceWaypoint(false, false);
            return;
        }
        StepTo(position + velocity);
    } else {
        if (!TryMoveTo(stepTarget)) {
            AdvanceWaypoint(false, false);
            return;
        }
        AdvanceWaypoint(false, true);
        if (state == kStateSteering) {
            return;
        }
        StepByRest(frameSpeed - distance);
    }
    if (Arrived()) {
        FinishMove(kResultArrived, false);
    }
}

void Unit::WidenFollowingCircle() {
    if (offset.x != 0.0f || offset.y != 0.0f || target == nullptr) {
        return;
    }
    // Five cells of slack let the target move a little before the follower sets off again. Radii
    // of 2 and 1, a range of 3 and cells of 1 give a reach of 11, passed squared as 121.
    const float reach = target->radius + commandRange + 5.0f * battlefield.Grid()->CellSize() + radius;
    ReplaceArrival(std::make_unique<MovingCircleQuery>(*target, reach * reach));
}

void Unit::UpdateFollowing() {
    Turn();
    if (Arrived()) {
        blockedCounter = 0;
        WidenFollowingCircle();
        // Arrival does not finish a following move, it only pauses it.
        Wait(kFollowPause, kStatePending);
        return;
    }
    if (blockedCounter == 0 && resumeState == kStateWaiting) {
        WidenFollowingCircle();
        AdvanceWaypoint(true, false);
        resumeState = state;
        return;
    }
    if ((flags & kUnitFlying) != 0 && DogHunt()) {
        StepTo(position + velocity);
        return;
    }
    if ((stepTarget - position).Length() <= velocity.Length()) {
        TryMoveTo(stepTarget);
        AdvanceWaypoint(true, true);
    } else {
        StepTo(position + velocity);
    }
}

void Unit::UpdateFleeing() {
    // commandRange holds the distance still to flee. From 10 at a speed of 3 it goes to 7, 4 and
    // 1, then the move counts as arrived and the last 1 is not walked.
    if (secondarySpeed < commandRange) {
        // The flag is raised for this one move and lowered only if it was clear before, so a unit
        // that already carried it keeps it.
        const bool wasClear = (flags & kUnitNoObstacle) == 0;
        flags |= kUnitNoObstacle;
        const bool moved = TryMoveTo(position + secondaryVelocity);
        if (wasClear) {
            flags &= ~kUnitNoObstacle;
        }
        if (moved) {
            commandRange -= secondarySpeed;
            return;
        }
        FinishMove(kResultBlocked, false);
    } else {
        FinishMove(kResultArrived, false);
    }
    ShoveOut();
}

void Unit::UpdateTranslate() {
    const Vector2 d = goal - position;
    // The dot product catches a goal that already lies behind the unit. In that case, or within
    // the last step, the unit tries to land on a free point of the segment.
    if (secondaryVelocity.Length() < d.Length() && secondaryVelocity.Dot(d) > 0.0f) {
        if (!TryMoveTo(position + secondaryVelocity)) {
            FinishMove(kResultBlocked, false);
        }
        return;
    }
    Vector2 free{0.0f, 0.0f};
    if (battlefield.Grid()->FirstFreeOnSegment(position, goal, WalkMask(), free) && TryMoveTo(free)) {
        FinishMove(kResultArrived, true);
    } else {
        FinishMove(kResultBlocked, false);
    }
}

void Unit::ResumeAfterSteering() {
    SetState(resumeState);
    resumeState = state;
    ReportMovementChange();
}

void Unit::UpdateSteering() {
    if (turnRate == 0.0f) {
        ResumeAfterSteering();
        return;
    }
    const float rate = EffectiveTurnRate();
    // Snaps when no more than one frame's turn is left; adding 0.2 to a gap of 0.15 would
    // overshoot and swing back.
    if (AngleBetween(orientation, desiredOrientation) <= std::fabs(rate)) {
        orientation = desiredOrientation;
        ResumeAfterSteering();
        return;
    }
    orientation = WrapAngle(orientation + rate);
    // Movement resumes before the turn is complete, as soon as the gap is below walkableAngle.
    if (AngleBetween(orientation, desiredOrientation) < walkableAngle) {
        ResumeAfterSteering();
    }
}

void Unit::UpdateLatching() {
    if (target == nullptr) {
        return;
    }
    Tiling& grid = *battlefield.Grid();
    Vector2 desired =
        grid.ClampToInner(position, target->position + secondaryVelocity * (commandRange + radius + target->radius));
    if ((grid.GetCellFlags(desired) & kCellBorder) != 0 &&
        !grid.FirstFreeOnSegment(target->position, desired, kCellBorder, desired)) {
        FinishMove(kResultBlocked, false);
        return;
    }
    if ((desired - position).LengthSquared() <= 1.0f) {
        // subMode remembers whether the unit was last reported as moving, so the stop and the
        // frame sync go out once per change, while SendSync goes out on each moving frame.
        if (subMode > 0) {
            subMode = 0;
            SendStop();
        }
        return;
    }
    if (subMode == 0) {
        subMode = 1;
        SendFrameSync(true);
    }
    MockSetOrientation(VectorAngle(desired - position));
    TryMoveTo(desired);
    SendSync();
}

void Unit::UpdateSpiral() {
    // Each frame pulls the unit in by secondarySpeed and then turns it around the goal, so at
    // speed 1 a radius of 10 becomes 9. Once the goal is closer than one step, the unit lands
    // instead.
    if (subMode == kSpiralArchimedean) {
        const Vector2 d = goal - position;
        if (secondarySpeed * secondarySpeed > d.LengthSquared()) {
            Vector2 free{0.0f, 0.0f};
            const bool landed =
                battlefield.Grid()->FirstFreeOnSegment(position, goal, WalkMask(), free) && TryMoveTo(free);
            FinishMove(landed ? kResultArrived : kResultBlocked, false);
            return;
        }
        Vector2 inward = d;
        Normalize(inward);
        const Vector2 p = position + inward * secondarySpeed;
        if (!TryMoveTo(goal + RotateVector(p - goal, turnRate))) {
            FinishMove(kResultBlocked, false);
        }
        return;
    }
    // Here desiredOrientation holds the angle left to circle, not a heading. From 1.0 with a
    // turnRate of 0.4 it goes to 0.6, 0.2 and -0.2: three moves, and the fourth call finishes.
    if (desiredOrientation > 0.0f) {
        if (!TryMoveTo(goal + RotateVector(position - goal, turnRate))) {
            FinishMove(kResultBlocked, false);
        }
        desiredOrientation -= std::fabs(turnRate);
    } else {
        FinishMove(kResultArrived, false);
    }
}

}  // namespace zubo::game
