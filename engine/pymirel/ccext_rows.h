#pragma once

// The method tables of `ccext`'s types, by family.
#include <span>

#include "engine/pymirel/cc_rows.h"

namespace zubo::pymirel {

std::span<const CcTypeMethods> ReaderMethods();

}  // namespace zubo::pymirel
