/*
 * Holds the numeric ids by which engine values are named, together with the byte sizes of their
 * shapes, a colour conversion and the table that ties instance buffer kinds to ids. Everything is
 * a compile-time constant or an inline function, so the header can be included anywhere.
 */
#pragma once

#include <array>
#include <cstdint>

namespace zubo::render::semantic {

// Engine semantic ids that the writers serve.
enum : uint32_t {
    // Each id is written out because the numbering has gaps, such as 1 to 10 or 128 to 131; an
    // entry added in between must not shift the others. The enum is unscoped over uint32_t, so an
    // id goes into a plain integer field without a cast.
    kDiffuseMap = 1,
    kLightMapScale = 10,
    kAlphaRef = 18,
    kTFactor = 19,
    kBrightnessControllFactor = 22,
    kLastMaterial = 36,
    kWorld = 38,
    kWorldLastFrame = 39,
    kView = 40,
    kProjection = 41,
    kWorldView = 42,
    kViewProjection = 43,
    kWorldViewProjection = 44,
    kInverseWorld = 45,
    kInverseView = 46,
    kInverseWorldView = 47,
    kSubmeshBoundsInfo = 49,
    kCameraInfo = 50,
    kZBufferParams = 51,
    kCameraPosition = 52,
    kInstPrs = 53,
    kInstPrsLm = 54,
    kInstFakeLm = 55,
    kViewportTrans = 56,
    kViewerPosition = 57,
    kLightPosition = 58,
    kLightDirection = 59,
    kLightNum = 60,
    kShadowLightAttr = 61,
    kDirLightAttr = 62,
    kPointLightAttrs = 63,
    kDepthBuffer = 64,
    kShadowMap = 65,
    kShadowInfo = 66,
    kShadowInfoEx = 67,
    kLightViewProj = 68,
    kInvLightView = 69,
    kShadowBlendAll = 70,
    kFowMap = 71,
    kScreenSize = 75,
    kRTSize = 76,
    kFrameTime = 77,
    kFrameTimeHigh = 78,
    kFrameTimeCycle = 79,
    kCurrentRenderTarget = 82,
    kDynamicResolutionRT = 83,
    kLightmapTintColor = 84,
    kLightmapTintFactor = 85,
    kLightmapEnv = 86,
    kLightmapDir = 87,
    kLightmapPoint = 88,
    kNoLightmapColor = 89,
    kIrrandianceMap0 = 90,
    kIrrandianceMap1 = 91,
    kAmbient = 92,
    kCubeAmbient = 93,
    kFogEnable = 94,
    kFogColor = 95,
    kHeightFogStartDis = 96,
    kFogInfo = 97,
    kFogExponent = 98,
    kSkyHeightFogInfo = 99,
    kSunFogInfo = 100,
    kSunDir = 101,
    kWeatherInfo = 102,
    kRNMWeigh = 103,
    kVegetWaveParams = 104,
    kGrassCollisionA = 105,
    kVegetVisibleRange = 106,
    kStaticEnv = 107,
    kShadowAlpha = 108,
    kPrefilteredEnv = 109,
    kIrradSHR = 110,
    kIrradSHG = 111,
    kIrradSHB = 112,
    kTexTransform0 = 113,
    kSkinBones = 114,
    kSHAttribute = 115,
    kVFSceneDepthMap = 117,
    kVFBackDepthMap = 118,
    kVFColor = 119,
    kVFDensity = 120,
    kHeightFogInfo = 121,
    kDynamicGi = 122,
    kScreenOpaqueMap = 123,
    kSunPosition = 124,
    kVideoTexture = 125,
    kVideoTextureInfo = 126,
    kTodProbeGI = 127,
    kVolProbeGIR = 128,
    kVolProbeGITA = 131,
    kPreIntegratedGF = 132,
    kGpuParticlePos = 133,
};

// Byte sizes of the value shapes.
inline constexpr uint32_t kVectorBytes = 16;
// Sixteen floats, or four vectors of 16 bytes.
inline constexpr uint32_t kMatrixBytes = 64;

// 0xAARRGGBB as (r, g, b, a) in 0..1.
inline std::array<float, 4> ArgbToFloats(uint32_t argb) {
    // The shift binds tighter than the mask, so each channel is moved down first and then cut to 8
    // bits. 0x80FF0000 gives (1, 0, 0, 128 / 255), about 0.502 for alpha, which comes last
    // although it is the top byte.
    return {static_cast<float>(argb >> 16 & 0xFF) / 255.0f, static_cast<float>(argb >> 8 & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24 & 0xFF) / 255.0f};
}

// Instance buffer kinds and their record sizes.
struct InstanceKind {
    uint32_t kind;
    uint32_t semantic;
    // Bytes from one instance's record to the next.
    uint32_t recordBytes;
};
// The record sizes are whole vectors: 48, 64 and 80 bytes are 3, 4 and 5 of them. The kinds are
// not consecutive, so a row is found by comparing its kind, not by using the kind as an index.
inline constexpr InstanceKind kInstanceKinds[] = {{7, kInstPrs, 48}, {8, kInstPrsLm, 64}, {10, kInstFakeLm, 80}};

}  // namespace zubo::render::semantic
