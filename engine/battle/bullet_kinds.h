#pragma once

#include <cstdint>
#include <string>

#include "engine/battle/bullet.h"

namespace zubo::game {

// Straight to a point; also where a unit stood when fired.
class StraightBullet final : public Bullet {
public:
    StraightBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction,
                   const Vector2& target);
    std::string Describe() const override { return "StraightBullet"; }
    uint64_t GetMemoryUsed() const override { return sizeof(*this); }
    void Step() override;

private:
    Vector2 velocity{0.0f, 0.0f};
    Vector2 end;
};

// Homes in on a unit; deleted with it.
class GuidedBullet : public Bullet {
public:
    GuidedBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction,
                 const Unit& target);
    std::string Describe() const override { return "GuidedBullet"; }
    uint64_t GetMemoryUsed() const override { return sizeof(*this); }
    void Step() override;
    bool OnUnitRemoved(int32_t id) override;

protected:
    const Unit* target;
};

// Homes in on a unit and, when it goes, flies on straight to where it was.
class SmartGuidedBullet final : public GuidedBullet {
public:
    using GuidedBullet::GuidedBullet;
    std::string Describe() const override { return "SmartGuidedBullet"; }
    uint64_t GetMemoryUsed() const override { return sizeof(*this); }
    void Step() override;
    bool OnUnitRemoved(int32_t id) override;

private:
    Vector2 lastPosition{0.0f, 0.0f};
    Vector2 velocity{0.0f, 0.0f};
};

// Half an ellipse over the start-end segment, bulging to the left of the flight for positive rz.
class EllipseBullet final : public Bullet {
public:
    EllipseBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction,
                  const Vector2& target);
    std::string Describe() const override { return "EllipseBullet"; }
    uint64_t GetMemoryUsed() const override { return sizeof(*this); }
    void Step() override;

private:
    Vector2 start{0.0f, 0.0f};
    Vector2 end;
    float travelled = 0.0f;
    float side = 0.0f;
    float halfLength = 0.0f;
    float sideRadius = 0.0f;
};

// A spiral out from the start at rz degrees a second, ending at the end point's distance.
class ArchimedeanBullet final : public Bullet {
public:
    ArchimedeanBullet(const BulletRegistrationInfo& record, BattleField& field, const Vector2& start, int32_t faction,
                      const Vector2& target);
    std::string Describe() const override { return "ArchimedeanBullet"; }
    uint64_t GetMemoryUsed() const override { return sizeof(*this); }
    void Step() override;

private:
    Vector2 start{0.0f, 0.0f};
    Vector2 end;
    float angularSpeed;
    float startAngle = 0.0f;
    int32_t frames = 0;
};

}  // namespace zubo::game
