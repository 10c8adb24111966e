#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/battle/registration_records.h"
#include "engine/battle/unit_base.h"

namespace zubo::game {

class Unit;

// Bullet flight states.
inline constexpr int32_t kBulletArrived = 0;
inline constexpr int32_t kBulletToPoint = 4;
inline constexpr int32_t kBulletToUnit = 5;

// A projectile flying one frame at a time along its kind's trajectory. It touches neither the
// grid nor the hashes; the scripts read its status. The bullet manager owns it.
class Bullet : public MovableUnit {
public:
    IShapeQuery& GetShapeQuery() override;
    virtual void Step() = 0;
    void Arrive() { flightState = kBulletArrived; }
    // True asks the manager to delete the bullet.
    virtual bool OnUnitRemoved(int32_t) { return false; }
    int32_t FlightState() const { return flightState; }
    float Speed() const { return speed; }

protected:
    Bullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction);
    // The end point of a flight to a point: the target clamped onto the inner area.
    Vector2 EndPoint(const Vector2& target) const;
    bool TooClose(const Vector2& point) const;

    float speed;
    float speedSquared;
    int32_t flightState = kBulletArrived;
};

// The bullet a record describes, or none (with a log line) when its source or non-unit target
// is missing.
std::unique_ptr<Bullet> MakeBullet(const BulletRegistrationInfo& record, BattleField& field);

}  // namespace zubo::game
