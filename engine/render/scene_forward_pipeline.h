#pragma once

#include "engine/render/render_step.h"

namespace zubo::render {

class IFogOfWarUpdate;
class Renderer;

// The main scene's step. Once a frame, before the scene is drawn, the sky takes the scene and
// prepares its colours, the shadow maps render and the fog of war updates; drawing, the opaque
// queues come first, then the sky (only for the back buffer, so that views drawn into textures
// have none), then the rest.
class SceneForwardPipeline final : public RenderStep {
public:
    // Neither is owned; null for none.
    void SetSky(RenderStep* step) { sky = step; }
    void SetFogOfWar(IFogOfWarUpdate* update) { fogOfWar = update; }
    // The renderer whose back buffer and post-process pipeline the drawing after the chain uses.
    void SetRenderer(Renderer* owner) { renderer = owner; }
    IFogOfWarUpdate* GetFogOfWar() const { return fogOfWar; }
    // Set by the renderer before each Render: the entry draws for the back buffer, even when the
    // post-process pipeline redirects it.
    void SetDrawsBackBuffer(bool on) { backBuffer = on; }

    void PrepareFrame() override;
    void Render(D3DDevice& owner) override;
    // The post-scene queue over the chain's picture, without the scene's depth; into the stereo
    // target while the pipeline has one.
    void AfterPostProcess() override;

private:
    Renderer* renderer = nullptr;
    RenderStep* sky = nullptr;
    IFogOfWarUpdate* fogOfWar = nullptr;
    bool backBuffer = false;
};

}  // namespace zubo::render
