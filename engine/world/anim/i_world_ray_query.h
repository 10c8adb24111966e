#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// The ray query of the current scene's collision scene.
class IWorldRayQuery {
public:
    virtual ~IWorldRayQuery() = default;
    // True with the hit point when the segment from..to hits the collision scene: the triangle colour,
    // the mask and the group judged by the filter kind (0 include, 1 exclude, 2 inequal, 3 equal).
    virtual bool RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                          int32_t filter, Vector3& hit) = 0;
};

}  // namespace zubo::world
