/*
 * Translates graphics-library blend factors into device codes and chooses the blend function
 * actually drawn with, keeping no state.
 */
#include "engine/mirel2d/mirel/base/blend_factor.h"

namespace mirel2d {

// Each pair is source, then destination: 1 is ZERO, 2 ONE, 5 SRC_ALPHA and 6 ONE_MINUS_SRC_ALPHA.
const BlendFunc BlendFunc::DISABLE = {2, 1};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {2, 6};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {5, 6};
const BlendFunc BlendFunc::ADDITIVE = {5, 2};

int32_t ConvertGLBlendFactor(uint32_t glFactor) {
    constexpr uint32_t kGlZero = 0;
    constexpr uint32_t kGlSrcColor = 0x0300;
    constexpr uint32_t kGlSrcAlphaSaturate = 0x0308;
    constexpr int32_t kDeviceZero = 1;
    constexpr int32_t kDeviceOne = 2;
    constexpr int32_t kDeviceSrcColor = 3;
    if (glFactor == kGlZero) {
        return kDeviceZero;
    }
    // SRC_COLOR (768) to SRC_ALPHA_SATURATE (776) run in the order of the device's 3 to 11; ONE
    // and every other value are ONE.
    if (glFactor >= kGlSrcColor && glFactor <= kGlSrcAlphaSaturate) {
        // SRC_ALPHA, 0x0302, lies 2 past the start and becomes 5.
        return kDeviceSrcColor + static_cast<int32_t>(glFactor - kGlSrcColor);
    }
    return kDeviceOne;
}

BlendFunc DrawnBlendFunc(const BlendFunc& asked, bool coloursPremultiplied, bool texelsPremultiplied) {
    // Only this exact pair is swapped, and either flag being true keeps it; other functions pass
    // through unchanged.
    if (asked == BlendFunc::ALPHA_PREMULTIPLIED && !coloursPremultiplied && !texelsPremultiplied) {
        return BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    return asked;
}

}  // namespace mirel2d
