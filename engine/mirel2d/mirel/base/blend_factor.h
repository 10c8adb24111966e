#pragma once

#include <cstdint>

namespace mirel2d {

// The engine device's code of a graphics-library blend factor (as particle files carry them):
// ZERO 1, ONE 2, SRC_COLOR 3 ... SRC_ALPHA_SATURATE 11; anything else is ONE.
int32_t ConvertGLBlendFactor(uint32_t glFactor);

}  // namespace mirel2d
