#pragma once

namespace zubo::render {

class ISceneContext;

// The main scene's once-a-frame passes whose owners live above the render library (the skin cache,
// the water, the planar mirrors); the render module installs them.
class ISceneFramePasses {
public:
    // The scene's queued skinned geometry, skinned once into the cache before anything draws it.
    virtual void RunSkinning(ISceneContext& scene) = 0;
    // The advanced water's reflection and refraction images of the view.
    virtual void RenderWater(ISceneContext& scene) = 0;
    // The reflections of the active planar mirrors.
    virtual void RenderMirrors() = 0;

protected:
    ~ISceneFramePasses() = default;
};

}  // namespace zubo::render
