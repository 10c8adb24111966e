#pragma once

#include <cstdint>
#include <functional>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// What the tile grid reads of a unit to stamp its footprint.
struct UnitFootprint {
    Vector2 position;
    float radius = 0.0f;      // the snapped collision radius
    float heroRadius = 0.0f;  // nearly zero: half the radius stands in
    int32_t priority = 0;
    int32_t radiusClass = 0;  // the unit's own layer
    uint8_t group = 0;        // dynamic obstacle group 0 to 3
    uint8_t walkMask = 0xf0;  // the cells that block the unit's placement and line tests
    bool flying = false;
};

// A circular obstacle of a building; the second kind when its blocker flag is set.
struct CircleObstacle {
    Vector2 centre;
    float radius = 0.0f;
    bool secondKind = false;
};

// The battlefield's objects a newly added clearance layer must carry.
class ILayerOccupants {
public:
    virtual ~ILayerOccupants() = default;
    // Every unit, in ascending id order.
    virtual void VisitUnits(const std::function<void(const UnitFootprint&)>& visit) const = 0;
    // Every building, in ascending id order.
    virtual void VisitBuildings(const std::function<void(const CircleObstacle&)>& visit) const = 0;
    // Has every enabled gadget stamp itself on that layer only.
    virtual void ReapplyGadgets(int32_t layer) = 0;
};

// The ground heights of the map (the field of vision serves them).
class IHeightMap {
public:
    virtual ~IHeightMap() = default;
    // The interpolated ground height at a position.
    virtual float GetHeight(const Vector2& position) const = 0;
    // The height stored for the position's cell.
    virtual float GetCellHeight(const Vector2& position) const = 0;
};

}  // namespace zubo::game
