#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math3d/vector3.h"

namespace zubo::world {

// The effects' cheap length: the largest absolute component and a quarter of the other two.
inline float FastLength(const Vector3& v) {
    const float a = std::fabs(v.x), b = std::fabs(v.y), c = std::fabs(v.z);
    const float largest = std::max({a, b, c});
    return largest + 0.25f * (a + b + c - largest);
}

}  // namespace zubo::world
