#pragma once

// The short-named integer constants the layout loader's additions put into `cc`, beside the long
// names `cc` has from the start (KEYCODE_KEY_A beside EVENTKEYBOARD_KEYCODE_KEY_A).
#include <array>
#include <cstddef>

#include "engine/python/bind/module.h"

namespace zubo::pymirel {

inline constexpr size_t kCcShortConstantCount = 523;
extern const std::array<python::bind::IntConstant, kCcShortConstantCount> kCcShortConstants;

}  // namespace zubo::pymirel
