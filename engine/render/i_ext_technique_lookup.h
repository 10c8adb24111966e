#pragma once

#include <cstdint>

namespace zubo::render {

class IExtTechnique;
class ISceneContext;

// The points of a frame where technique extensions draw a step's scene.
enum class ExtPass : uint8_t {
    // The main scene, before its queues: the stencil pre-pass.
    PrePass,
    // After queue 0x40: the x-ray highlight.
    XRay,
    // After queue 0x50: the pre-depth, outline and (while switched on) planar-shadow passes.
    AfterOpaque,
    // After queues 0x60 to 0x70: the emphasis tint.
    Emphasize,
    // After the main scene's last queue, for the back buffer: the glow and halo masks.
    GlowAndHalo,
    // After any step: the kinds that draw into post-process targets of their own.
    PostProcessTargets,
};

// Where the renderer finds the technique extensions it hands out.
class IExtTechniqueLookup {
public:
    // Makes every kind; the renderer calls it while it starts, once techniques can load.
    virtual void RegisterAll() = 0;
    // See IRenderer::GetExtTechnique for the check modes.
    virtual IExtTechnique* Get(uint32_t type, int32_t checkMode) = 0;
    // Whether planar shadows blend with what lies below, as scripts set it.
    virtual void SetPlaneShadowBlend(bool on) = 0;
    // Whether the smooth outline's target takes the scene depth, so hidden parts draw no outline.
    virtual void SetSmoothOutlineDepthTest(bool on) = 0;
    // The kinds of that point draw the scene's items, in their order.
    virtual void DrawPass(ExtPass pass, ISceneContext& scene) = 0;

protected:
    ~IExtTechniqueLookup() = default;
};

}  // namespace zubo::render
