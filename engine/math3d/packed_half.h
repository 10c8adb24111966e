#pragma once

#include <cstdint>

namespace zubo::math3d {

// Half floats as the baked lighting data stores them: the binary16 layout (sign, 5-bit exponent,
// 10-bit fraction) with the all-ones exponent read as an ordinary one, so there is no infinity or
// NaN and the largest magnitude is 131008. A float too large for that (infinity and NaN too) packs
// to 0x7FFF with its sign; everything else rounds to the nearest half, ties to even.
uint16_t PackHalf(float value);
// Exact; 0x7C00 is 65536.
float UnpackHalf(uint16_t half);

}  // namespace zubo::math3d
