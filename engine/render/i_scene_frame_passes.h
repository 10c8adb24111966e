#pragma once

#include <cstdint>

namespace zubo::render {

class ISceneContext;
class RenderContext;

// The main scene's once-a-frame passes whose owners live above the render library (the skin cache,
// the water, the planar mirrors); the render module installs them.
class ISceneFramePasses {
public:
    // The scene's queued skinned geometry, skinned once into the cache before anything draws it.
    virtual void RunSkinning(ISceneContext& scene) = 0;
    // Queues the item's pool geometry for the scene's next skinning pass with the bone vectors it is
    // skinned by (four floats each; they stay the caller's until the pass ran). Jobs of an earlier
    // frame that no pass took are dropped first. False, nothing queued, once the cache is known not
    // to skin: its technique did not load.
    virtual bool QueueSkinJob(const ISceneContext& scene, RenderContext* item, const float* bones,
                              uint32_t boneFloats) = 0;
    // The advanced water's reflection and refraction images of the view.
    virtual void RenderWater(ISceneContext& scene) = 0;
    // The reflections of the active planar mirrors.
    virtual void RenderMirrors() = 0;

protected:
    ~ISceneFramePasses() = default;
};

}  // namespace zubo::render
