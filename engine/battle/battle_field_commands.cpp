// The battlefield's commands, group moves and attack-AI checks.
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/building.h"
#include "engine/battle/formations.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

// Carries out orders given to units by id: moving, chasing, following, turning, teleporting and
// stopping, plus the per-call checks that decide whether an attacker may strike yet. An order
// finds its unit, skips the work if the same command is already running, records the command with
// SetCommand and then starts the motion on the unit. The command key is a kind and two integers,
// so the repeat test compares truncated coordinates or ranges. The CheckProcessAttackAI methods
// sit on top and reuse these orders, answering with -1 when the attack may go ahead and a positive
// code otherwise. The two group orders share groupScratch, which each clears before filling.
constexpr int32_t kSetCommandNoneLine = 807;
constexpr int32_t kMoveToLine = 872;
constexpr int32_t kMainRoadToLine = 885;
constexpr int32_t kMoveOneStepLine = 815;
constexpr int32_t kMoveStraightLine = 840;
constexpr int32_t kTranslateLine = 954;
constexpr int32_t kSpiralMoveLine = 980;
constexpr int32_t kSetTargetObjectLine = 1034;
constexpr int32_t kSetTargetLine = 993;
constexpr int32_t kPathFollowing2Line = 1112;
constexpr int32_t kPathFollowingLine = 1055;
constexpr int32_t kPathFollowingWithOffsetLine = 1081;
constexpr int32_t kLatchingLine = 1151;
constexpr int32_t kLatchingTargetLine = 1152;
constexpr int32_t kTransportLine = 1169;

// Caps a spaced MoveTo2 and PathFollowing2; kGroupLimit applies only to MoveTo2 with a spacing of
// zero.
constexpr int32_t kFormationLimit = 12;
constexpr int32_t kGroupLimit = 256;
constexpr float kTranslateSearch = 500.0f;
constexpr float kTransportSearch = 500.0f;
// Transport modes: this one places the unit without looking for free ground, kTransportNearest
// takes the nearest walkable point, and any other value searches along the straight line to the
// goal.
constexpr int32_t kTransportAtOnce = 12;
constexpr int32_t kTransportNearest = 11;
constexpr float kFacesAngle = 0.17453294f;  // 10 degrees
constexpr float kBlockedRetreat = 300.0f;

int32_t Trunc(float value) { return TruncateToInt32(value); }

// The comparison is strict: a unit exactly kFacesAngle off the bearing to the point still has to
// turn.
bool Faces(const MovableUnit& object, const Vector2& point) {
    return AngleBetween(VectorAngle(point - object.Position()), object.Orientation()) < kFacesAngle;
}

}  // namespace

// Returns null in two cases, told apart by repeat: false means no such unit, true means the
// command is already running. Callers therefore return repeat when they get null, which reports
// failure for the first case and success for the second.
Unit* BattleField::CommandUnit(int32_t line, int32_t id, const UnitCommand& command, bool& repeat) {
    Unit* unit = RowUnit(line, id);
    repeat = unit != nullptr && unit->IsSameCommandInProgress(command.kind, command.a, command.b);
    return repeat ? nullptr : unit;
}

bool BattleField::SetCommandNone(int32_t id) {
    Unit* unit = RowUnit(kSetCommandNoneLine, id);
    if (unit != nullptr) {
        unit->SetCommand(kCommandNone, -1, -1);
    }
    return unit != nullptr;
}

bool BattleField::MoveTo(int32_t id, const Vector2& goal) {
    Unit* unit = RowUnit(kMoveToLine, id);
    if (unit == nullptr) {
        return false;
    }
    // A unit with priority zero skips the repeat test, so the same goal is issued to it again on
    // each call.
    if (unit->Priority() != 0 && unit->IsSameCommandInProgress(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y))) {
        return true;
    }
    unit->SetCommand(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y));
    unit->MoveTo(goal);
    return true;
}

bool BattleField::MainRoadTo(int32_t id, const Vector2& goal, int32_t pathType, int32_t optimisation, bool fallback) {
    Unit* unit = RowUnit(kMainRoadToLine, id);
    if (unit == nullptr) {
        return false;
    }
    if (unit->Priority() != 0 && unit->IsSameCommandInProgress(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y))) {
        return true;
    }
    unit->SetCommand(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y));
    unit->MainRoadTo(goal, pathType, optimisation, fallback);
    return true;
}

// Slides the unit toward the point by way of a free destination. The command key keeps the
// requested point rather than the clipped or adjusted one, so asking again with the same argument
// is recognised as a repeat even when the unit is heading somewhere slightly different.
bool BattleField::Translate(int32_t id, const Vector2& point, bool unchecked) {
    bool repeat = false;
    Unit* unit = CommandUnit(kTranslateLine, id, {kCommandSpv, Trunc(point.x), Trunc(point.y)}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    const Vector2 clipped = tiling->ClampToInner(unit->Position(), point);
    // The layer for this unit's radius class is selected before the searches below, which run on
    // the tiling.
    tiling->SelectLayer(unit->RadiusClass());
    Vector2 destination = clipped;
    // Short-circuiting sets the order: unchecked keeps the clipped point, otherwise a free spot
    // near it is sought first, and the segment from the unit is tried only if that fails. When
    // both fail, the method leaves before SetCommand, so the unit's current command stays.
    if (!unchecked &&
        !tiling->NearestFreeToward(clipped, unit->Position(), static_cast<int32_t>(kTranslateSearch), 0xff,
                                   destination) &&
        !tiling->FirstFreeOnSegment(unit->Position(), clipped, unit->SearchMask(), destination)) {
        return false;
    }
    unit->SetCommand(kCommandSpv, Trunc(point.x), Trunc(point.y));
    unit->Translate(destination);
    return true;
}

// Unlike Translate, it makes no search for free ground and only clips the centre. Both use the
// kCommandSpv kind with truncated coordinates, so either one in progress toward the same truncated
// point makes the other a repeat.
bool BattleField::SpiralMove(int32_t id, const Vector2& centre, float angularSpeed, float value, int32_t mode) {
    bool repeat = false;
    Unit* unit = CommandUnit(kSpiralMoveLine, id, {kCommandSpv, Trunc(centre.x), Trunc(centre.y)}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    const Vector2 clipped = tiling->ClampToInner(unit->Position(), centre);
    unit->SetCommand(kCommandSpv, Trunc(centre.x), Trunc(centre.y));
    unit->SpiralMove(clipped, angularSpeed, value, mode);
    return true;
}

// Looks the target up as a unit, then a building, then a tree. A unit is handed over as an object
// to chase, while buildings and trees are reduced to a point. Rejections come before SetCommand,
// so a missing or unreachable target leaves the present command untouched.
bool BattleField::SetTarget(int32_t id, int32_t target, float range) {
    bool repeat = false;
    Unit* unit = CommandUnit(kSetTargetLine, id, {kCommandTarget, target, Trunc(range)}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    if (Unit* other = FindUnit(target)) {
        if (IsNotReachable(unit->Position(), other->Position())) {
            return false;
        }
        unit->SetCommand(kCommandTarget, target, Trunc(range));
        unit->SetTarget(*other, range);
        return true;
    }
    Vector2 at{0.0f, 0.0f};
    float radius = 0.0f;
    if (const Building* building = FindBuilding(target)) {
        at = building->Position();
        radius = building->Radius();
    } else if (const Tree* tree = FindTree(target)) {
        at = tree->Position();
        radius = tree->Radius();
    } else {
        BattleLog(kBattleLogRejected, "id_target = %d not exist", target);
        return false;
    }
    if (IsNotReachable(unit->Position(), at)) {
        return false;
    }
    unit->SetCommand(kCommandTarget, target, Trunc(range));
    // The radius is added so that range counts from the target's edge: range 50 against a building
    // of radius 30 stops the pursuit 80 from its centre.
    unit->PursuePoint(at, range + radius);
    return true;
}

// Accepts only units as targets, with no fallback to buildings or trees. The key is the same as
// SetTarget's, so new near, far or speed values alone do not restart a chase that is already
// running.
bool BattleField::SetTargetObject(int32_t id, int32_t target, float range, float nearDistance, float farDistance,
                                  float minimumSpeed) {
    bool repeat = false;
    Unit* unit = CommandUnit(kSetTargetObjectLine, id, {kCommandTarget, target, Trunc(range)}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    Unit* other = FindUnit(target);
    if (other == nullptr) {
        BattleLog(kBattleLogRejected, "id_target = %d not exist", target);
        return false;
    }
    if (IsNotReachable(unit->Position(), other->Position())) {
        return false;
    }
    unit->SetCommand(kCommandTarget, target, Trunc(range));
    unit->SetTargetObject(*other, range, nearDistance, farDistance, minimumSpeed);
    return true;
}

bool BattleField::PathFollowing(int32_t id, int32_t target, float distance) {
    bool repeat = false;
    Unit* unit = CommandUnit(kPathFollowingLine, id, {kCommandFollowing, target, Trunc(distance)}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    // A unit target is followed as an object. Anything else that GetCurrentPositionInfo can locate
    // becomes a fixed point, with its third entry added to the distance just as SetTarget adds a
    // radius. No reachability test is made on either path.
    if (Unit* other = FindUnit(target)) {
        unit->SetCommand(kCommandFollowing, target, Trunc(distance));
        unit->PathFollowing(*other, distance);
        return true;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(target, info)) {
        BattleLog(kBattleLogRejected, "id_target = %d not exist", target);
        return false;
    }
    unit->SetCommand(kCommandFollowing, target, Trunc(distance));
    unit->PursuePoint({info[0], info[1]}, info[2] + distance);
    return true;
}

bool BattleField::PathFollowingWithOffset(int32_t id, int32_t target, const Vector2& offset) {
    bool repeat = false;
    // The last key slot is a constant 0, so the offset plays no part in the repeat test.
    Unit* unit = CommandUnit(kPathFollowingWithOffsetLine, id, {kCommandFollowing, target, 0}, repeat);
    if (unit == nullptr) {
        return repeat;
    }
    if (Unit* other = FindUnit(target)) {
        unit->SetCommand(kCommandFollowing, target, 0);
        unit->PathFollowingWithOffset(*other, offset);
        return true;
    }
    std::array<float, 4> info{};
    if (!GetCurrentPositionInfo(target, info)) {
        BattleLog(kBattleLogRejected, "id_target = %d not exist", target);
        return false;
    }
    unit->SetCommand(kCommandFollowing, target, 0);
    // The offset is added directly in world axes, without being rotated to the target's heading.
    unit->PursuePoint(Vector2{info[0], info[1]} + offset, info[2]);
    return true;
}

bool BattleField::Latching(int32_t id, int32_t target, float range) {
    Unit* unit = RowUnit(kLatchingLine, id);
    // The target is looked up only if the unit exists, so the single null test below covers both
    // and unit can be used freely after it.
    Unit* other = unit != nullptr ? RowUnit(kLatchingTargetLine, target) : nullptr;
    if (other == nullptr) {
        return false;
    }
    if (!unit->IsSameCommandInProgress(kCommandSpv, target, Trunc(range))) {
        unit->SetCommand(kCommandSpv, target, Trunc(range));
        unit->Latching(*other, range);
    }
    return true;
}

// Teleports the unit and turns it to the given orientation. The current command is cleared before
// any search, so a failed transport still leaves the unit with no command.
bool BattleField::Transport(int32_t id, const Vector2& point, float orientation, int32_t mode) {
    Unit* unit = RowUnit(kTransportLine, id);
    if (unit == nullptr) {
        return false;
    }
    unit->SetCommand(kCommandNone, -1, -1);
    const Vector2 t = tiling->ClampToInner(unit->Position(), point);
    // Shared ending for every mode. It runs after the position has been set, so SendTeleport is
    // called with the new position and orientation in place and the old path already dropped.
    const auto place = [&](const Vector2& at) {
        unit->MockSetOrientation(orientation);
        unit->Path().Reset();
        unit->SendTeleport();
        unit->FinishMove(kResultArrived, false);
    };
    if (mode == kTransportAtOnce) {
        unit->SetPosition(t);
        place(t);
        return true;
    }
    tiling->SelectLayer(unit->RadiusClass());
    Vector2 free{0.0f, 0.0f};
    if (mode == kTransportNearest) {
        if (!tiling->FindNearestWalkable(t, kTransportSearch, unit->SearchMask(), free, true)) {
            return false;
        }
    } else {
        if (IsNotReachable(unit->Position(), t)) {
            return false;
        }
        // The unit is marked as flying just for the segment search, and SearchMask is read while
        // that mark is set. The flag is restored before the result is examined, so the failure
        // return cannot leave a ground unit flying. A unit that was already flying is left alone.
        const bool flying = (unit->FlagWord() & kUnitFlying) != 0;
        if (!flying) {
            unit->SetFlying(true);
        }
        const bool found = tiling->FirstFreeOnSegment(unit->Position(), t, unit->SearchMask(), free);
        if (!flying) {
            unit->SetFlying(false);
        }
        if (!found) {
            return false;
        }
    }
    if (!unit->TryMoveTo(free)) {
        BattleLog(kBattleLogRejected, "id = %d Transport failed", id);
        return false;
    }
    place(free);
    return true;
}

// A unit's move ends with the blocked result and its command is cleared, whereas a building only
// loses its target. False means the id is neither.
bool BattleField::StopMove(int32_t id, bool quiet) {
    if (Unit* unit = FindUnit(id)) {
        unit->FinishMove(kResultBlocked, quiet);
        unit->SetCommand(kCommandNone, -1, -1);
        return true;
    }
    if (Building* building = FindBuilding(id)) {
        building->ClearTarget();
        return true;
    }
    return false;
}

// For a unit, true means a turn is running or has just begun. False means no turn was needed or it
// could not start, and the move is then finished as arrived. A building gives true whether or not
// it has to turn.
bool BattleField::StopMoveReOrientate2(int32_t id, const Vector2& point) {
    if (Unit* unit = FindUnit(id)) {
        if (unit->IsSameCommandInProgress(kCommandTurning, Trunc(point.x), Trunc(point.y))) {
            return true;
        }
        unit->SetCommand(kCommandTurning, Trunc(point.x), Trunc(point.y));
        if (!Faces(*unit, point) && unit->StopMoveReOrientate(point)) {
            return true;
        }
        unit->FinishMove(kResultArrived, false);
        return false;
    }
    if (Building* building = FindBuilding(id)) {
        if (!Faces(*building, point)) {
            building->TurnToward(point);
        }
        return true;
    }
    return false;
}

bool BattleField::StopMoveReOrientate(int32_t id, int32_t target) {
    std::array<float, 4> info{};
    if (Unit* unit = FindUnit(id)) {
        // The target is resolved before the repeat test, so a target that has vanished gives false
        // even while the unit is still turning toward it.
        if (!GetCurrentPositionInfo(target, info)) {
            BattleLog(kBattleLogRejected, "id = %d not exist", target);
            return false;
        }
        if (unit->IsSameCommandInProgress(kCommandTurning, target, -1)) {
            return true;
        }
        const Vector2 point{info[0], info[1]};
        unit->SetCommand(kCommandTurning, target, -1);
        if (!Faces(*unit, point) && unit->StopMoveReOrientate(point)) {
            return true;
        }
        unit->FinishMove(kResultArrived, false);
        return false;
    }
    if (Building* building = FindBuilding(id)) {
        // A building tracks a unit target through SetTarget, but turns once toward the fixed
        // position of anything else.
        if (const Unit* other = FindUnit(target)) {
            building->SetTarget(*other);
            return true;
        }
        if (!GetCurrentPositionInfo(target, info)) {
            BattleLog(kBattleLogRejected, "id = %d not exist", target);
            return false;
        }
        building->TurnToward({info[0], info[1]});
        return true;
    }
    return false;
}

// Plays a timed straight move at once, as whole frame steps plus one partial step. A null check
// selects the unit's MoveOneStep; a non-null one selects MoveStraight and passes on its value, so
// null and a pointer to false differ. The unit moves even when out is null, and the result is true
// only when out was filled. With a duration of zero, out receives the unit's present position.
bool BattleField::StepOver(int32_t line, int32_t id, float angle, int32_t durationMs, const bool* check,
                           std::array<float, 3>* out) {
    Unit* unit = RowUnit(line, id);
    if (unit == nullptr) {
        return false;
    }
    // Integer milliseconds per frame. At 30 frames a second the chunk is 33, so 100 ms becomes
    // three full steps and a last one of 1/33. The loop depends on a chunk above zero, which holds
    // for frame rates from 1 to 1000.
    const int32_t chunk = 1000 / clock.FrameRate();
    const auto step = [&](float fraction) {
        return check != nullptr ? unit->MoveStraight(angle, fraction, *check) : unit->MoveOneStep(angle, fraction);
    };
    Vector2 p = unit->Position();
    int32_t remaining = durationMs;
    while (remaining >= chunk) {
        p = step(1.0f);
        remaining -= chunk;
    }
    if (remaining > 0) {
        p = step(static_cast<float>(remaining) / static_cast<float>(chunk));
    }
    if (out == nullptr) {
        return false;
    }
    *out = {p.x, p.y, GetHeight(p)};
    return true;
}

bool BattleField::MoveOneStep(int32_t id, float angle, int32_t durationMs, std::array<float, 3>* out) {
    return StepOver(kMoveOneStepLine, id, angle, durationMs, nullptr, out);
}

bool BattleField::MoveStraight(int32_t id, float angle, int32_t durationMs, bool check, std::array<float, 3>* out) {
    return StepOver(kMoveStraightLine, id, angle, durationMs, &check, out);
}

// Turns an offset in a caster's frame into a straight move. Only the direction and length of the
// offset matter: origin cancels out in the angle, and the unit starts from where it stands.
bool BattleField::CastMove(int32_t id, const Vector2& local, const Vector2& origin, const Vector2& direction,
                           float speed, bool check, std::array<float, 3>* out) {
    Vector2 d = direction;
    Normalize(d);
    // local.y runs along the direction and local.x along its right-hand perpendicular. With
    // direction (0, 1) the perpendicular is (1, 0), so local (3, 4) gives origin + (3, 4), a
    // length of 5, and 500 ms at speed 10.
    const Vector2 world = origin + d * local.y + Vector2{d.y, -d.x} * local.x;
    const float angle = TravelAngle(world - origin);
    const float length = std::sqrt(local.x * local.x + local.y * local.y);
    // A speed below 0.001 gives a duration of zero instead of a division by a tiny number, so no
    // step is taken.
    const int32_t duration = speed < 0.001f ? 0 : TruncateToInt32(std::fabs(length / speed * 1000.0f));
    return MoveStraight(id, angle, duration, check, out);
}

// Sends several units to one goal, keeping a formation if spacing is non-zero. Unknown ids are
// logged and skipped, and units already on the way are left out of the group. Only an empty list
// gives false; a list in which nobody needs to move still gives true.
bool BattleField::MoveTo2(const std::vector<int32_t>& ids, const Vector2& goal, float spacing) {
    if (ids.empty()) {
        return false;
    }
    const size_t limit = spacing != 0.0f ? kFormationLimit : kGroupLimit;
    groupScratch.clear();
    for (const int32_t id : ids) {
        Unit* unit = FindUnit(id);
        if (unit == nullptr) {
            BattleLog(kBattleLogRejected, "id = %d not exist", id);
            continue;
        }
        if (unit->IsSameCommandInProgress(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y))) {
            continue;
        }
        unit->SetCommand(kCommandMoveXY, Trunc(goal.x), Trunc(goal.y));
        groupScratch.push_back(unit);
        // Tested after each push, so the group holds exactly limit units at most and later ids
        // receive no command. Skipped ids do not use up a place.
        if (groupScratch.size() == limit) {
            break;
        }
    }
    if (groupScratch.size() >= 2) {
        if (spacing != 0.0f) {
            FormationMove(groupScratch, goal, spacing);
        } else {
            GroupMove(groupScratch, goal);
        }
    } else if (groupScratch.size() == 1) {
        groupScratch.front()->MoveTo(goal);
    }
    return true;
}

// The leader must exist before anything else happens. The followers are then gathered as in
// MoveTo2, with the formation cap always applied.
bool BattleField::PathFollowing2(const std::vector<int32_t>& ids, int32_t target, float distance) {
    Unit* leader = RowUnit(kPathFollowing2Line, target);
    if (leader == nullptr) {
        return false;
    }
    groupScratch.clear();
    for (const int32_t id : ids) {
        Unit* unit = FindUnit(id);
        if (unit == nullptr) {
            BattleLog(kBattleLogRejected, "id = %d not exist", id);
            continue;
        }
        if (unit->IsSameCommandInProgress(kCommandFollowing, target, Trunc(distance))) {
            continue;
        }
        unit->SetCommand(kCommandFollowing, target, Trunc(distance));
        groupScratch.push_back(unit);
        if (groupScratch.size() == kFormationLimit) {
            break;
        }
    }
    if (groupScratch.size() >= 2) {
        GroupFollow(groupScratch, *leader, distance);
    } else if (groupScratch.size() == 1) {
        groupScratch.front()->PathFollowing(*leader, distance);
    }
    return true;
}

// A missing unit gives true, so CheckMoveLocation reads it as 1 and not as the refusal code 7.
// With the flag set, an existing unit gets no order and the result is false.
bool BattleField::MoveUnless(int32_t id, const Vector2& point, bool flag) {
    if (FindUnit(id) == nullptr) {
        BattleLog(kBattleLogMissingUnit, "Unit id = %d not exist", id);
        return true;
    }
    return !flag && MoveTo(id, point);
}

bool BattleField::TargetUnless(int32_t id, int32_t target, float range, bool flag) {
    return !flag && SetTarget(id, target, range);
}

// Decides what a unit walking to a point should do next. It answers 1 while waiting, stopping or
// moving, and 7 only when a new move order is refused.
int32_t BattleField::CheckMoveLocation(int32_t id, const Vector2& point, float distance, bool noMove, bool keep) {
    if (IsTurning(id)) {
        return 1;
    }
    if (IsUnitInDistance2(id, point, distance)) {
        StopMoveWithAI(id, keep);
        return 1;
    }
    std::array<int32_t, 3> command{};
    // The command is compared only once it has been read. If it already aims at the same truncated
    // point there is nothing to reissue.
    if (!GetCurrentUnitCommand(id, command) ||
        command == std::array<int32_t, 3>{kCommandMoveXY, Trunc(point.x), Trunc(point.y)} || noMove) {
        return 1;
    }
    return MoveUnless(id, point, false) ? 1 : 7;
}

int32_t BattleField::CheckMoveTarget(int32_t id, int32_t target, float distance, bool noMove, bool keep) {
    if (IsTurning(id)) {
        return 1;
    }
    if (IsUnitInDistance(id, target, distance)) {
        StopMoveWithAI(id, keep);
        // Being in range has its own code, 2, which lets CheckProcessAttackAI carry on to its
        // final stage instead of returning.
        return 2;
    }
    if (noMove) {
        return 1;
    }
    return TargetUnless(id, target, distance, false) ? 1 : 7;
}

// The keep flag and the turning test protect units only; a building is stopped regardless. The
// result tells whether a stop was issued.
bool BattleField::StopMoveWithAI(int32_t id, bool keep) {
    if (FindUnit(id) != nullptr) {
        if (keep || IsTurning(id)) {
            return false;
        }
        StopMove(id, false);
        return true;
    }
    if (FindBuilding(id) != nullptr) {
        StopMove(id, false);
        return true;
    }
    return false;
}

// Brings a unit within range of its target. The answer is -1 when it may attack, 1 when the caller
// should wait, and 7 when the chase cannot be started.
int32_t BattleField::CheckProcessAttackAI(int32_t id, int32_t target, float range, bool noMove, bool keep) {
    // Starts as arrived so that a moving unit which CheckMoveTarget finds in range falls through
    // to the last lines, where its command is cleared and -1 returned.
    int32_t code = kResultArrived;
    if (IsUnitMovingState(id)) {
        const int32_t r = CheckMoveTarget(id, target, range, noMove, keep);
        if (r != 2) {
            return r;
        }
    } else {
        const Unit* unit = FindUnit(id);
        // A missing unit is given no path rather than arrived, so it still has to pass the range
        // test or a new SetTarget below.
        code = unit != nullptr ? unit->GetCommandResult(kCommandTarget, target, Trunc(range)) : kResultNoPath;
        if (code == kResultInProgress) {
            return 1;
        }
        // After a blocked chase, the unit is sent to a random point drawn from the target's
        // position and kBlockedRetreat, and the caller waits while it walks there.
        if (code == kResultBlocked) {
            if (noMove) {
                return 1;
            }
            std::array<float, 4> info{};
            GetCurrentPositionInfo(target, info);
            Vector2 aim{info[0], info[1]};
            if (!GetRandomPoint(aim, kBlockedRetreat, aim)) {
                // The call above uses aim as both input and output, so the target's position is
                // written back if no point was found.
                aim = {info[0], info[1]};
            }
            MoveTo(id, aim);
            return 1;
        }
    }
    const bool turning = IsTurning(id);
    const bool near = IsUnitInDistance(id, target, range);
    // A unit already in range has no need to finish its turn here, so the command is dropped and
    // the attack allowed.
    if (turning && near) {
        SetCommandNone(id);
        return -1;
    }
    // Without an arrival the distance decides: in range allows the attack, otherwise the chase is
    // ordered again unless noMove forbids it. An arrived command skips this and does not consult
    // near.
    if (code != kResultArrived) {
        if (near) {
            return -1;
        }
        if (noMove) {
            return 1;
        }
        return SetTarget(id, target, range) ? 1 : 7;
    }
    SetCommandNone(id);
    return -1;
}

// Runs the facing stage alone. It gives -1 when facing is not required or the target is inside the
// arc, 1 while turning or when keep forbids a turn, and 8 when StopMoveReOrientate reports that no
// turn is under way.
int32_t BattleField::CheckProcessAttackAIFacingArea(int32_t id, int32_t target, bool keep, bool enabled) {
    if (!enabled || IsTargetInAttackArc(id, target, kFacesAngle)) {
        return -1;
    }
    if (keep || IsTurning(id)) {
        return 1;
    }
    return StopMoveReOrientate(id, target) ? 1 : 8;
}

int32_t BattleField::CheckProcessAttackAIToLocation(int32_t id, const Vector2& point, float range, float arcDegrees,
                                                    bool keep, bool enabled, bool noMove) {
    // A range of zero skips the whole distance stage and leaves only facing to check.
    if (range != 0.0f) {
        if (IsUnitMovingState(id)) {
            // A unit that is still moving returns here even when it has just come into range,
            // because CheckMoveLocation then stops it and answers 1. Facing is looked at on a
            // later call.
            return CheckMoveLocation(id, point, range, noMove, keep);
        }
        if (!IsUnitInDistance2(id, point, range)) {
            if (noMove) {
                return 1;
            }
            std::array<float, 4> info{};
            // Reachability is judged only if the unit's own position could be read; otherwise the
            // move is simply attempted.
            if (GetCurrentPositionInfo(id, info) && IsNotReachable({info[0], info[1]}, point)) {
                return 7;
            }
            MoveUnless(id, point, false);
            return 1;
        }
    }
    // The arc arrives in degrees and is tested in radians, so 90 becomes about 1.571.
    if (!enabled || IsTargetLocationInAttackArc(id, point, arcDegrees * kRadiansPerDegree)) {
        return -1;
    }
    if (IsTurning(id) || keep) {
        return 1;
    }
    // The result is not used: the caller gets 1 in either case, and the arc is tested afresh on
    // the next call.
    StopMoveReOrientate2(id, point);
    return 1;
}

}  // namespace zubo::game
