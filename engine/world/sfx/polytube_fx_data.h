#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

namespace zubo::world {

// "PolyTube": a trail of sections left behind the effect.
class PolytubeFxData final : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;
    // Read whole, so that the effect refuses a longer name instead of using a cut one.
    static constexpr size_t kColorNameField = kPathField;

    PolytubeFxData() : SfxBaseData(kPolyTube) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    // After the sprite-atlas replacement.
    char texture[kPathField] = {};
    float trailWidth = 1.0f;
    float trailLength = 60.0f;
    float sectionLifespan = 2.0f;
    uint32_t allignment = 0;
    uint32_t texStyle = 0;
    int32_t blendMode = 0;
    uint32_t colorStyle = 1;
    uint32_t alphaStyle = 0xFFFFFFFF;
    uint32_t parentLevel = 0;
    float nodeLen = 0.0f;
    uint32_t textureClockRotate = 0;
    char decalTech[kPathField] = {};
    char effectColorName[kColorNameField] = {};
    uint32_t midIntrpSum = 0;
    float earlierTime = 0.0f;
    float shakeLife = 1.5f;
    float shakeFreq = 3.0f;
    float sprSpeedRate = 1.0f;
    bool isSprBlend = false;
    bool textureFlip = false;
    Vector3 windStrength;
    float firstFrameDisplayScale = 0.0f;
    math3d::ColorCurve color;
    math3d::Curve dist;
    math3d::Curve widthScale;
    // Loaded on the main thread by the first effect that starts of this description.
    mutable FxTexture loadedTexture;
};

// "PolyTubeEx": a trail whose sections carry inertia.
class PolytubeExFxData final : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;
    // Read whole, so that the effect refuses a longer name instead of using a cut one.
    static constexpr size_t kColorNameField = kPathField;

    PolytubeExFxData() : SfxBaseData(kPolyTubeEx) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    uint32_t parentLevel = 0;
    float sectionLifespan = 2.0f;
    float sectionMaxLen = 2.0f;
    float width = 1.0f;
    uint32_t alignment = 0;
    uint32_t textureClockRotate = 0;
    bool textureFlip = false;
    uint32_t texStyle = 0;
    float sprSpeedRate = 1.0f;
    float inertiaInit = 0.0f;
    float speedFalloff = 0.0f;
    float centrifuge = 0.0f;
    Vector3 windStrength;
    uint32_t colorStyle = 1;
    uint32_t alphaStyle = 0xFFFFFFFF;
    math3d::ColorCurve color;
    float shakeFreq = 3.0f;
    math3d::Curve dist;
    float lenUvScale = 0.1f;
    int32_t blendMode = 0;
    // After the sprite-atlas replacement.
    char texture[kPathField] = {};
    char decalTech[kPathField] = {};
    char effectColorName[kColorNameField] = {};
    // Loaded on the main thread by the first effect that starts of this description.
    mutable FxTexture loadedTexture;
};

}  // namespace zubo::world
