#pragma once

#include <cstdint>

namespace zubo::python {

// A weather colour as scripts see it, 0xAARRGGBB, and as the weather holds it, four floats (red,
// green, blue, alpha) nominally 0 to 1. Each channel packs as its float times 255, truncated toward
// zero, low 8 bits; a channel that is not finite or lies beyond the int range packs as 0.
uint32_t PackWeatherColor(const float (&color)[4]);
// Each byte divided by 255.
void UnpackWeatherColor(uint32_t argb, float (&color)[4]);

}  // namespace zubo::python
