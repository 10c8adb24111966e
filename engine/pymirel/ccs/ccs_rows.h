#pragma once

// The method tables of `ccs`'s types, by family.
#include <cstdint>
#include <span>

#include "engine/pymirel/cc/cc_rows.h"

namespace zubo::pymirel {

// The studio classes' memory estimate, read as the scripts' 32-bit int.
template <typename T>
uint32_t StudioMemoryOf(T& object) {
    return static_cast<uint32_t>(object.GetMemSize());
}

std::span<const CcTypeMethods> TimelineMethods();
std::span<const CcTypeMethods> FrameMethods();
std::span<const CcTypeMethods> ArmatureMethods();
std::span<const CcTypeMethods> ArmatureDataMethods();
std::span<const CcTypeMethods> StudioActionMethods();
std::span<const CcTypeMethods> GUIReaderMethods();
std::span<const CcTypeMethods> ComponentMethods();
std::span<const CcTypeMethods> SceneReaderMethods();

}  // namespace zubo::pymirel
