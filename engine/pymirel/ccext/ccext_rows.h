#pragma once

// The method tables of `ccext`'s types, by family.
#include <span>

#include "engine/pymirel/cc/cc_rows.h"

namespace zubo::pymirel {

std::span<const CcTypeMethods> ReaderMethods();
std::span<const CcTypeMethods> ControlMethods();
std::span<const CcTypeMethods> ExtensionScrollViewMethods();
std::span<const CcTypeMethods> ExtensionTableViewMethods();

}  // namespace zubo::pymirel
