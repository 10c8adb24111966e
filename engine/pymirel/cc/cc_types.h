#pragma once

#include <array>
#include <cstddef>

#include "engine/python/bind/ui_objects.h"

namespace zubo::pymirel {

// A type of `cc`: it wraps the toolkit class "mirel2d::<name>".
struct CcTypeRow {
    const char* name;
    const char* base;
    python::bind::UiLayout layout;
};

inline constexpr size_t kCcTypeCount = 264;
extern const std::array<CcTypeRow, kCcTypeCount> kCcTypes;

}  // namespace zubo::pymirel
