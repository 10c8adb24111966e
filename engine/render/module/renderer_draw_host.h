#pragma once

#include <array>

#include "engine/material/i_draw_host.h"
#include "engine/render/module/light_set_packer.h"

namespace zubo::render {

class Renderer;
class TextureMgr;

// What the render methods read of the running renderer: its device, the step's camera, scene, view and
// colours, the back buffer's size, its debug mode, flush switch and draw counter, the draw's lights
// packed as forward-light records, the fog-of-war texture and the texture manager's default textures
// (null for other colours); a scene context's frame values and shadow light as its owner set them.
class RendererDrawHost final : public IDrawHost {
public:
    RendererDrawHost(Renderer& renderer, TextureMgr& textures);
    ~RendererDrawHost();
    RendererDrawHost(const RendererDrawHost&) = delete;
    RendererDrawHost& operator=(const RendererDrawHost&) = delete;

    // Takes the default textures and the linear-depth and point-light options, and becomes the
    // installed host.
    void Install();
    // No longer installed; the default textures are given back.
    void Uninstall();

    device::ZuboDevice& GetDevice() override;
    ICameraBase* GetCurrentCamera() override;
    ISceneContext* GetCurrentSceneContext() override;
    // What the context's owner gave it for the frame.
    const SceneFrameValues* GetSceneValues(const ISceneContext* context) override;
    const EnvironmentValues& GetEnvironment() override;
    const ViewValues& GetViewValues() override;
    // The shadow light of the current step's scene context.
    const ShadowLightValues* GetShadowLight() override;
    bool PackLights(const std::vector<ILightBase*>& lights, uint32_t count, PackedLights* out) override;
    // The renderer's copy of the opaque scene while scripts bind it.
    ITexture* GetScreenOpaqueMap() override;
    // The renderer's time (its frame time, in milliseconds), which its update moves once a frame: every
    // draw of one frame reads the same.
    double GetTime() override;
    // The renderer's debug mode.
    int32_t GetShaderDebugMode() override;
    // The scripts' switch of the transparent draws.
    bool GetForceFlush() override;
    void CountDrawCall() override;
    bool GetLinearDepth() override { return linearDepth; }
    bool IsWorldFlipped() override { return false; }
    bool IsGLDepth() override;
    uint32_t GetMaxPointLights() override { return maxPointLights; }
    ITexture* GetDefaultTexture(uint32_t value, uint32_t kind) override;
    ITexture* GetWhiteTexture() override { return GetDefaultTexture(kWhite, kTextureTypeNormal); }
    ITexture* GetNullTexture() override { return GetDefaultTexture(0, kTextureTypeNormal); }
    void AdoptSamplerSetting(ITexture*) override {}
    void SetParamGeneration(uint32_t generation) override { paramGeneration = generation; }
    bool EvaluateUniformExpressions(Effect& effect, MaterialParamSet& set) override;
    ITechnique* GetDebugTechnique(uint32_t debugKind) override;
    ITexture* GetMipmapDebugTexture() override;

private:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    static constexpr uint32_t kTextureTypeNormal = 1;
    static constexpr uint32_t kTextureTypeCube = 2;
    // The colours the render methods ask for, as (colour, kind) pairs.
    static constexpr std::array<std::array<uint32_t, 2>, 4> kDefaults{
        {{0, kTextureTypeNormal}, {0, kTextureTypeCube}, {255, kTextureTypeNormal}, {kWhite, kTextureTypeNormal}}};

    Renderer& renderer;
    TextureMgr& textures;
    std::array<ITexture*, kDefaults.size()> defaults{};
    EnvironmentValues environment;
    ViewValues view;
    uint32_t paramGeneration = 0;
    LightSetPacker lightSet;
    bool linearDepth = false;
    uint32_t maxPointLights = 0;
};

}  // namespace zubo::render
