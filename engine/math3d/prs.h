#pragma once

#include <cstdint>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::math3d {

// Position, rotation quaternion and scale of a sampled pose. With the flag set the rotation is
// interpolated on its three Euler angles instead of along the sphere.
struct PRS {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    uint8_t flag = 0;

    // Moves this pose towards other by t; a NaN t changes nothing. Position and scale go linearly,
    // each left alone when the two are equal within the near tolerance, the rotation by spherical
    // interpolation unless the two are equal within it.
    void Lerp(const PRS& other, float t);
};

}  // namespace zubo::math3d
