/*
 * Creates projectiles and moves them one step per frame along a straight, homing, elliptical or
 * spiral path. MakeBullet resolves the source and target ids, then picks the class from the target
 * and the record's type. The base constructor clamps the start and converts the speed to distance
 * per frame, and each subclass sets a flight state only if its goal is not already within 0.01.
 * Step then moves the bullet until it calls Arrive. Homing bullets hold a plain pointer to their
 * unit, so OnUnitRemoved has to reach them before that unit is destroyed.
 */
#include "engine/battle/bullet.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/angles.h"
#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/building.h"
#include "engine/battle/bullet_kinds.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/portable_trig.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

constexpr float kBulletNearSquared = 0.0001f;  // 0.01 apart
constexpr int32_t kTypeStraightAtUnit = 1;
constexpr int32_t kTypeSmartGuided = 2;
constexpr int32_t kTypeEllipse = 3;
constexpr int32_t kTypeArchimedean = 4;

Vector2 Turned(const Vector2& v, float angle) {
    const Matrix2 r = RotationMatrix(angle);
    return {r.m[0] * v.x + r.m[1] * v.y, r.m[2] * v.x + r.m[3] * v.y};
}

}  // namespace

// The record's speed is per second: 900 at 30 frames a second becomes 30 per step. The square is
// kept so that the steps can compare distances without a root.
Bullet::Bullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction)
    : MovableUnit(record.id, field, faction),
      speed(static_cast<float>(record.speed) / static_cast<float>(field.Clock().FrameRate())),
      speedSquared(speed * speed) {
    position = field.Grid()->ClampToInner({0.0f, 0.0f}, start);
    sightDay = static_cast<float>(record.sight_day);
    sightNight = static_cast<float>(record.sight_night);
}

IShapeQuery& Bullet::GetShapeQuery() { return battlefield.SetScratchCircle(position, radius, radius * radius); }

Vector2 Bullet::EndPoint(const Vector2& target) const { return battlefield.Grid()->ClampToInner(position, target); }

// The constructors ask this before deriving a direction, as a vector of almost no length has none
// to offer.
bool Bullet::TooClose(const Vector2& point) const { return (point - position).LengthSquared() < kBulletNearSquared; }

// Null, with a log line, means that a positive source or target id matched nothing. A positive
// source id replaces the record's start point, and a unit or building also replaces its faction; a
// tree leaves the faction as recorded.
std::unique_ptr<Bullet> MakeBullet(const BulletRegistrationInfo& record, BattleField& field) {
    Vector2 start{record.x, record.z};
    int32_t faction = record.faction;
    if (record.source_id > 0) {
        float orientation = 0.0f;
        if (const Unit* unit = field.FindUnit(record.source_id)) {
            start = unit->Position();
            orientation = unit->Orientation();
            faction = unit->Faction();
        } else if (const Building* building = field.FindBuilding(record.source_id)) {
            start = building->Position();
            orientation = building->Orientation();
            faction = building->Faction();
        } else if (const Tree* tree = field.FindTree(record.source_id)) {
            start = tree->Position();
            orientation = tree->Orientation();
        } else {
            BattleLog(kBattleLogRejected, "source_id = %d not exist", record.source_id);
            return nullptr;
        }
        // Moves the start dx ahead along the source's heading, so the bullet can leave from the
        // source's edge instead of its centre. Bullets without a source skip this.
        start = start + RotateVector({static_cast<float>(record.dx), 0.0f}, orientation);
    }
    const Vector2 point{record.target_x, record.target_y};
    // An id of zero or less means the target is the recorded point. Guided types have no unit to
    // follow here and fly straight.
    if (record.target_id <= 0) {
        switch (record.type) {
            case kTypeEllipse:
                return std::make_unique<EllipseBullet>(record, field, start, faction, point);
            case kTypeArchimedean:
                return std::make_unique<ArchimedeanBullet>(record, field, start, faction, point);
            default:
                return std::make_unique<StraightBullet>(record, field, start, faction, point);
        }
    }
    // Only the guided classes receive the unit itself. The straight and elliptical ones get a copy
    // of its position, so they go to where it stood at launch. Archimedean has no case here and
    // falls to the default, a guided bullet.
    if (const Unit* unit = field.FindUnit(record.target_id)) {
        switch (record.type) {
            case kTypeStraightAtUnit:
                return std::make_unique<StraightBullet>(record, field, start, faction, unit->Position());
            case kTypeSmartGuided:
                return std::make_unique<SmartGuidedBullet>(record, field, start, faction, *unit);
            case kTypeEllipse:
                return std::make_unique<EllipseBullet>(record, field, start, faction, unit->Position());
            default:
                return std::make_unique<GuidedBullet>(record, field, start, faction, *unit);
        }
    }
    // The target id is not a unit, so its position is read once and the bullet flies to that fixed
    // point.
    std::array<float, 4> info{};
    if (!field.GetCurrentPositionInfo(record.target_id, info)) {
        BattleLog(kBattleLogRejected, "id_target = %d not exist", record.target_id);
        return nullptr;
    }
    const Vector2 at{info[0], info[1]};
    if (record.type == kTypeEllipse) {
        return std::make_unique<EllipseBullet>(record, field, start, faction, at);
    }
    return std::make_unique<StraightBullet>(record, field, start, faction, at);
}

StraightBullet::StraightBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& from,
                               int32_t faction, const Vector2& target)
    : Bullet(record, field, from, faction), end(EndPoint(target)) {
    if (!TooClose(end)) {
        Vector2 direction = end - position;
        Normalize(direction);
        velocity = direction * speed;
        flightState = kBulletToPoint;
        orientation = VectorAngle(velocity);
    }
}

void StraightBullet::Step() {
    const Vector2 d = end - position;
    // The dot product catches a bullet that has passed its end. With speed 10 and 25 to go, two
    // steps leave 5, and the third places it exactly on the end and arrives.
    if (d.LengthSquared() > speedSquared && velocity.Dot(d) > 0.0f) {
        position = position + velocity;
    } else {
        position = end;
        Arrive();
    }
}

GuidedBullet::GuidedBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& from,
                           int32_t faction, const Unit& unit)
    : Bullet(record, field, from, faction), target(&unit) {
    if (!TooClose(unit.Position())) {
        flightState = kBulletToUnit;
    }
}

// Aims afresh at the unit's current position each step, so the path bends as the unit moves. Once
// the gap is shorter than one step, the bullet lands on the unit.
void GuidedBullet::Step() {
    if (target == nullptr) {
        return;
    }
    Vector2 d = target->Position() - position;
    if (d.LengthSquared() >= speedSquared) {
        Normalize(d);
        position = position + d * speed;
        orientation = VectorAngle(target->Position() - position);
    } else {
        position = target->Position();
        Arrive();
    }
}

// Reports whether this bullet was following the removed unit, and leaves the pointer as it is.
bool GuidedBullet::OnUnitRemoved(int32_t id) { return target != nullptr && target->Id() == id; }

// Homes like its base while the unit exists; afterwards it flies straight to the unit's last
// position with the velocity set in OnUnitRemoved.
void SmartGuidedBullet::Step() {
    if (target != nullptr) {
        GuidedBullet::Step();
        return;
    }
    const Vector2 d = lastPosition - position;
    if (d.LengthSquared() > speedSquared && velocity.Dot(d) > 0.0f) {
        position = position + velocity;
    } else {
        position = lastPosition;
        Arrive();
    }
}

// Swaps the unit for its last position and answers false even on a match, unlike the base. The
// velocity is worked out here because the guided step does not maintain one.
bool SmartGuidedBullet::OnUnitRemoved(int32_t id) {
    if (target != nullptr && target->Id() == id) {
        lastPosition = target->Position();
        target = nullptr;
        if (!TooClose(lastPosition)) {
            Vector2 direction = lastPosition - position;
            Normalize(direction);
            velocity = direction * speed;
        }
    }
    return false;
}

EllipseBullet::EllipseBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& from,
                             int32_t faction, const Vector2& target)
    : Bullet(record, field, from, faction), end(EndPoint(target)) {
    if (!TooClose(end)) {
        start = position;
        orientation = VectorAngle(end - start);
        halfLength = (end - start).Length() * 0.5f;
        flightState = kBulletToPoint;
        sideRadius = static_cast<float>(record.rz);
    }
}

// Advances evenly along the straight line from start to end, not along the arc, and lifts the
// bullet sideways by the ellipse's height there. With halfLength 50 and travelled 20, along is -30
// and the side is 0.8 of sideRadius; it peaks at 50. The loop bound keeps the value under the root
// from going negative.
void EllipseBullet::Step() {
    if (travelled < 2.0f * halfLength) {
        const float along = travelled - halfLength;
        side = sideRadius * std::sqrt(1.0f - along * along / (halfLength * halfLength));
        // The offset is built as if the line ran along the x axis and then turned, so orientation
        // must keep the angle of the line during the flight.
        position = start + Turned({travelled, side}, orientation);
        travelled += speed;
    } else {
        position = end;
        Arrive();
    }
}

ArchimedeanBullet::ArchimedeanBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& from,
                                     int32_t faction, const Vector2& target)
    : Bullet(record, field, from, faction),
      end(EndPoint(target)),
      angularSpeed(static_cast<float>(record.rz) * kRadiansPerDegree / static_cast<float>(field.Clock().FrameRate())) {
    if (!TooClose(end)) {
        start = position;
        flightState = kBulletToPoint;
        startAngle = VectorAngle(end - start);
    }
}

// Places the bullet from the frame count, not from its last position: the radius grows by speed
// and the angle by angularSpeed each frame. It arrives once it is as far from the start as the end
// point is, and stays where the spiral took it. With speed 10 and an end 95 away, frame 10 reaches
// radius 100 and frame 11 arrives.
void ArchimedeanBullet::Step() {
    ++frames;
    if ((position - start).LengthSquared() >= (end - start).LengthSquared()) {
        Arrive();
        return;
    }
    const float r = speed * static_cast<float>(frames);
    const float theta = angularSpeed * static_cast<float>(frames) + startAngle;
    const Vector2 next = start + Vector2{static_cast<float>(PortableCos(static_cast<double>(theta))),
                                         static_cast<float>(PortableSin(static_cast<double>(theta)))} *
                                     r;
    // Needs the old position, so it comes before the assignment.
    orientation = VectorAngle(next - position);
    position = next;
}

}  // namespace zubo::game
