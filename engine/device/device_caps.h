#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "engine/device/pixel_format.h"

namespace zubo::device {

// What an effect needs of the device. The profile names are not compared.
struct CapsRequirement {
    std::string vertexProfile;
    std::string pixelProfile;
    uint32_t vertexShaderConstants = 0;
    uint32_t textureUnits = 0;
    uint32_t userClipPlanes = 0;
    uint32_t textureBlendStages = 0;
    uint8_t separateAlphaBlend = 0;
    uint8_t twoSidedStencil = 0;
};

// Capability flags, numbered from 1 as the back ends document them.
enum CapFlag : unsigned {
    kCapAnyTextureSize = 1,
    kCapTempStageRegister = 2,
    kCapTwoSidedStencil = 3,
    kCapPerStageConstant = 4,
    kCapSeparateAlphaBlend = 5,
    kCapBorderAddress = 6,
    kCapPixelCentersWhole = 7,
    kCap32BitIndices = 12,
    kCapInstancing = 13,
    kCapTextureLodBias = 15,
    kCapWholeBufferMapping = 17,
    kCapBufferRangeMapping = 18,
    kCapOpenGLInterface = 19,
    kCapPackedDepthStencil = 20,
    kCapDepth24 = 21,
};
inline constexpr unsigned kCapFlagCount = 21;

enum FurtherCapFlag : unsigned {
    kCapProgramBinaries = 1,
    kCapDepthTextures = 2,
    kCapFloatTextures = 3,
    kCapBufferMapping = 5,
    kCapHalfFloatVertices = 6,
    kCapDeleteShadersAfterLink = 7,
    // Vertices can be streamed out of a draw: the GPU skin cache skins into buffers this way.
    kCapGpuSkinCache = 8,
};
inline constexpr unsigned kFurtherCapFlagCount = 8;

// The capability record a back end fills in Initialize.
struct DeviceCaps {
    DeviceCaps();

    uint32_t maxTextureUnits = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxActiveLights = 0;
    uint32_t maxUserClipPlanes = 0;
    uint32_t maxVertexBlendMatrices = 0;
    uint32_t maxVertexShaderConstants = 0;
    uint32_t secondTextureUnitLimit = 0;
    // The most samples a multisampled surface may have; 0 when the back end does not say.
    uint32_t maxSamples = 0;
    float maxPointSize = 0.0f;
    float maxAnisotropy = 1.0f;
    uint32_t maxTextureSize = 2048;
    uint32_t depthBits = 0;
    // Index 0 is flag 1.
    std::array<bool, kCapFlagCount> flags{};
    std::string bestVertexProfile;
    std::string bestPixelProfile;
    std::array<bool, kFurtherCapFlagCount> furtherFlags{};
    std::array<bool, kPixelFormatCodeCount> supportedFormats{};
    std::set<std::string> vertexProfiles;
    std::set<std::string> pixelProfiles;

    bool Flag(unsigned number) const { return flags[number - 1]; }
    void SetFlag(unsigned number, bool on) { flags[number - 1] = on; }
    bool FurtherFlag(unsigned number) const { return furtherFlags[number - 1]; }
    void SetFurtherFlag(unsigned number, bool on) { furtherFlags[number - 1] = on; }

    bool Meets(const CapsRequirement& requirement) const;
};

}  // namespace zubo::device
