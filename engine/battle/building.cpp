/*
 * Keeps a fixed circle stamped on the grid for as long as the object lives and turns it on the
 * spot, frame by frame. TurnToward and SetTarget choose what to face, and Update then advances the
 * heading through Turn while the state is kTurning. A turn towards a point ends in the idle state,
 * whereas tracking a unit goes on until ClearTarget or a new order. Report queues a record when a
 * turn gets a new nonzero rate.
 */
#include "engine/battle/building.h"

#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/message_scheduler.h"
#include "engine/battle/tiling.h"
#include "engine/battle/truncation.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr float kBuildingNearSquared = 0.0001f;        // 0.01 apart
constexpr float kBuildingRetargetAngle = 0.17453294f;  // 10 degrees

}  // namespace

// The turning speed w is per second and is stored per frame: 3 radians at 30 frames a second
// becomes 0.1.
Building::Building(const BuildingRegistrationInfo& record, BattleField& field)
    : MovableUnit(record.id, field, record.faction),
      blocker(record.blocker),
      steeringSpeed(WrapAngle(record.w / static_cast<float>(field.Clock().FrameRate()))) {
    position = field.Grid()->ClampToInner({0.0f, 0.0f}, {record.x, record.z});
    radius = static_cast<float>(record.radius);
    sightDay = static_cast<float>(record.sight_day);
    sightNight = static_cast<float>(record.sight_night);
    orientation = record.o;
    desiredOrientation = record.o;
    SetFlagBit(kUnitTrueSight, record.true_sight);
    SetFlagBit(kUnitUnobstructedSight, record.unobstructed_sight);
    // The destructor repeats this test and unstamps with the same position, radius and blocker.
    // Changing one of them in between would leave the grid out of balance.
    if (radius > 0.0f) {
        field.Grid()->StampCircleAllLayers(position, radius, blocker);
    }
    field.ShoveOutAround(position, radius);
}

Building::~Building() {
    if (radius > 0.0f) {
        battlefield.Grid()->UnstampCircleAllLayers(position, radius, blocker);
    }
}

std::string Building::Describe() const {
    const FieldOfVision* vision = battlefield.Vision();
    const int32_t height = vision != nullptr ? TruncateToInt32(vision->GetCellHeight(position)) : 0;
    std::string text = FormatText("id: %d\npos: (%d, %d, %d)\nradius: %d", id, TruncateToInt32(position.x),
                                  TruncateToInt32(position.y), height, TruncateToInt32(radius));
    text = FormatText("%s\norientation: %.2f %.2f %.2f\nsight_day: %d\nsight_night: %d", text.c_str(),
                      static_cast<double>(orientation), static_cast<double>(desiredOrientation),
                      static_cast<double>(turnRate), TruncateToInt32(sightDay), TruncateToInt32(sightNight));
    text = FormatText("%s\nfaction: %d\n%s", text.c_str(), faction,
                      vision != nullptr ? vision->DescribeCell(position).c_str() : "");
    return FormatText("%s\nstatus: %s", text.c_str(), turnState != kTurnIdle ? "Turing" : "Stop");
}

IShapeQuery& Building::GetShapeQuery() { return battlefield.SetScratchCircle(position, radius, radius * radius); }

void Building::Report() {
    battlefield.Messages()->AddBuildingRecord({id, 0, flags, position, battlefield.GetHeight(position), orientation, 2},
                                              messageMask);
}

// The old target is dropped even if the point turns out too near to give a usable direction.
void Building::TurnToward(const Vector2& point) {
    target = nullptr;
    const Vector2 d = point - position;
    if (d.LengthSquared() < kBuildingNearSquared) {
        return;
    }
    desiredOrientation = VectorAngle(d);
    turnRate = SignedTurnRate(orientation, desiredOrientation, steeringSpeed);
    if (turnRate != 0.0f) {
        turnState = kTurning;
        Report();
    } else {
        turnState = kTurnIdle;
    }
}

void Building::SetTarget(const Unit& unit) {
    if (&unit == target) {
        return;
    }
    target = &unit;
    // Makes the first Update compare the aim with the present heading, so a unit within 10 degrees
    // of it causes no turn yet.
    desiredOrientation = orientation;
    turnState = kTurning;
}

void Building::ClearTarget() {
    target = nullptr;
    turnState = kTurnIdle;
}

void Building::Turn() {
    orientation = WrapAngle(orientation + turnRate);
    // Snaps once the remaining gap fits in one step: from 0.95 towards 1.0 at 0.1 a frame the
    // heading reaches 1.05, the gap is 0.05, and it settles on 1.0 with rate 0.
    if (AngleBetween(orientation, desiredOrientation) <= std::fabs(turnRate)) {
        turnRate = 0.0f;
        orientation = desiredOrientation;
    }
}

void Building::Update() {
    if (turnState == kTurnIdle) {
        return;
    }
    if (target == nullptr) {
        Turn();
        // A zero rate is Turn's sign that the heading has been reached.
        if (turnRate == 0.0f) {
            ClearTarget();
        }
        return;
    }
    const float aim = VectorAngle(target->Position() - position);
    // Compares with the heading last aimed for, not the current one, so small movements of the
    // target neither restart the turn nor send a new record.
    if (AngleBetween(aim, desiredOrientation) > kBuildingRetargetAngle) {
        desiredOrientation = aim;
        turnRate = SignedTurnRate(orientation, desiredOrientation, steeringSpeed);
        if (turnRate == 0.0f) {
            return;
        }
        Report();
    }
    Turn();
}

}  // namespace zubo::game
