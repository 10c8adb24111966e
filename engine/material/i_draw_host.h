#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/scene_frame_values.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::render {

class Effect;
class ICameraBase;
class ILightBase;
class MaterialParamSet;
class ISceneContext;
class ITechnique;
class ITexture;

// The weather and environment values of the frame.
struct EnvironmentValues {
    bool hasSunLight = false;
    std::array<float, 3> sunLightDirection{0.0f, -1.0f, 0.0f};
    Vector4Value sunFogColor{};
    float sunFogValue = 0.0f;
    std::array<float, 3> sunDirection{};
    float sunValue = 0.0f;
    std::array<Vector4Value, 3> staticEnv{};
    ITexture* fogOfWar = nullptr;
};

// Sizes and textures of the screen, the current render target and the video frame.
struct ViewValues {
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    // Of the current render target, or of the back buffer when none is set.
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    ITexture* targetTexture = nullptr;
    ITexture* targetDepthTexture = nullptr;
    float dynamicWidth = 0.0f;
    float dynamicHeight = 0.0f;
    ITexture* videoTexture = nullptr;
    float videoWidth = 0.0f;
    float videoHeight = 0.0f;
    ITexture* preIntegratedGF = nullptr;
    ITexture* sceneDepth = nullptr;
};

// A light set packed for the shaders: 80-byte records.
struct PackedLights {
    static constexpr uint32_t kRecordBytes = 80;
    using Record = std::array<uint8_t, kRecordBytes>;
    Record shadowLight{};
    Record directional{};
    std::vector<Record> points;
};

// What render methods and the semantic writers read of the renderer. The renderer installs its
// implementation; while none is installed nothing is drawn and no renderer value is written.
class IDrawHost {
public:
    static IDrawHost* Get();
    static void Install(IDrawHost* host);

    virtual device::ZuboDevice& GetDevice() = 0;
    virtual ICameraBase* GetCurrentCamera() = 0;
    virtual ISceneContext* GetCurrentSceneContext() = 0;
    // Null when the renderer keeps no values for the context.
    virtual const SceneFrameValues* GetSceneValues(const ISceneContext* context) = 0;
    virtual const EnvironmentValues& GetEnvironment() = 0;
    virtual const ViewValues& GetViewValues() = 0;
    // Null when the scene has no shadow-casting light.
    virtual const ShadowLightValues* GetShadowLight() = 0;
    // The first count lights of the list as the forward-light records: the first light is the shadow light;
    // false when the set cannot be packed.
    virtual bool PackLights(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) = 0;
    // Null while screen-opaque capture is off.
    virtual ITexture* GetScreenOpaqueMap() = 0;
    // The renderer's time in milliseconds.
    virtual double GetTime() = 0;
    virtual int32_t GetShaderDebugMode() = 0;
    virtual bool GetForceFlush() = 0;
    // One geometry draw of the frame.
    virtual void CountDrawCall() = 0;
    // Whether camera matrices are taken in their linear-depth forms.
    virtual bool GetLinearDepth() = 0;
    virtual bool IsWorldFlipped() = 0;
    // True when projections map depth to -1..1.
    virtual bool IsGLDepth() = 0;
    // The most point lights an effect is given; techniques read it once.
    virtual uint32_t GetMaxPointLights() = 0;
    // Never null for (0, 1), (0, 2) and (255, 1).
    virtual ITexture* GetDefaultTexture(uint32_t value, uint32_t kind) = 0;
    virtual ITexture* GetWhiteTexture() = 0;
    // Set on a texture parameter that is given no texture.
    virtual ITexture* GetNullTexture() = 0;
    // The setting textures adopt before a material hands them to a shader.
    virtual void AdoptSamplerSetting(ITexture* texture) = 0;
    virtual void SetParamGeneration(uint32_t generation) = 0;
    // When the effect carries uniform expressions: evaluates them against the set and stores the
    // results in its "ScalarUniformExpressions" and "VectorUniformExpressions"; false otherwise.
    virtual bool EvaluateUniformExpressions(Effect& effect, MaterialParamSet& set) = 0;
    // The technique manager's debug technique for the kind, and its mip-level texture.
    virtual ITechnique* GetDebugTechnique(uint32_t debugKind) = 0;
    virtual ITexture* GetMipmapDebugTexture() = 0;

protected:
    ~IDrawHost() = default;
};

}  // namespace zubo::render
