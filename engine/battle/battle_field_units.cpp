// The battlefield's unit rows: each looks the unit up and forwards to it.
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/building.h"
#include "engine/battle/building_manager.h"
#include "engine/battle/bullet_manager.h"
#include "engine/battle/byte_map.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/unit.h"
#include "engine/battle/unit_path_search.h"

namespace zubo::game {
namespace {

// The first value of each row's "Line %d" message.
constexpr int32_t kGetNextPosLine = 1474;
constexpr int32_t kGetPredPosLine = 1482;
constexpr int32_t kSetGroupLine = 546;
constexpr int32_t kGetGroupLine = 552;
constexpr int32_t kSetFlyingLine = 558;
constexpr int32_t kSetNoObstacleLine = 565;
constexpr int32_t kSetSightRangeLine = 595;
constexpr int32_t kSetRadiusLine = 603;
constexpr int32_t kSetSpeedRowLine = 611;
constexpr int32_t kSetTranslateSpeedLine = 619;
constexpr int32_t kSetSteeringSpeedLine = 627;
constexpr int32_t kSetPriorityLine = 659;
constexpr int32_t kSetSendClientMessageLine = 707;
constexpr int32_t kShoveOutLine = 865;
constexpr int32_t kFleeToLine = 946;
constexpr int32_t kSpinningLine = 1162;
constexpr int32_t kIncreasePathingPriorityLine = 1354;
constexpr int32_t kGetUnitPosLine = 1410;
constexpr int32_t kGetUnitSpeedLine = 1445;
constexpr int32_t kGetWayPointsLine = 1491;
constexpr int32_t kGetUnitPathPointsLine = 1469;

}  // namespace

Unit* BattleField::RowUnit(int32_t line, int32_t id) {
    Unit* unit = FindUnit(id);
    if (unit == nullptr) {
        BattleLog(kBattleLogMissingUnit, "Line %d: Unit id = %d not exist", line, id);
    }
    return unit;
}

// On a missing id the answer is false and out keeps whatever the caller had in it.
bool BattleField::GetNextPos(int32_t id, Vector2& out) {
    const Unit* unit = RowUnit(kGetNextPosLine, id);
    if (unit == nullptr) {
        return false;
    }
    out = unit->StepTarget();
    return true;
}

bool BattleField::GetPredPos(int32_t id, Vector2& out) {
    const Unit* unit = RowUnit(kGetPredPosLine, id);
    if (unit == nullptr) {
        return false;
    }
    // Adds the velocity once, unscaled by the frame rate: position (10, 5) with velocity (2, -1)
    // gives (12, 4).
    out = unit->Position() + unit->Velocity();
    return true;
}

bool BattleField::GetUnitPos(int32_t id, Vector2& out) {
    const Unit* unit = RowUnit(kGetUnitPosLine, id);
    if (unit == nullptr) {
        return false;
    }
    out = unit->Position();
    return true;
}

// False has two causes: the id is missing, which RowUnit logs, or the unit itself turned the group
// down.
bool BattleField::SetDynamicObstacleGroup(int32_t id, int32_t group) {
    Unit* unit = RowUnit(kSetGroupLine, id);
    return unit != nullptr && unit->SetDynamicObstacleGroup(group);
}

// A missing id answers 0, the same as a unit whose group is 0; only the log line tells the two
// apart.
int32_t BattleField::GetDynamicObstacleGroup(int32_t id) {
    const Unit* unit = RowUnit(kGetGroupLine, id);
    return unit != nullptr ? unit->GetDynamicObstacleGroup() : 0;
}

bool BattleField::SetFlying(int32_t id, bool on) {
    Unit* unit = RowUnit(kSetFlyingLine, id);
    // The short circuit keeps a null unit from being dereferenced; for a found unit the answer is
    // the unit's own.
    return unit != nullptr && unit->SetFlying(on);
}

// True means only that the id was found, since the unit's setter contributes nothing to the
// answer. The setters below that end in the same null test work alike.
bool BattleField::SetNoObstacle(int32_t id, bool on) {
    Unit* unit = RowUnit(kSetNoObstacleLine, id);
    if (unit != nullptr) {
        unit->SetNoObstacle(on);
    }
    return unit != nullptr;
}

// Both ranges go to the unit as given, with no check of sign or order here.
bool BattleField::SetSightRange(int32_t id, int32_t day, int32_t night) {
    Unit* unit = RowUnit(kSetSightRangeLine, id);
    if (unit != nullptr) {
        unit->SetSightRange(day, night);
    }
    return unit != nullptr;
}

bool BattleField::SetRadius(int32_t id, int32_t radius) {
    Unit* unit = RowUnit(kSetRadiusLine, id);
    if (unit != nullptr) {
        unit->SetRadius(radius);
    }
    return unit != nullptr;
}

// Hands the per-second value over unconverted. GetUnitSpeedPerSecond is the matching reader and
// does its own scaling by the frame rate.
bool BattleField::SetSpeed(int32_t id, int32_t perSecond) {
    Unit* unit = RowUnit(kSetSpeedRowLine, id);
    if (unit != nullptr) {
        unit->SetSpeed(perSecond);
    }
    return unit != nullptr;
}

bool BattleField::SetTranslateSpeed(int32_t id, int32_t perSecond) {
    Unit* unit = RowUnit(kSetTranslateSpeedLine, id);
    if (unit != nullptr) {
        unit->SetTranslateSpeed(perSecond);
    }
    return unit != nullptr;
}

bool BattleField::SetSteeringSpeed(int32_t id, float perSecond) {
    Unit* unit = RowUnit(kSetSteeringSpeedLine, id);
    if (unit != nullptr) {
        unit->SetSteeringSpeed(perSecond);
    }
    return unit != nullptr;
}

bool BattleField::SetPriority(int32_t id, int32_t priority) {
    Unit* unit = RowUnit(kSetPriorityLine, id);
    if (unit != nullptr) {
        unit->SetPriority(priority);
    }
    return unit != nullptr;
}

bool BattleField::SetSendClientMessage(int32_t id, bool on) {
    Unit* unit = RowUnit(kSetSendClientMessageLine, id);
    if (unit != nullptr) {
        unit->SetSendClientMessage(on);
    }
    return unit != nullptr;
}

// False can mean a missing id or the unit's own negative answer, so it does not prove that the
// unit is absent.
bool BattleField::ShoveOut(int32_t id) {
    Unit* unit = RowUnit(kShoveOutLine, id);
    return unit != nullptr && unit->ShoveOut();
}

bool BattleField::FleeTo(int32_t id, float angle, float distance) {
    Unit* unit = RowUnit(kFleeToLine, id);
    if (unit != nullptr) {
        unit->FleeTo(angle, distance);
    }
    return unit != nullptr;
}

bool BattleField::Spinning(int32_t id, float perSecond) {
    Unit* unit = RowUnit(kSpinningLine, id);
    if (unit != nullptr) {
        unit->Spinning(perSecond);
    }
    return unit != nullptr;
}

// Looks the unit up with FindUnit instead of RowUnit, so this method adds no "Line" message for an
// unknown id.
bool BattleField::MockSetOrientation(int32_t id, float angle) {
    Unit* unit = FindUnit(id);
    if (unit != nullptr) {
        unit->MockSetOrientation(angle);
    }
    return unit != nullptr;
}

// Works in one direction: the bit is set and this method offers no way to clear it. Repeated calls
// do not add up, because a single bit holds the state.
bool BattleField::IncreasePathingPriority(int32_t id) {
    Unit* unit = RowUnit(kIncreasePathingPriorityLine, id);
    if (unit != nullptr) {
        unit->SetFlagBit(kUnitRaisedPathingPriority, true);
    }
    return unit != nullptr;
}

// Speed() counts distance per frame, so it is multiplied by the frame rate: 10 a frame at 30
// frames a second gives 300. A missing id gives 0, as does a unit with zero speed.
float BattleField::GetUnitSpeedPerSecond(int32_t id) {
    const Unit* unit = RowUnit(kGetUnitSpeedLine, id);
    return unit != nullptr ? static_cast<float>(clock.FrameRate()) * unit->Speed() : 0.0f;
}

// Replaces the contents of out; ids follow the iteration order of the units map.
void BattleField::GetAllUnitsID(std::vector<int32_t>& out) const {
    out.clear();
    for (const auto& [id, unit] : units) {
        out.push_back(id);
    }
}

// Depends on the numeric order of the states: kStateWaiting and anything above it count as moving,
// so a new state's value decides which side it falls on. The method is const and RowUnit is not,
// hence the direct lookup, which leaves unknown ids unlogged.
bool BattleField::IsMoving(int32_t id) const {
    const auto found = units.find(id);
    return found != units.end() && found->second->State() >= kStateWaiting;
}

// The bound is inclusive: with bound 2, units of priority 2 or lower are sent and those of
// priority 3 are skipped. Units in a state below kStateWaiting are left out whatever their
// priority.
void BattleField::UpdateSyncInfo(int32_t bound) {
    for (const auto& [id, unit] : units) {
        if (unit->Priority() <= bound && unit->State() >= kStateWaiting) {
            unit->SendSync();
        }
    }
}

// Selects by flag bit or spiral state and ignores priority, unlike UpdateSyncInfo. A unit that
// meets both conditions is still sent once per call.
void BattleField::UpdateFrameSynchronizationInfo() {
    constexpr uint32_t kFrameSyncBit = 0x80;
    for (const auto& [id, unit] : units) {
        if ((unit->FlagWord() & kFrameSyncBit) != 0 || unit->State() == kStateSpiral) {
            unit->SendSync();
        }
    }
}

// Rebuilds the map from nothing, so ids of removed objects do not linger. The bullets are read
// under the test for buildings, which means the bullet manager has to exist whenever the building
// manager does.
void BattleField::CollectObjectInfo(std::map<int32_t, std::array<uint32_t, 4>>& out) const {
    out.clear();
    for (const auto& [id, unit] : units) {
        out[id] = unit->GetPlacement();
    }
    // Buildings and then bullets overwrite units of the same id.
    if (buildings) {
        for (const auto& [id, building] : buildings->Objects()) {
            out[id] = building->GetPlacement();
        }
        for (const auto& [id, bullet] : bullets->Objects()) {
            out[id] = bullet->GetPlacement();
        }
    }
}

// Plans between the two given points, not from where the unit stands; the unit is passed along for
// the planner to consult. An unknown id gives false without a "Line" message from here.
bool BattleField::GetPath(int32_t id, const Vector2& start, const Vector2& goal, std::vector<float>& out) {
    Unit* unit = FindUnit(id);
    return unit != nullptr && PlanPath(*unit, start, goal, out);
}

// With a missing id none of the three lists is touched, so old contents survive a false answer.
bool BattleField::GetWayPoints(int32_t id, std::vector<Vector2>& walk, std::vector<Vector2>& road,
                               std::vector<Vector2>& lastLeg) {
    Unit* unit = RowUnit(kGetWayPointsLine, id);
    if (unit == nullptr) {
        return false;
    }
    unit->GetWayPoints(walk, road, lastLeg);
    return true;
}

// False covers both a missing id and a unit that reports no success from GetRemainingPath.
bool BattleField::GetUnitPathPoints(int32_t id, std::vector<Vector2>& out) {
    Unit* unit = RowUnit(kGetUnitPathPointsLine, id);
    return unit != nullptr && unit->GetRemainingPath(out);
}

int32_t BattleField::GetTerrainType(int32_t id) const {
    const auto found = units.find(id);
    // The && binds tighter than the ?:, so both the unit and the terrain must be present before
    // the cell is read. 0 therefore stands for a missing unit, absent terrain or a cell of type 0.
    return found != units.end() && terrain ? terrain->GetCell(found->second->Position()) : 0;
}

// Follows the pattern of GetTerrainType: 0 also covers a missing unit and a battlefield without
// vision.
int32_t BattleField::GetGrassId(int32_t id) const {
    const auto found = units.find(id);
    return found != units.end() && vision ? vision->GetGrassId(found->second->Position()) : 0;
}

// Tries units first and buildings second, so a unit hides a building with the same id. Null means
// neither has it; bullets and trees are not searched.
MovableUnit* BattleField::SettingsObject(int32_t id) {
    MovableUnit* unit = FindUnit(id);
    return unit != nullptr ? unit : FindBuilding(id);
}

bool BattleField::SetFaction(int32_t id, int32_t faction) {
    MovableUnit* object = SettingsObject(id);
    if (object == nullptr) {
        BattleLog(kBattleLogRejected, "id = %d not exist", id);
        return false;
    }
    object->SetFaction(faction);
    return true;
}

// Works on units and buildings alike. Unlike SetFaction, this and the two flag setters below
// return false for an unknown id without logging.
bool BattleField::SetInvisible(int32_t id, bool on) {
    MovableUnit* object = SettingsObject(id);
    if (object != nullptr) {
        object->SetFlagBit(kUnitInvisible, on);
    }
    return object != nullptr;
}

bool BattleField::SetTrueSight(int32_t id, bool on) {
    MovableUnit* object = SettingsObject(id);
    if (object != nullptr) {
        object->SetFlagBit(kUnitTrueSight, on);
    }
    return object != nullptr;
}

// AddSightSpot reads this flag from the object when a spot is created, so the flag has to be set
// beforehand to affect that spot.
bool BattleField::SetUnobstructedSight(int32_t id, bool on) {
    MovableUnit* object = SettingsObject(id);
    if (object != nullptr) {
        object->SetFlagBit(kUnitUnobstructedSight, on);
    }
    return object != nullptr;
}

bool BattleField::AddSightSpot(int32_t objectId, int32_t faction, int32_t radius, bool unobstructed, int32_t duration,
                               int32_t id) {
    const MovableUnit* object = FindUnit(objectId);
    // Must be decided before the building lookup on the next line, after which a null pointer no
    // longer tells a building from a unit.
    const bool permanent = object == nullptr;  // a building's spot is painted
    object = object != nullptr ? object : FindBuilding(objectId);
    // Absent vision is rejected with the same message as a missing object, so the log line alone
    // does not prove that the id is unknown.
    if (object == nullptr || !vision) {
        BattleLog(kBattleLogRejected, "id = %d not exist", objectId);
        return false;
    }
    // Either source is enough: the caller's argument or the object's own flag. Passing false does
    // not override a flag that is set.
    const bool clear = unobstructed || (object->FlagWord() & kUnitUnobstructedSight) != 0;
    return vision->AddSightSpot(object->Position(), static_cast<float>(radius), faction, false, clear, true, permanent,
                                static_cast<uint32_t>(duration), id);
}

}  // namespace zubo::game
