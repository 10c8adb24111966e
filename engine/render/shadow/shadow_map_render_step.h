#pragma once

#include "engine/render/render_state_cache.h"
#include "engine/render/render_step.h"

namespace zubo::render {

class IShadowVariants;
class SceneContext;

// Draws a shadow map's casters into its target with the shadow effect's variants: depth is cleared
// once, then a one-texel border of the viewport keeps it while the casters are drawn.
class ShadowMapRenderStep final : public RenderStep {
public:
    // needsClear is the owning map's flag: set after every caster drawn so the next frame clears.
    ShadowMapRenderStep(IShadowVariants* variants, SceneContext& scene, RenderTarget* target, bool& needsClear);

    // Applies the target and clears its depth, only while the map needs it.
    void Begin(D3DDevice& owner);
    void Render(D3DDevice& owner) override;
    void SetDepthBias(float bias) { depthBias = bias; }

private:
    bool& needsClear;
    bool targetApplied = false;
    IShadowVariants* variants;
    SceneContext& scene;
    float depthBias = 0.0f;
};

}  // namespace zubo::render
