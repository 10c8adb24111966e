#pragma once

#include <numbers>

namespace zubo::math3d {

// One pi for every math test: the tests of one library compile together in a batch.
inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace zubo::math3d
