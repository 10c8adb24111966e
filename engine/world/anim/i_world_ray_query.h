#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// The ray query of the current scene's collision scene.
class IWorldRayQuery {
public:
    virtual ~IWorldRayQuery() = default;
    // True with the hit point when the segment from..to hits the collision scene.
    virtual bool RayQuery(const Vector3& from, const Vector3& to, int32_t group, uint32_t mask, int32_t kind,
                          int32_t flags, Vector3& hit) = 0;
};

}  // namespace zubo::world
