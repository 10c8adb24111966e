#pragma once

#include <cstdint>

namespace zubo {

// 32-bit float to 16-bit half through two 512-entry tables indexed by sign and exponent. Truncates:
// too large becomes infinity, too small a signed zero, and a NaN stays a NaN.
uint16_t FloatToHalf(float value);
// The half widened through a 65,536-entry table; exact.
float HalfToFloat(uint16_t half);

// 1.0 as a half (0x3C00), converted once before the program's entry.
extern const uint16_t HalfOne;

}  // namespace zubo
