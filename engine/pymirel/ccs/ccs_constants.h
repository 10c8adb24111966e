/*
 * Declares a table of integer constants whose length is fixed by its type.
 */
#pragma once

#include <array>
#include <cstddef>

#include "engine/python/bind/module.h"

namespace zubo::pymirel {

inline constexpr size_t kCcsConstantCount = 98;
extern const std::array<python::bind::IntConstant, kCcsConstantCount> kCcsConstants;

}  // namespace zubo::pymirel
