#pragma once

#include <cstdint>

namespace mirel2d {

// The stencil bits the clipping nodes and the clipping layouts share, one a nesting level from
// bit 0 up, so either nests inside the other. Nesting past the device's 8 bits adds no layer
// (logged once): the children then clip as the enclosing layers allow. Render pass only.
class StencilLayers {
public:
    static constexpr int32_t kStencilBits = 8;

    // Takes the next bit; false when none is left.
    static bool raise();
    static void lower();
    // The bit of the innermost layer, -1 outside every one.
    static int32_t current();
    // The innermost layer's bit and the bits of every enclosing layer with it.
    static uint32_t mask() { return 1u << current(); }
    static uint32_t maskAndBelow() { return mask() | (mask() - 1u); }
};

}  // namespace mirel2d
