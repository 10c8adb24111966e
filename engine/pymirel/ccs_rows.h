#pragma once

// The method tables of `ccs`'s types, by family.
#include <span>

#include "engine/pymirel/cc_rows.h"

namespace zubo::pymirel {

std::span<const CcTypeMethods> TimelineMethods();
std::span<const CcTypeMethods> FrameMethods();

}  // namespace zubo::pymirel
