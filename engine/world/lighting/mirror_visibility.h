#pragma once

#include <array>

#include "engine/math3d/frustum.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

// The scene's mirror culling: with a radius above 0 a mirror is drawn only within that horizontal reach
// of the centre (widened by its own size); otherwise while its box is in the camera's frustum.
struct MirrorCulling {
    Vector3 center;
    float radius = 0.0f;
};

// A mirror's world placement.
struct MirrorPlacement {
    Vector3 position;
    math3d::Matrix3 rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// The reflection plane (normal, normal · position) of a mirror the camera sees: false when the culling
// drops it or the camera is not in front of its surface.
bool FindReflectionPlane(const MirrorCulling& culling, const MirrorPlacement& mirror, const Vector3& camera,
                         const math3d::Frustum& frustum, std::array<float, 4>& plane);

}  // namespace zubo::world
