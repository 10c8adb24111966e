#pragma once

#include <functional>
#include <memory>

#include "engine/render/pipeline/pipeline_services.h"

namespace zubo::render {

class D3DDevice;
class DepthBufferStep;
class EffectQuadDrawer;
class Renderer;

// The pipeline's services over the renderer, its device owner and its render targets. Stage quads
// are drawn through the effect render method.
class RendererPipelineServices : public IPipelineServices {
public:
    RendererPipelineServices(Renderer& renderer, D3DDevice& owner, RenderTargetMgr& targets, DepthBufferStep& depth);
    ~RendererPipelineServices();
    RendererPipelineServices(const RendererPipelineServices&) = delete;
    RendererPipelineServices& operator=(const RendererPipelineServices&) = delete;

    RenderTargetMgr& Targets() override { return targets; }
    PipelineDeviceFacts DeviceFacts() override;
    void GetBackBufferSize(uint32_t& width, uint32_t& height) override;
    float GetRedirectScale() override;
    ITexture* CreateTargetTexture(const std::string& name, uint32_t width, uint32_t height,
                                  image::PixelFormat format) override;
    ITexture* TakeDepthTexture(float scale, uint32_t width, uint32_t height) override;
    // Null until a source is set.
    ITexture* GetShadowMapTexture() override { return shadowMapSource ? shadowMapSource() : nullptr; }
    // The shadow-map manager's first enabled map's depth texture, as the render module reaches it.
    void SetShadowMapSource(std::function<ITexture*()> source) { shadowMapSource = std::move(source); }
    IMaterial* LoadMaterial(const std::string& name) override;
    // An effect file's "TShader", or "file::technique".
    IMaterial* CreateEffectMaterial(const std::string& effect) override;
    bool IsMaterialSupported(IMaterial* material) override;
    void DrawQuads(const QuadDraw& draw) override;
    void ReleaseQuads(const std::vector<QuadVertex>& vertices) override;
    void DrawBox(IMaterial* material, const std::array<ITexture*, 8>& textures) override;
    // From the engine's materials and their instances; false for any other.
    bool GetMaterialMatrix(IMaterial* material, const char* name, float out[16]) override;
    void DrawContainer(ISceneContext& scene, RenderTarget& target) override;
    double GetTime() override;
    // Through the renderer's weather step; nothing without one.
    void ApplySunShaft(const std::vector<IMaterial*>& passes) override;

private:
    // Made on the device at first use; null without a device.
    EffectQuadDrawer* Drawer();

    Renderer& renderer;
    D3DDevice& owner;
    RenderTargetMgr& targets;
    DepthBufferStep& depth;
    std::unique_ptr<EffectQuadDrawer> quads;
    std::function<ITexture*()> shadowMapSource;
};

}  // namespace zubo::render
