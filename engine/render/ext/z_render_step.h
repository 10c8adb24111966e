#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/render_step.h"

namespace zubo::render {

class IRenderer;
class ITexture;
class RenderTarget;
class TechniqueVariantCache;

// The z pass: the opaque queues 0x28 to 0x57 drawn once more with a depth-output shader into a colour
// texture of the step's own, for effects that read depth as colour.
class ZRenderStep final : public RenderStep {
public:
    static constexpr uint8_t kFirstQueue = 0x28;
    static constexpr uint8_t kEndQueue = 0x58;

    // Made on the extension services' renderer.
    static ZRenderStep& Instance();
    // Loads the variant cache and makes the target; without a renderer the step draws nothing.
    explicit ZRenderStep(IRenderer* renderer);
    ~ZRenderStep() override;
    ZRenderStep(const ZRenderStep&) = delete;
    ZRenderStep& operator=(const ZRenderStep&) = delete;

    // A texture of the back buffer's size and its render target, made again.
    void CreateTarget();
    void ReleaseTarget();
    // The colour texture, or the renderer's empty texture while there is none; never null while a
    // renderer is there.
    ITexture* GetTexture();
    uint8_t GetTargetId() const { return targetId; }

    // Into the target, cleared to white and depth 1.0: the items of the scene context's queues
    // 0x28 to 0x57, in id order, each with the variant of the depth shader its draw needs.
    void Render(D3DDevice& owner) override;

private:
    IRenderer* renderer;
    std::unique_ptr<TechniqueVariantCache> cache;
    ITexture* texture = nullptr;
    RenderTarget* renderTarget = nullptr;
    uint8_t targetId = 0;
};

}  // namespace zubo::render
