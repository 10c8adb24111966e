#pragma once

#include <array>
#include <cstdint>

#include "engine/battle/i_object.h"
#include "engine/battle/spatial_hash.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class BattleField;
class IShapeQuery;

// Unit flag word bits.
inline constexpr uint32_t kUnitFlying = 0x1;
inline constexpr uint32_t kUnitNoObstacle = 0x2;
inline constexpr uint32_t kUnitInvisible = 0x4;
inline constexpr uint32_t kUnitTrueSight = 0x8;
inline constexpr uint32_t kUnitNotShortRange = 0x10;
inline constexpr uint32_t kUnitPathQueued = 0x20;
inline constexpr uint32_t kUnitUnobstructedSight = 0x40;
inline constexpr uint32_t kUnitNoClientMessages = 0x100;
inline constexpr uint32_t kUnitTeleportFarMoves = 0x100000;
inline constexpr uint32_t kUnitRaisedPathingPriority = 0x1000000;
inline constexpr uint32_t kUnitLiftedForMove = 0x10000000;

// A battlefield object with a circle: units, buildings and bullets.
class UnitBase : public IObject, public ISpatialObject {
public:
    // The object's own circle, in the battlefield's scratch circle query.
    virtual IShapeQuery& GetShapeQuery() = 0;
    // x, z, radius and orientation as their bit patterns.
    std::array<uint32_t, 4> GetPlacement() const;

    int32_t Id() const override { return id; }
    Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    float Orientation() const { return orientation; }
    float ModelRadius() const { return modelRadius; }
    BattleField& Field() const { return battlefield; }

protected:
    UnitBase(int32_t id, BattleField& battlefield) : id(id), battlefield(battlefield) {}

    int32_t id;
    BattleField& battlefield;
    Vector2 position{0.0f, 0.0f};
    float orientation = 0.0f;
    float radius = 0.0f;
    float modelRadius = 0.0f;
};

// An object that moves, turns, belongs to a faction and sees.
class MovableUnit : public UnitBase {
public:
    uint32_t FlagWord() const override { return flags; }
    uint8_t Group() const { return group; }
    int32_t Faction() const { return faction; }
    uint8_t MessageMask() const { return messageMask; }
    float DesiredOrientation() const { return desiredOrientation; }
    float TurnRate() const { return turnRate; }
    float SightDay() const { return sightDay; }
    float SightNight() const { return sightNight; }
    // Factions above 3 become 3.
    void SetFaction(int32_t value);
    void SetSightRange(int32_t day, int32_t night);
    // The invisible, true-sight and unobstructed-sight bits.
    void SetFlagBit(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

protected:
    // Factions above 3 become 3.
    MovableUnit(int32_t id, BattleField& battlefield, int32_t faction);

    uint8_t group = 0;
    int32_t faction;
    uint8_t visibilityMask = 0x0f;
    uint8_t messageMask = 0x0f;  // goes with every movement message
    float desiredOrientation = 0.0f;
    float turnRate = 0.0f;
    float sightDay = 0.0f;
    float sightNight = 0.0f;
    uint32_t flags = 0;
};

}  // namespace zubo::game
