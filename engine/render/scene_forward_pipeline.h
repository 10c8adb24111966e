#pragma once

#include <cstdint>

#include "engine/render/render_step.h"

namespace zubo::render {

class IExtTechniqueLookup;
class IFogOfWarUpdate;
class ISceneFramePasses;
enum class ExtPass : uint8_t;
class Renderer;

// The main scene's step. Once a frame, before the scene is drawn: the skin cache skins the scene's
// skinned geometry, the advanced water draws its reflections and refraction, the sky takes the scene
// and prepares its colours, the planar mirrors and the shadow maps render and the fog of war updates.
// Drawing, the opaque queues come first, then the sky (only for the back buffer, so that views drawn
// into textures have none), then the rest, with the technique extensions' passes between them.
class SceneForwardPipeline final : public RenderStep {
public:
    // None is owned; null for none.
    void SetSky(RenderStep* step) { sky = step; }
    void SetFogOfWar(IFogOfWarUpdate* update) { fogOfWar = update; }
    // The renderer whose back buffer and post-process pipeline the drawing after the chain uses.
    void SetRenderer(Renderer* owner) { renderer = owner; }
    IFogOfWarUpdate* GetFogOfWar() const { return fogOfWar; }
    void SetFramePasses(ISceneFramePasses* passes) { framePasses = passes; }
    void SetExtTechniques(IExtTechniqueLookup* lookup) { extTechniques = lookup; }
    ISceneFramePasses* GetFramePasses() const { return framePasses; }
    // Set by the renderer before each Render: the entry draws for the back buffer, even when the
    // post-process pipeline redirects it.
    void SetDrawsBackBuffer(bool on) { backBuffer = on; }

    void PrepareFrame() override;
    void Render(D3DDevice& owner) override;
    // The post-scene queue over the chain's picture, without the scene's depth; into the stereo
    // target while the pipeline has one.
    void AfterPostProcess() override;

private:
    void DrawExtPass(ExtPass pass);

    Renderer* renderer = nullptr;
    RenderStep* sky = nullptr;
    IFogOfWarUpdate* fogOfWar = nullptr;
    ISceneFramePasses* framePasses = nullptr;
    IExtTechniqueLookup* extTechniques = nullptr;
    bool backBuffer = false;
};

}  // namespace zubo::render
