#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zubo::gl {

// The feature and driver-bug flags the OpenGL device consults, in record order.
enum class GLFeature : uint8_t {
    CubeMap,
    Depth24,
    Depth32,
    Stencil8,
    FloatTextures,
    NonPowerOfTwo,
    Anisotropic,
    DepthTexture,
    PackedDepthStencil,
    Bgra8888,
    LimitedNonPowerOfTwo2D,
    LodBias,
    BlendMinMax,
    Bgra8888Apple,
    EglImageExternal,
    NonPowerOfTwo2DMipmap,
    TextureStorage,
    PixelBufferObject,
    BgrFormats,
    DesktopOnly,
    BorderClampNV,
    Stencil8Texture,
    BorderClampEXT,
    BorderClampOES,
    BugActiveUniformArraySize,
    BugActiveAttributeCount,
    BugUnsynchronizedMapping,
    Count,
    // Not "None": X11 makes that a macro.
    NoFeature = 0xFF,
};

struct GLFeatures {
    std::array<uint8_t, static_cast<size_t>(GLFeature::Count)> flags{};

    bool Has(GLFeature feature) const { return flags[static_cast<size_t>(feature)] != 0; }
    void Set(GLFeature feature) { flags[static_cast<size_t>(feature)] = 1; }
};

}  // namespace zubo::gl
