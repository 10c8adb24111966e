#pragma once

#include <cstdint>
#include <string>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/sfx_base_data.h"

// The descriptions of the material, shader, lighting, post-process and particle-force effects.
namespace zubo::world {

// "MtlCtrl": colours and glow over time for the materials of the models an effect sits on.
class MtlCtrlFxData final : public SfxBaseData {
public:
    // A longer name is refused at read, never cut.
    static constexpr size_t kDecalTechField = 256;

    MtlCtrlFxData() : SfxBaseData(kMtlCtrl) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    bool enableModelCtrl = true;
    bool enableGlowCtrl = false;
    bool enableHaloCtrl = false;
    bool switchEffect = false;
    char decalTech[kDecalTechField] = {};
    bool useSrcColor = false;
    uint8_t transparentMode = 0;
    bool affectChildSfx = true;
    math3d::ColorCurve color;
    math3d::ColorCurve haloColor;
    math3d::ColorCurve glowColor;
    math3d::Curve glowness;
};

// "ShaderCtrl": shader and post-process parameters, with smooth variants for a timed shutdown.
class ShaderCtrlFxData final : public SfxBaseData {
public:
    static constexpr size_t kDecalTechField = 256;

    ShaderCtrlFxData() : SfxBaseData(kShaderCtrl) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    uint8_t transparentMode = 0;
    bool isParamRestore = true;
    uint32_t postProcessKind = 0;
    bool postProcessActiveCtrl = true;
    bool postProcessAffectChild = false;
    bool alphaAffectSubsfx = false;
    uint32_t postProcessEnable = 0;
    char decalTech[kDecalTechField] = {};
    EffectComponent shader;
    EffectComponent modelPostProcess;
    float smoothShutdownTime = 0.0f;
    // Read only with a SmoothShutdownTime above 0.
    EffectComponent shaderSmooth;
    EffectComponent postProcessSmooth;
};

// "LightingFx": a light's colours, range and attenuation.
class LightingFxData final : public SfxBaseData {
public:
    LightingFxData() : SfxBaseData(kLighting) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    math3d::ColorCurve lightColor;
    math3d::ColorCurve lightAmbient;
    math3d::ColorCurve lightSpecular;
    math3d::Curve lightRange;
    // Att0, Att1 and Att2, or "Attenuation" in their place.
    Vector3 attenuation{1.0f, 0.02f, 0.0f};
    float cutoffPower = 1.0f;
    float shadowBias = 0.0f;
    float shadowDepthBias = 0.1f;
    uint32_t priority = 0;
    math3d::Curve intensity;
    math3d::Curve shadowAlpha;
};

// "PostProcess": a post-process technique and its shader component.
class PostProcessFxData final : public SfxBaseData {
public:
    static constexpr size_t kNameField = 256;

    PostProcessFxData() : SfxBaseData(kPostProcess) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    char postProcessName[kNameField] = {};
    EffectComponent shader;
};

// What both particle forces read first: the emitters they act on.
class ParticleForceBaseData : public SfxBaseData {
public:
    static constexpr size_t kAffectEmittersLimit = 2047;

    void Read(utils::IXmlDoc& node) override;

    std::string affectEmitters;
    uint32_t affectRangeType = 0;
    float affectRange = 1000.0f;

protected:
    explicit ParticleForceBaseData(int32_t kind) : SfxBaseData(kind) {}
};

// "PForceMagnet": a pull of a strength over time.
class ParticleForceMagnetData final : public ParticleForceBaseData {
public:
    ParticleForceMagnetData() : ParticleForceBaseData(kForceMagnet) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    math3d::Curve strength;
};

// "PForceVortex": a swirl and a radial push over time.
class ParticleForceVortexData final : public ParticleForceBaseData {
public:
    ParticleForceVortexData() : ParticleForceBaseData(kForceVortex) {}
    void Read(utils::IXmlDoc& node) override;
    uint32_t GetMemSize() const override;

    math3d::Curve vortexForce;
    math3d::Curve radialForce;
};

}  // namespace zubo::world
