#pragma once

#include <cstdint>

#include "engine/math3d/quaternion.h"

namespace zubo::world {

// Smallest-three quaternions: the top two bits name the component left out, the three stored
// ones follow in x, y, z, w order after it, each mapped from [-1/sqrt 2, 1/sqrt 2]; the missing
// component is the non-negative root of what is left.
Quaternion DecodeQuaternion32(uint32_t packed);
Quaternion DecodeQuaternion48(uint16_t w0, uint16_t w1, uint16_t w2);

}  // namespace zubo::world
