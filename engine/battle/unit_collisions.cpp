// How a unit steps among the others: placement tests, the blocking policy, the look-ahead, dog
// hunting, the far-move teleport and shoving out of obstacles.
#include <cmath>
#include <vector>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/footprint_lift.h"
#include "engine/battle/registration_records.h"
#include "engine/battle/spatial_hash.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

// A successful step clears the block counter only when more than this time has passed since the
// last counted block.
constexpr uint32_t kBlockCooldownMs = 500;
constexpr int32_t kLookAheadLimit = 128;
constexpr float kLookAheadMargin = 32.0f;
// Squared distance, so a move must be longer than 1000 to count as far.
constexpr float kFarMoveSquared = 1000000.0f;
constexpr float kFarMoveSearch = 500.0f;
constexpr float kShoveSearch = 1000.0f;

}  // namespace

// Sets the position only when the grid answers 0; any other answer leaves the unit where it was.
// On failure a given blocker is first nulled and then filled only for answer 2, so callers must
// accept a refusal without a blocker. On success blocker is not written.
bool Unit::TryMoveTo(const Vector2& point, Unit** blocker) {
    Tiling& grid = *battlefield.Grid();
    const int32_t answer = grid.CheckCellForUnit(Footprint(), point);
    if (answer == 0) {
        SetPosition(point);
        return true;
    }
    if (blocker != nullptr) {
        *blocker = nullptr;
        if (answer == 2) {
            ISpatialObject* found =
                battlefield.UnitHash()->FindMovingUnitAt(this, grid.SnapToCellCenter(point), radius);
            *blocker = found != nullptr ? found->AsUnit() : nullptr;
        }
    }
    return false;
}

// The count stops at 3, and blockedTime then stays at the third block, because further calls
// return before the time is renewed.
void Unit::CountBlock() {
    if (blockedCounter >= 3) {
        TraceBlocked();
        return;
    }
    ++blockedCounter;
    blockedTime = battlefield.Clock().ElapsedTime();
}

// Returns true only if the unit now stands on the point. A refusal ends in a wait or in a new
// path, chosen from the blocker's motion, speed and priority.
bool Unit::StepTo(const Vector2& point) {
    Unit* blocker = nullptr;
    if (TryMoveTo(point, &blocker)) {
        if (blockedCounter > 0) {
            ReportMovementChange();
            resumeState = state;
            const uint32_t now = battlefield.Clock().ElapsedTime();
            // The counter outlives the first free step: after a block at 1000, a step at 1500
            // keeps it and one at 1501 clears it. Until then the unit still turns at the tripled
            // rate.
            if (now - blockedTime > kBlockCooldownMs) {
                blockedCounter = 0;
                blockedTime = now;
            }
        }
        return true;
    }
    // With three blocks already counted the blocker no longer matters: the path is dropped at once
    // and no wait is considered.
    if (blockedCounter >= 3) {
        TraceBlocked();
        AdvanceWaypoint(true, false);
        return false;
    }
    CountBlock();
    frameCounter = 0;
    if (blocker == nullptr) {
        AdvanceWaypoint(true, false);
        return false;
    }
    int32_t frames = 0;
    // The first product asks whether both head roughly the same way, the second whether the
    // blocker is moving away from this unit, which means it is ahead.
    const bool sameWay =
        velocity.Dot(blocker->velocity) > 0.0f && blocker->velocity.Dot(blocker->position - position) > 0.0f;
    if (sameWay) {
        // Overtake a slower unit ahead, or keep behind it.
        if (priority < 2 && blocker->speed < speed) {
            frames = 0;
        } else {
            frames = priority >= 2 ? 3 : 2;
        }
    } else {
        // Zero frames means going round. At equal priority the faster unit goes round and the
        // slower waits; at equal speed it goes round only a blocker that is itself waiting. At
        // unequal priority the lower number goes round. With a reach of 20 and a blocker speed of
        // 4 the wait is 20 * 1.8 / 4 + 2 = 11 frames at equal priority and 20 / 4 + 2 = 7
        // otherwise.
        const float reach = radius + blocker->radius;
        const float v = blocker->speed;
        if (priority == blocker->priority) {
            const bool replan = speed == v ? blocker->state == kStateWaiting : v < speed;
            frames = replan ? 0 : TruncateToInt32(reach * 1.8f / v + 2.0f);
        } else {
            frames = priority < blocker->priority ? 0 : TruncateToInt32(reach / v + 2.0f);
        }
    }
    if (frames > 0) {
        Wait(frames, kStateWaiting);
    } else {
        AdvanceWaypoint(true, false);
    }
    return false;
}

// Acts before contact, for units of nonzero priority without a counted block. It looks for a
// moving priority 0 unit of the same faction coming towards this one and returns true when it has
// started a new path.
bool Unit::BlockAhead() {
    if (blockedCounter != 0 || priority == 0) {
        return false;
    }
    // Speed is per frame, so the reach is about one second of travel.
    const float reach = FrameRate() * speed;
    const float reachSquared = reach * reach;
    float nearest = 0.0f;
    bool any = false;
    std::vector<ISpatialObject*> found;
    // The filter keeps state: it accepts only an object nearer than the last accepted one.
    // Distances met as 90, 50, 70 accept 90 and 50, so found.back() is the nearest. This relies on
    // accepted objects being appended in the order they are tested.
    battlefield.UnitHash()->Collect(
        position, reach,
        [&](const ISpatialObject& object) {
            const Unit* o = object.AsUnit();
            if (o == nullptr || o == this || o->priority != 0) {
                return false;
            }
            if (o->state != kStateMoving && o->state != kStatePursuing && o->state != kStateFollowing) {
                return false;
            }
            const float d = (o->position - position).LengthSquared();
            if (o->faction != faction || d > reachSquared) {
                return false;
            }
            // The other unit must face within 60 degrees of head-on and lie within 30 degrees of
            // this unit's heading.
            if (AngleBetween(o->desiredOrientation + kPi, desiredOrientation) > kPi / 3.0f ||
                AngleBetween(VectorAngle(o->position - position), desiredOrientation) > kPi / 6.0f) {
                return false;
            }
            if (any && !(d < nearest)) {
                return false;
            }
            any = true;
            nearest = d;
            return true;
        },
        found, kLookAheadLimit);
    if (found.empty()) {
        return false;
    }
    const Unit& oncoming = *found.back()->AsUnit();
    const Vector2 middle = (position + oncoming.position) * 0.5f;
    // A temporary obstacle goes halfway only if that point is clear of this unit: with a radius of
    // 16 the units must be more than 96 apart.
    if (std::sqrt((middle - position).LengthSquared()) > radius + kLookAheadMargin) {
        GadgetTemplate obstacle;
        obstacle.id = kBlockAheadGadgetId;
        obstacle.type = kGadgetVirtualStaticObstacles;
        obstacle.faction = 0;
        obstacle.r = TruncateToInt32(oncoming.radius);
        obstacle.non_blocker = false;
        obstacle.obs.push_back({middle.x, middle.y});
        battlefield.AddGadgets(obstacle);
        CountBlock();
        // The path must be searched now and not queued, since the obstacle is removed on the next
        // line and a later search would not see it.
        AdvanceWaypoint(true, true);
        battlefield.RemoveGadgets(kBlockAheadGadgetId);
    } else {
        CountBlock();
        AdvanceWaypoint(true, false);
    }
    return true;
}

// Leads a moving target by a tenth of the distance in frames: at distance 100 and velocity 4 the
// point lies 40 ahead of it. Needs a target. A point outside the inner area, or one that would
// turn the unit away from the target, gives way to the target's own position.
Vector2 Unit::PredictedPoint() const {
    if (target->state <= kStateSpining) {
        return target->position;
    }
    const float distance = std::sqrt((target->position - position).LengthSquared());
    const Vector2 p = target->position + target->velocity * (distance * 0.1f);
    if (battlefield.Grid()->IsInsideInner(p) && (target->position - position).Dot(p - position) > 0.0f) {
        return p;
    }
    return target->position;
}

bool Unit::DogHunt() {
    if (!dogHunting) {
        return false;
    }
    // While the countdown runs, the unit keeps its last heading and no line is tested.
    if (frameCounter > 0) {
        --frameCounter;
        return true;
    }
    if (target == nullptr || blockedCounter > 0) {
        return false;
    }
    const float d2 = (target->position - position).LengthSquared();
    const float huntSquared = static_cast<float>(dogHuntingDistanceSquared);
    const float predictSquared = static_cast<float>(dogHuntingPredictSquared);
    if (d2 > huntSquared) {
        return false;
    }
    // Both footprints are lifted for the line tests, since the cells under the two units would
    // otherwise block the line between them.
    Tiling& grid = *battlefield.Grid();
    const FootprintLift targetLift(grid, target->Footprint(), radiusClass);
    const FootprintLift ownLift(grid, Footprint(), radiusClass);
    const uint8_t mask = SearchMask();
    Vector2 aim = target->position;
    bool clear = false;
    if (d2 <= predictSquared) {
        aim = PredictedPoint();
        clear = grid.LineWalkableTiles(position, aim, mask);
    }
    if (!clear) {
        aim = target->position;
        if (!grid.LineWalkableTiles(position, aim, mask)) {
            return false;
        }
    }
    SteerTo(aim, true);
    // The next check comes sooner the closer the target is. Greater distances have already
    // returned, so the last case is left for a distance exactly on the hunting limit.
    frameCounter = d2 < predictSquared ? 3 : d2 < huntSquared ? 10 : battlefield.Clock().FrameRate();
    // Replaces the aim stored by SteerTo; the velocity still leads to the aim, which may be the
    // predicted point.
    stepTarget = target->position;
    path->Reset();
    return true;
}

bool Unit::TeleportFarMove(const Vector2& point) {
    // The negated comparison also refuses a distance that is not a number.
    if ((flags & kUnitTeleportFarMoves) == 0 || !((point - position).LengthSquared() > kFarMoveSquared)) {
        return false;
    }
    Vector2 free{0.0f, 0.0f};
    if (!battlefield.Grid()->FindNearestWalkable(point, kFarMoveSearch, 0xff, free, true) || !TryMoveTo(free)) {
        return false;
    }
    SendTeleport();
    FinishMove(kResultArrived, false);
    return true;
}

bool Unit::ShoveOut() {
    if ((flags & kUnitFlying) != 0) {
        return true;
    }
    const Vector2 saved = position;
    bool result = true;
    bool found = false;
    Vector2 free{0.0f, 0.0f};
    {
        // This block ends the lift before TryMoveTo runs, so the placement is tested with the
        // footprint back on the grid.
        Tiling& grid = *battlefield.Grid();
        const FootprintLift lift(grid, Footprint());
        if ((grid.GetCellFlags(position) & WalkMask()) != 0) {
            found = grid.FindNearestWalkable(position, kShoveSearch, WalkMask(), free, false);
            result = found;
        }
    }
    if (found && !(free == position)) {
        result = TryMoveTo(free);
    }
    // Compares positions instead of the result, so the teleport is sent and the move ended only
    // after a real displacement.
    if (!(position == saved)) {
        SendTeleport();
        FinishMove(kResultBlocked, false);
    }
    return result;
}

}  // namespace zubo::game
