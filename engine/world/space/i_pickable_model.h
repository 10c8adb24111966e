#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// What scene picking asks of a model (kind 4): whether it takes part and where a ray meets it.
class IPickableModel {
public:
    virtual bool IsPickable() const = 0;
    // The ray origin + direction x s, s from 0 to t, against the triangles (precise) or the box; on a
    // hit t becomes the hit's s (the box's entry, 0 from inside).
    virtual bool HitByRayAt(const Vector3& origin, const Vector3& direction, float& t, bool precise, int32_t* subMesh,
                            int32_t* triangle, const Vector3* scale) = 0;

protected:
    ~IPickableModel() = default;
};

}  // namespace zubo::world
