#pragma once

#include <cstdint>
#include <string>

#include "engine/battle/registration_records.h"
#include "engine/battle/unit_base.h"

namespace zubo::game {

class Unit;

// A fixed circle that blocks the grid under it, sees, and turns on the spot towards a point or
// after a unit it tracks. The building manager owns it; the battlefield must outlive it.
class Building final : public MovableUnit {
public:
    static constexpr int32_t kTurnIdle = 0;
    static constexpr int32_t kTurning = 4;

    // Stamps its circle on every layer and shoves the units standing in it out.
    Building(const BuildingRegistrationInfo& record, BattleField& battlefield);
    ~Building() override;
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    std::string Describe() const override;
    uint64_t GetMemoryUsed() const override { return 100; }
    IShapeQuery& GetShapeQuery() override;

    // One frame of turning.
    void Update();
    // Drops the target and turns towards a point at least 0.01 away.
    void TurnToward(const Vector2& point);
    void SetTarget(const Unit& unit);
    void ClearTarget();
    const Unit* Target() const { return target; }
    int32_t TurnState() const { return turnState; }
    bool Blocker() const { return blocker; }
    float SteeringSpeed() const { return steeringSpeed; }

private:
    void Turn();
    void Report();

    const Unit* target = nullptr;
    bool blocker;
    float steeringSpeed;
    int32_t turnState = kTurnIdle;
};

}  // namespace zubo::game
