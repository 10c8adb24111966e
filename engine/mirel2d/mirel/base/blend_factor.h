#pragma once

#include <cstdint>

namespace mirel2d {

// The engine device's code of a graphics-library blend factor (as particle files carry them):
// ZERO 1, ONE 2, SRC_COLOR 3 ... SRC_ALPHA_SATURATE 11; anything else is ONE.
int32_t ConvertGLBlendFactor(uint32_t glFactor);

}  // namespace mirel2d

namespace mirel2d {

// A source and a destination factor in the device's blend codes, not graphics-library constants.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;

    bool operator==(const BlendFunc&) const = default;

    // Blending off: one and zero.
    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

}  // namespace mirel2d

namespace mirel2d {

// The blend function a node draws with: premultiplied blending adds the whole colour over what lies
// below, so with neither the texels nor the vertex colours premultiplied a translucent node would
// draw opaque; it takes straight alpha then.
BlendFunc DrawnBlendFunc(const BlendFunc& asked, bool coloursPremultiplied, bool texelsPremultiplied);

}  // namespace mirel2d
