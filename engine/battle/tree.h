#pragma once

#include <cstdint>
#include <string>

#include "engine/battle/i_object.h"
#include "engine/battle/registration_records.h"
#include "engine/battle/spatial_hash.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

class BattleField;
class StateDigest;
struct TreeSight;

// A static, script-placed circular obstacle: while it stands it blocks the tile grid's cells
// under its circle (radius above 0) and raises the sight heights around it (sight radius above 0
// and sight height not 0). Created on the battlefield's inner area and never moved.
class Tree : public IObject, public ISpatialObject {
public:
    // Clamps the position onto the inner area along the line to the origin, marks the grids and
    // has the units standing in the circle shoved out.
    Tree(const TreeRegistrationInfo& record, BattleField& field);
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() override;

    std::string Describe() const override;
    uint64_t GetMemoryUsed() const override { return 60; }
    int32_t Id() const override { return id; }
    Vector2 Position() const override { return position; }
    float Radius() const override { return radius; }
    float Orientation() const { return orientation; }
    float SightRadius() const { return sightRadius; }
    uint16_t SightHeight() const { return sightHeight; }
    void Digest(StateDigest& digest) const;

private:
    bool BlocksSight() const { return sightRadius > 0.0f && sightHeight != 0; }
    TreeSight Sight() const;

    BattleField& field;
    int32_t id;
    Vector2 position;
    float orientation;
    float radius;
    float sightRadius;
    uint16_t sightHeight;
};

}  // namespace zubo::game
