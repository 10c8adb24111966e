#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

namespace zubo::world {

// What both leading kinds read first: where the lead ends.
class LeadingFxBaseData : public SfxBaseData {
public:
    static constexpr size_t kPathField = 256;

    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    Vector3 endPos{5.0f, 0.0f, 0.0f};
    uint32_t endPosType = 0;
    char endPosSfx[kPathField] = {};
    bool enableZBuffer = false;
    float alongStartDir = 0.0f;
    float alongEndDir = 0.0f;
    // The kind's "Texture", loaded on the main thread when the first effect of the description starts.
    mutable FxTexture loadedTexture;

protected:
    explicit LeadingFxBaseData(int32_t kind) : SfxBaseData(kind) {}
};

// "Leading": a ribbon from the effect to its end point.
class LeadingFxData final : public LeadingFxBaseData {
public:
    LeadingFxData() : LeadingFxBaseData(kLeading) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    // Both 0 when the ribbon faces the camera.
    float startAngle = 0.0f;
    bool faceCamera = false;
    float rotSpeed = 0.0f;
    float twistAngle = 0.0f;
    uint32_t pieceCount = 1;
    uint32_t segCount = 0;
    float width = 1.0f;
    float torquePercent = 0.0f;
    float torqueInterval = 0.0f;
    float uvSpeed = 0.0f;
    char texture[kPathField] = {};
    int32_t blendMode = 0;
    uint32_t texStyle = 0;
    uint32_t textureClockRotate = 0;
    bool sprRandom = false;
    float sprSpeed = 1.0f;
    // Negated as read.
    float roundRadius = 0.0f;
    math3d::ColorCurve color;
    math3d::Curve lenUvScale;
};

// "LeadingEx": pieces that run along a track to the end point.
class LeadingExFxData final : public LeadingFxBaseData {
public:
    LeadingExFxData() : LeadingFxBaseData(kLeadingEx) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    float ployPerSecond = 1.0f;
    bool emitAtBegin = false;
    bool smoothShutdown = false;
    uint32_t ployMovement = 0;
    char leadingTrack[kPathField] = {};
    float leadingStartAngle = 0.0f;
    float leadingEndAngle = 360.0f;
    float noiseScale = 0.0f;
    float noiseDensity = 0.0f;
    float ployLifeStart = 3.0f;
    float ployLifeEnd = 3.0f;
    float ployStartTime = 0.0f;
    float ployEndTime = 0.0f;
    float ployMaxSize = 1.0f;
    float ployMinSize = 1.0f;
    float trackMaxScale = 1.0f;
    float trackMinScale = 1.0f;
    uint32_t trackMaxRepeat = 1;
    uint32_t trackMinRepeat = 1;
    float ployMinLength = 0.5f;
    float ployMaxLength = 1.5f;
    float shakeOffset = 0.0f;
    bool shakeSmooth = true;
    uint32_t ployCount = 50;
    char texture[kPathField] = {};
    int32_t blendMode = 0;
    uint32_t textureClockRotate = 0;
    uint32_t textureStyle = 0;
    float lenUvScale = 1.0f;
    uint32_t colorType = 0;
    math3d::ColorCurve color;
};

}  // namespace zubo::world
