#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// The rotation a directional light's shadow camera looks along the light with: right = direction x
// (0, 1, 0), or (0, 0, 1) for a light straight up or down; up = normalise(right x direction); the basis
// is the engine's direction-and-up matrix, which takes a world axis for a parallel up.
inline Matrix LightViewRotation(const Vector3& direction) {
    Vector3 right = direction.Cross(Vector3(0.0f, 1.0f, 0.0f));
    if (right.x == 0.0f && right.y == 0.0f && right.z == 0.0f)
        right = Vector3(0.0f, 0.0f, 1.0f);
    return Matrix::FromDirectionAndUp(direction, right.Cross(direction).Normalized());
}

}  // namespace zubo::world
