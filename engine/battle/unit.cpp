/*
 * Builds a unit from its registration record and handles its property changes, command record and
 * movement messages. The grid's footprint and the spatial hash hold values derived from the unit's
 * position and radius, so setters that move or resize it take it out with the old values, change
 * the field, then put it back. Speeds arrive per second and are kept per frame, which is why a
 * frame rate change has to rescale them. Messages to the scheduler carry a snapshot of the unit
 * taken at the time of the call.
 */
#include "engine/battle/unit.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/message_scheduler.h"
#include "engine/battle/radius_classes.h"
#include "engine/battle/shape_query.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

// Compared with speeds per frame: at 30 frames a second a change under about 0.03 per second is
// ignored and sends no message.
constexpr float kSpeedChangeThreshold = 0.001f;
constexpr int32_t kRequestStop = 2;
constexpr int32_t kRequestTele = 3;
constexpr int32_t kRequestSync = 4;
constexpr int32_t kRequestFrameSync = 5;

// Script-given distances square as on x86 peers, wrapping at 32 bits.
int32_t WrappingSquare(int32_t value) {
    // Signed overflow is undefined in C++, so the product is taken unsigned and wraps: 50000
    // squared becomes -1794967296.
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(bits * bits);
}

}  // namespace

const char* StateName(int32_t state) {
    // Indexed by the UnitState value, so the names must keep the enum's order, and a state added
    // after SPIRAL needs a name here and a new bound below.
    static constexpr const char* kNames[] = {"STOP",      "PENDING", "SPINING",   "WAITING",  "MOVING",   "PURSUING",
                                             "FOLLOWING", "FLEEING", "TRANSLATE", "STEERING", "LATCHING", "SPIRAL"};
    return state >= 0 && state <= kStateSpiral ? kNames[state] : "UNKNOWN";
}

Unit::Unit(const UnitRegistrationInfo& record, BattleField& field)
    : MovableUnit(record.id, field, record.faction),
      heroRadius(static_cast<float>(record.radius_hero)),
      walkableAngle(record.walkable_angle),
      priority(record.priority),
      path(std::make_unique<UnitPath>()),
      roadPathFindingType(record.mroad_path_finding_type),
      roadMovingType(record.mroad_moving_type),
      roadPath(std::make_unique<UnitPath>()) {
    Tiling& grid = *battlefield.Grid();
    group = static_cast<uint8_t>(record.dynamic_obstacle_group);
    // The group, radius and flags are set before the placement search below, because WalkMask
    // reads all three.
    radius = SnapRadius(record.radius, priority);
    radiusClass = grid.RadiusClass(radius, priority);
    modelRadius = record.model_radius >= 0 ? static_cast<float>(record.model_radius) : radius;
    if (record.flying) {
        flags |= kUnitFlying;
    }
    if (!record.short_range) {
        flags |= kUnitNotShortRange;
    }
    if (record.unobstructed_sight) {
        flags |= kUnitUnobstructedSight;
    }
    const Vector2 clamped = grid.ClampToInner({0.0f, 0.0f}, {record.x, record.z});
    Vector2 free{0.0f, 0.0f};
    // When no free point turns up within the search distance of eight radii, the unit stands on
    // the clamped point even if that is occupied.
    position = grid.RandomNearPoint(clamped, 8.0f * radius, WalkMask(), free) ? free : clamped;
    stepTarget = position;
    goal = position;
    // Capped per second, then divided: 3000 at 30 frames a second is cut to 2000 and stored as
    // about 66.7 per frame.
    speed = static_cast<float>(std::min(record.speed, kUnitSpeedLimit)) / FrameRate();
    secondarySpeed = speed;
    steeringSpeed = WrapAngle(record.steering_speed / FrameRate());
    sightDay = static_cast<float>(record.sight_day);
    sightNight = static_cast<float>(record.sight_night);
    orientation = WrapAngle(record.o);
    desiredOrientation = orientation;
    // A placeholder circle, so that ArrivalQuery can dereference the pointer before the first
    // command sets a real one.
    arrival = std::make_unique<CircleQuery>(position, 1.0f, 1.0f);
    // Registered only now that position, radius and class are final; the destructor takes the unit
    // out using the values current at that time.
    grid.AddUnitFootprint(Footprint());
    battlefield.UnitHash()->InsertIntoHash(*this, radius);
    SetState(kStateStop);
    ReportMovementChange();
    if (record.dog_hunting_enabled) {
        dogHunting = true;
        dogHuntingDistanceSquared = WrappingSquare(record.dog_hunting_dist);
        dogHuntingPredictSquared = WrappingSquare(record.dog_hunting_predict_dist);
    }
}

Unit::~Unit() {
    battlefield.Grid()->RemoveUnitFootprint(Footprint());
    battlefield.UnitHash()->RemoveFromHash(*this, radius);
}

float Unit::FrameRate() const { return static_cast<float>(battlefield.Clock().FrameRate()); }

std::string Unit::Describe() const {
    const Tiling& grid = *battlefield.Grid();
    const FieldOfVision* vision = battlefield.Vision();
    const TerrainMap* terrain = battlefield.Terrain();
    // The %d fields need real integers, and TruncateToInt32 gives a defined answer even for NaN.
    // The temporary strings behind c_str live until FormatText returns.
    return FormatText(
        "id: %d\npos: (%d, %d, %d)\nvelocity: (%.2f, %.2f)\nspeed: %d\nradius: %d (%d)\norientation: %.2f %.2f "
        "%.2f\nsight: %d %d\npriority: %d\nsight mask: %s\nflag: 0x%08x\nfaction: %d\nstatus: %s, %s\ncmd: "
        "%s\ntiles: %s\nterrain: %s\n",
        id, TruncateToInt32(position.x), TruncateToInt32(position.y), TruncateToInt32(battlefield.GetHeight(position)),
        static_cast<double>(velocity.x), static_cast<double>(velocity.y), TruncateToInt32(FrameRate() * speed),
        TruncateToInt32(radius), radiusClass, static_cast<double>(orientation), static_cast<double>(desiredOrientation),
        static_cast<double>(turnRate), TruncateToInt32(sightDay), TruncateToInt32(sightNight), priority,
        vision != nullptr ? vision->DescribeCell(position).c_str() : "", flags, faction, StateName(state),
        StateName(resumeState), CommandText().c_str(), grid.DescribeCell(position).c_str(),
        terrain != nullptr ? terrain->DescribeCell(position).c_str() : "");
}

// The first option named "on" decides, and a list without one switches the teleports off. Kinds
// other than 1 are refused with false.
bool Unit::OnDebugOptions(int32_t kind, const std::vector<DebugOption>& options) {
    if (kind != 1) {
        return false;
    }
    bool on = false;
    for (const DebugOption& option : options) {
        if (option.name == "on") {
            on = option.on;
            break;
        }
    }
    SetTeleportOnFarMoves(on);
    return true;
}

uint64_t Unit::GetMemoryUsed() const { return sizeof(Unit) + sizeof(UnitPath); }

// The circle is the battlefield's shared scratch query, so use the result before another object
// asks for its own.
IShapeQuery& Unit::GetShapeQuery() { return battlefield.SetScratchCircle(position, radius, radius * radius); }

// A copy of the current fields, not a live view: change a field between removal and adding, never
// before the removal, or the grid is given values it did not record.
UnitFootprint Unit::Footprint() const {
    UnitFootprint footprint;
    footprint.position = position;
    footprint.radius = radius;
    footprint.heroRadius = heroRadius;
    footprint.priority = priority;
    footprint.radiusClass = radiusClass;
    footprint.group = group;
    footprint.walkMask = WalkMask();
    footprint.flying = (flags & kUnitFlying) != 0;
    return footprint;
}

namespace {

// Group 1 sets all eight bits, group 2 clears the lowest three and group 3 the lowest two. Any
// other group takes the caller's value, the one point where walking and searching differ.
uint8_t GroupMask(uint8_t group, uint8_t groupZero) {
    switch (group) {
        case 1:
            return 0xff;
        case 2:
            return 0xf8;
        case 3:
            return 0xfc;
        default:
            return groupZero;
    }
}

}  // namespace

uint8_t Unit::WalkMask() const {
    // Flying units, units without obstacles and those with a radius under 2 get the upper four
    // bits whatever their group.
    if ((flags & (kUnitFlying | kUnitNoObstacle)) != 0 || radius < 2.0f) {
        return 0xf0;
    }
    return GroupMask(group, 0xf0);
}

uint8_t Unit::SearchMask() const {
    if ((flags & (kUnitFlying | kUnitNoObstacle)) != 0 || radius < 2.0f) {
        return 0xf0;
    }
    // The group counts in a search only while the unit pursues or has been blocked. A MOVING unit
    // of group 2 searches with 0xf0 at counter 0 and with 0xf8 at counter 1.
    if (blockedCounter <= 0 && state != kStatePursuing) {
        return 0xf0;
    }
    return GroupMask(group, 0);
}

// False means either a group outside 0 to 3, with nothing changed, or a failed ShoveOut, after
// which the new group stays in force.
bool Unit::SetDynamicObstacleGroup(int32_t value) {
    if (value < 0 || value > 3) {
        return false;
    }
    if (value != group) {
        battlefield.Grid()->RemoveUnitFootprint(Footprint());
        group = static_cast<uint8_t>(value);
        battlefield.Grid()->AddUnitFootprint(Footprint());
        if (!ShoveOut()) {
            BattleLog(kBattleLogRejected, "id = %d landing failed", id);
            return false;
        }
    }
    return true;
}

bool Unit::SetFlying(bool on) {
    if (((flags & kUnitFlying) != 0) == on) {
        return true;
    }
    if (on) {
        // Removed while the flying flag is still clear, since Footprint copies that flag; landing
        // clears the flag before adding for the same reason.
        battlefield.Grid()->RemoveUnitFootprint(Footprint());
        flags |= kUnitFlying;
        return true;
    }
    flags &= ~kUnitFlying;
    battlefield.Grid()->AddUnitFootprint(Footprint());
    if (!ShoveOut()) {
        BattleLog(kBattleLogRejected, "id = %d landing failed", id);
        return false;
    }
    return true;
}

void Unit::SetNoObstacle(bool on) { flags = on ? flags | kUnitNoObstacle : flags & ~kUnitNoObstacle; }

// The flag stores the opposite of the argument, so a new unit, whose bit is clear, sends messages.
void Unit::SetSendClientMessage(bool on) {
    flags = on ? flags & ~kUnitNoClientMessages : flags | kUnitNoClientMessages;
}

void Unit::SetTeleportOnFarMoves(bool on) {
    flags = on ? flags | kUnitTeleportFarMoves : flags & ~kUnitTeleportFarMoves;
}

void Unit::SetRadius(int32_t value) {
    const float snapped = SnapRadius(value, priority);
    // Compared after snapping, so a different request that snaps to the current radius leaves the
    // grid and hash alone.
    if (snapped == radius) {
        return;
    }
    Tiling& grid = *battlefield.Grid();
    grid.RemoveUnitFootprint(Footprint());
    // The hash is given the radius on both removal and insertion, so it must see the old one here
    // and the new one after the change.
    battlefield.UnitHash()->RemoveFromHash(*this, radius);
    radius = snapped;
    radiusClass = grid.RadiusClass(radius, priority);
    battlefield.UnitHash()->InsertIntoHash(*this, radius);
    grid.AddUnitFootprint(Footprint());
}

void Unit::SetSpeed(int32_t perSecond) {
    const float s = static_cast<float>(std::min(perSecond, kUnitSpeedLimit)) / FrameRate();
    if (std::fabs(s - speed) < kSpeedChangeThreshold) {
        return;
    }
    speed = s;
    Vector2 direction = velocity;
    // Normalize scales direction in place and returns its former length. A unit without velocity
    // has no heading to keep and gets one along positive x.
    velocity = Normalize(direction) == 0.0f ? Vector2{s, 0.0f} : direction * s;
    // A walk cannot go on at zero or negative speed, so it ends as blocked instead of staying in
    // progress.
    if ((state == kStateMoving || state == kStatePursuing || state == kStateFollowing) && s <= 0.0f) {
        FinishMove(kResultBlocked, false);
    }
    ReportMovementChange();
}

// Works on the secondary speed used by TRANSLATE and FLEEING, and unlike SetSpeed applies no upper
// limit.
void Unit::SetTranslateSpeed(int32_t perSecond) {
    const float f = static_cast<float>(perSecond) / FrameRate();
    if (std::fabs(f - secondarySpeed) < kSpeedChangeThreshold) {
        return;
    }
    secondarySpeed = f;
    Vector2 direction = velocity;
    Normalize(direction);
    secondaryVelocity = direction * f;
    if ((state == kStateTranslate || state == kStateFleeing) && f <= 0.0f) {
        FinishMove(kResultBlocked, false);
    }
    ReportMovementChange();
}

void Unit::SetSteeringSpeed(float perSecond) {
    steeringSpeed = WrapAngle(perSecond / FrameRate());
    // Only states after WAITING, from MOVING to SPIRAL, report the new turning speed at once.
    if (state > kStateWaiting) {
        ReportMovementChange();
    }
}

void Unit::MockSetOrientation(float angle) {
    orientation = WrapAngle(angle);
    // Desired and actual angle are made equal and the rate zeroed, so no turn is left over to undo
    // the set angle.
    desiredOrientation = orientation;
    turnRate = 0.0f;
}

// The point is taken as given, neither clamped to the grid nor tested for obstacles.
void Unit::SetPosition(const Vector2& point) {
    Tiling& grid = *battlefield.Grid();
    grid.RemoveUnitFootprint(Footprint());
    battlefield.UnitHash()->RemoveFromHash(*this, radius);
    position = point;
    battlefield.UnitHash()->InsertIntoHash(*this, radius);
    grid.AddUnitFootprint(Footprint());
}

// Keeps the speed per second: 10 per frame at rate 30 becomes 5 at rate 60. The new rate is a
// divisor and must not be zero.
void Unit::RescaleForFrameRate(int32_t oldRate, int32_t newRate) {
    const float from = static_cast<float>(oldRate);
    const float to = static_cast<float>(newRate);
    speed = std::min(from * speed, static_cast<float>(kUnitSpeedLimit)) / to;
    secondarySpeed = secondarySpeed * from / to;
    steeringSpeed = WrapAngle(steeringSpeed * from / to);
}

void Unit::SetCommand(int32_t kind, int32_t a, int32_t b) {
    // Clearing the command counts as arrived at once; other kinds start in progress.
    command = {kind, a, b, kind == kCommandNone ? kResultArrived : kResultInProgress};
}

bool Unit::IsSameCommandInProgress(int32_t kind, int32_t a, int32_t b) const {
    return command.result == kResultInProgress && command.kind == kind && command.a == a && command.b == b;
}

int32_t Unit::GetCommandResult(int32_t kind, int32_t a, int32_t b) const {
    // NoPath also answers for a command that is not the current one, so a replaced command reads
    // like a failed one.
    return command.kind == kind && command.a == a && command.b == b ? command.result : kResultNoPath;
}

std::string Unit::CommandText() const {
    std::string text;
    switch (command.kind) {
        case kCommandNone:
            text = "NONE/STOP";
            break;
        case kCommandTarget:
            text = FormatText("TARGET (%d %d)", command.a, command.b);
            break;
        case kCommandMoveXY:
            text = FormatText("MOVE_XY (%d, %d)", command.a, command.b);
            break;
        case kCommandTurning:
            text = "TURING";
            break;
        case kCommandSpv:
            text = FormatText("SPV (%d, %d)", command.a, command.b);
            break;
        default:
            break;
    }
    switch (command.result) {
        case kResultArrived:
            return text + " Arrived";
        case kResultBlocked:
            return text + " Blocked";
        case kResultInProgress:
            return text + " In Progress";
        // NoPath has no case of its own and reads as Error.
        default:
            return text + " Error";
    }
}

MovingUnitSnapshot Unit::Snapshot() const {
    return {id, state, flags, position, battlefield.GetHeight(position), orientation, priority};
}

void Unit::ReportMovementChange() {
    battlefield.Messages()->AddUnitRecord(Snapshot(), messageMask, battlefield.Debug()->recordTraceId);
}

void Unit::Request(int32_t code, int32_t value) {
    battlefield.Messages()->AddStopRequest(code, Snapshot(), value, messageMask, battlefield.Debug()->recordTraceId);
}

void Unit::SendSync() { Request(kRequestSync, 0); }

void Unit::SendFrameSync(bool start) { Request(kRequestFrameSync, start ? 1 : 0); }

void Unit::SendTeleport() {
    Request(kRequestTele, 0);
    // Forgets which factions saw the unit at its old place.
    sightFactions = 0;
}

void Unit::SendStop() { Request(kRequestStop, 0); }

void Unit::TraceBlocked() const {
    // Logs for the single unit whose id is being traced.
    if (battlefield.Debug()->traceId == id) {
        BattleLog(kBattleLogUnitTrace, "%d Unit blocked!\n", id);
    }
}

}  // namespace zubo::game
