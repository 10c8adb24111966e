/*
 * Declares the integer constants of ccui, whose count is part of the array's type.
 */
#pragma once

#include <array>
#include <cstddef>

#include "engine/python/bind/module.h"

namespace zubo::pymirel {

inline constexpr size_t kCcuiConstantCount = 168;
extern const std::array<python::bind::IntConstant, kCcuiConstantCount> kCcuiConstants;

}  // namespace zubo::pymirel
