#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/emitter_data.h"
#include "engine/world/sfx/fx_texture.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/texture_trim_info.h"

// The descriptions of the particle kinds: textured particle systems, particles drawn as models,
// particles that carry effects, particle trails, and the GPU particle kind that is read only.
namespace zubo::world {

class MeshData;

// "ParticleSystem".
class ParticlePolyFxData final : public EmitterData {
public:
    static constexpr size_t kColorNameField = 32;

    ParticlePolyFxData() : EmitterData(kParticlePoly) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    int32_t trackCacheType = 0;
    float updateRadius = -1.0f;
    float minRadius = 10.0f;
    float maxRadius = 10.0f;
    int32_t sprWorkMode = 0;
    float sprSpeedRate = 1.0f;
    bool isSprBlend = false;
    // After the sprite-atlas replacement.
    char texture[kPathField] = {};
    bool alongMoveDir = true;
    Vector3 particleDir{0.0f, 1.0f, 0.0f};
    float textureClockRotate = 0.0f;
    bool textureFlip = false;
    int32_t blendMode = 1;
    int32_t dirType = 0;
    // Negated as read.
    float roundRadius = 0.0f;
    bool sprStartRandom = true;
    bool disableBB = false;
    char decalTech[kPathField] = {};
    char effectColorName[kColorNameField] = {};
    bool softSprite = false;
    math3d::ColorCurve color;
    math3d::ColorCurve particleColor;
    math3d::Curve spriteScale;
    math3d::Curve spriteHeight;
    uint32_t scaleStyle = 0;
    math3d::Curve hwRatio;
    EffectComponent shader;
    // Read only without "DecalTech".
    TextureTrimInfo trim;
    // The texture the effects load on the main thread as they start.
    mutable FxTexture loadedTexture;
};

// "ParticleModel": each particle a model of the mesh file, whose data the description holds.
class ParticleModelFxData final : public EmitterData {
public:
    ParticleModelFxData() : EmitterData(kParticleModel) {}
    ~ParticleModelFxData() override;
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    char modelName[kPathField] = {};
    bool hookAsParticle = false;
    bool particleAnimate = false;
    float minModelSize = 1.0f;
    float maxModelSize = 1.0f;
    Vector3 spinAxis{0.0f, 1.0f, 0.0f};
    bool alongMoveDir = false;
    math3d::Curve alpha;
    uint8_t transparentMode = 2;
    bool shaderCtrlEnable = false;
    EffectComponent shader;
    // Null without a model name or when the mesh data manager has none.
    MeshData* mesh = nullptr;
};

// "ParticleRes": each particle carries an effect of the file.
class ParticleResData final : public EmitterData {
public:
    ParticleResData() : EmitterData(kParticleRes) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    float minScale = 1.0f;
    float maxScale = 1.0f;
    char sfxName[kPathField] = {};
    Vector3 spinAxis{0.0f, 1.0f, 0.0f};
    bool alongMoveDir = false;
};

// "ParticlePolyTube": particles that leave ribbon trails.
class ParticlePolyTubeFxData final : public EmitterData {
public:
    static constexpr size_t kColorNameField = 32;

    ParticlePolyTubeFxData() : EmitterData(kParticlePolyTube) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    int32_t steps = 5;
    float stepFrameCount = 0.1667f;
    float minRadius = 10.0f;
    float maxRadius = 10.0f;
    int32_t scaleStyle = 0;
    math3d::Curve widthScale;
    int32_t dirType = 0;
    Vector3 polytubeDir{0.0f, 1.0f, 0.0f};
    math3d::ColorCurve color;
    int32_t textClockRotate = 0;
    float sprSpeedRate = 1.0f;
    int32_t sprWorkMode = 1;
    int32_t blendMode = 1;
    // After the sprite-atlas replacement.
    char texture[kPathField] = {};
    char decalTech[kPathField] = {};
    char effectColorName[kColorNameField] = {};
    // The texture the effects load on the main thread as they start.
    mutable FxTexture loadedTexture;
};

// "GpuParticle": read and kept; no effect is made of it.
class GpuParticleSfxData final : public SfxBaseData {
public:
    static constexpr size_t kTextureField = 256;

    GpuParticleSfxData() : SfxBaseData(kGpuParticle) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    float emissionLifeSpan = 4.0f;
    float fps = 100.0f;
    bool onceEmit = false;
    int32_t emissionType = 0;
    float radius = 100.0f;
    float height = 100.0f;
    float thick = 100.0f;
    bool inside = true;
    int32_t trackActionType = 0;
    float minVelocity = 0.0f;
    float maxVelocity = 10.0f;
    float acceleration = 0.98f;
    // Normalised as read.
    Vector3 accelerationDir{0.0f, -1.0f, 0.0f};
    float velocityFalloff = 1.0f;
    Vector3 magnetPos;
    float magnetStrength = 0.0f;
    Vector3 orbitorPos;
    float orbitorStrength = 0.0f;
    int32_t vectorFieldType = 0;
    float vectorFieldStrength = 1.0f;
    float vectorFieldSize = 1.0f;
    int32_t rotateType = 0;
    float rotateSpeed = 0.0f;
    float minSpriteLife = 4.0f;
    float maxSpriteLife = 5.0f;
    int32_t spriteShapeType = 0;
    float minSpriteSize = 0.5f;
    float maxSpriteSize = 3.0f;
    float spriteWidth = 1.0f;
    float spriteHeight = 1.0f;
    math3d::Curve scale;
    float screenAlphaDist = 0.0f;
    int32_t blendMode = 1;
    char texture[kTextureField] = {};
    math3d::ColorCurve color;
};

}  // namespace zubo::world
