#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/render/i_render_manager.h"
#include "engine/render/i_target_services.h"
#include "engine/render/i_target_viewports.h"
#include "engine/render/render_target.h"

namespace zubo::render {

class D3DDevice;
class ITexture;

// The registry of numbered render targets: it makes, owns and releases them. Every operation
// takes its lock.
class RenderTargetMgr : public ITargetViewports, public IRenderManager {
public:
    explicit RenderTargetMgr(D3DDevice& owner);
    ~RenderTargetMgr();
    RenderTargetMgr(const RenderTargetMgr&) = delete;
    RenderTargetMgr& operator=(const RenderTargetMgr&) = delete;

    D3DDevice& GetOwner() const { return owner; }

    bool CreateBackBuffer();
    // With a texture a texture target, without one a target that draws to the back buffer.
    RenderTarget* CreateTarget(const std::string& name, ITexture* texture, ITexture* renderTexture,
                               image::PixelFormat depthFormat, uint8_t cubeFace);
    RenderTarget* CreateSurfaceTarget(const std::string& name, ITexture* resolveTexture, uint32_t width,
                                      uint32_t height, image::PixelFormat colorFormat, image::PixelFormat depthFormat,
                                      uint32_t multisample, uint8_t flag);
    RenderTarget* CreateShadowMapTarget(const std::string& name, image::PixelFormat depthFormat);
    RenderTarget* GetTarget(uint8_t id) const;
    // The target of the lowest id with the name, or null.
    RenderTarget* FindTarget(const std::string& name) const;
    void ReleaseTarget(uint8_t id);
    // The surfaces of every target, the back buffer's included.
    uint64_t GetMemorySize() const;
    RenderTarget::SurfaceRef CreateDepthSurface(const RenderTarget::SurfaceRef& color, image::PixelFormat depthFormat);
    // Copies a (multisampled) source into the texture behind the destination's first surface.
    void ResolveTarget(RenderTarget& source, RenderTarget& destination);

    void BeginFrame();
    void FlushSwapChainClears();
    void ReleaseAll();
    // Makes the device objects again after a reset.
    void RestoreAll();
    void Clear();

    // The managers the targets use once they exist; none means no copy textures and no chains.
    void SetTextureFactory(ITargetTextureFactory* factory) { textureFactory = factory; }
    ITargetTextureFactory* GetTextureFactory() const { return textureFactory; }
    void SetTargetPipelines(ITargetPipelines* pipelines) { targetPipelines = pipelines; }
    ITargetPipelines* GetTargetPipelines() const { return targetPipelines; }

    // The renderer's calls.
    void OnFrameStart() override { BeginFrame(); }
    void OnDeviceLost() override { ReleaseAll(); }
    void OnDeviceReset() override { RestoreAll(); }
    void Shutdown() override { Clear(); }

    // The target applied last.
    RenderTarget* GetCurrentTarget() const { return current; }
    void SetCurrentTarget(RenderTarget* target) { current = target; }

    bool GetTargetViewport(uint8_t id, Viewport& viewport) const override;

private:
    // 0 when every id from 1 to 254 is taken.
    uint8_t FindFreeId() const;
    RenderTarget* Register(std::unique_ptr<RenderTarget> target);

    D3DDevice& owner;
    mutable std::recursive_mutex lock;
    std::map<uint8_t, std::unique_ptr<RenderTarget>> targets;
    RenderTarget* current = nullptr;
    ITargetTextureFactory* textureFactory = nullptr;
    ITargetPipelines* targetPipelines = nullptr;
};

}  // namespace zubo::render
