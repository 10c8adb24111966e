/*
 * Declares the shared table of integer constants together with its length, known at compile time.
 */
#pragma once

#include <array>
#include <cstddef>

#include "engine/python/bind/module.h"

namespace zubo::pymirel {

// Part of the array's type, so it must change with the entries: extra initialisers fail to
// compile, while missing ones leave empty entries at the end.
inline constexpr size_t kCcextConstantCount = 135;
extern const std::array<python::bind::IntConstant, kCcextConstantCount> kCcextConstants;

}  // namespace zubo::pymirel
