#pragma once

#include "engine/render/mirror/mirror_services.h"

namespace zubo::render {

class D3DDevice;
class Renderer;
class RenderTargetMgr;

// The mirrors' services over the renderer, its device owner and its render targets; target textures
// come from the registry's texture factory.
class RendererMirrorServices final : public IMirrorServices {
public:
    RendererMirrorServices(Renderer& renderer, D3DDevice& owner, RenderTargetMgr& targets)
        : renderer(renderer), owner(owner), targets(targets) {}

    void GetBackBufferSize(uint32_t& width, uint32_t& height) override;
    ITexture* CreateTargetTexture(const char* name, uint32_t width, uint32_t height) override;
    uint8_t CreateTarget(const char* name, ITexture* texture, image::PixelFormat depthFormat) override;
    RenderTarget* GetTarget(uint8_t id) override;
    void ReleaseTarget(uint8_t id) override;
    std::unique_ptr<CameraBase> CreateCamera() override;
    void SetCurrentStep(RenderStep* step) override;

private:
    Renderer& renderer;
    D3DDevice& owner;
    RenderTargetMgr& targets;
};

}  // namespace zubo::render
