#pragma once

#include <cstdint>

namespace zubo::game {

// Units below this radius, and obstacles below it, leave no mark on the tile grid.
inline constexpr float kMinimumStampRadius = 2.0f;

// The radius class value of a unit size: 0 below 2, otherwise the nearest of 3, 4, 5, 6, 8, 16,
// ..., 512 (the smaller on ties) to the radius, or to 2 for priority 0, so those all get 3.
float SnapRadius(int32_t radius, int32_t priority);

}  // namespace zubo::game
