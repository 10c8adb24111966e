/*
 * Declares one shared table of integer constants, its length fixed at compile time.
 */
#pragma once

#include <array>
#include <cstddef>

#include "engine/python/bind/module.h"

namespace zubo::pymirel {

inline constexpr size_t kCcConstantCount = 543;
extern const std::array<python::bind::IntConstant, kCcConstantCount> kCcConstants;

}  // namespace zubo::pymirel
