#pragma once

#include <array>
#include <cstdint>

#include "engine/math3d/quaternion.h"

namespace zubo::world {

// Smallest-three quaternions: the top two bits name the component left out, the three stored
// ones follow in x, y, z, w order after it, each mapped from [-1/sqrt 2, 1/sqrt 2]; the missing
// component is the non-negative root of what is left.
Quaternion DecodeQuaternion32(uint32_t packed);
Quaternion DecodeQuaternion48(uint16_t w0, uint16_t w1, uint16_t w2);

// The inverses: the largest component is left out (ties go to y, then z, then w, then x) after the
// whole quaternion is negated where it is negative, as the decoders give it back non-negative. The
// 32-bit form negates q in place.
uint32_t EncodeQuaternion32(Quaternion& q);
std::array<uint16_t, 3> EncodeQuaternion48(const Quaternion& q);

}  // namespace zubo::world
