#pragma once

#include <unordered_map>

#include "engine/render/i_scene_frame_passes.h"
#include "engine/render/vertex/skin_cache_record.h"

namespace zubo::render {

class AdvancedWaterTechnique;
class PlanarMirrorRegistry;

// The main scene's once-a-frame passes over what the render library cannot link: each scene's skin
// cache record, the advanced water and the planar mirrors.
class SceneFramePasses final : public ISceneFramePasses {
public:
    SceneFramePasses(SkinCacheRecord::TechniqueLoader loadSkinning, AdvancedWaterTechnique& water,
                     PlanarMirrorRegistry& mirrors);
    ~SceneFramePasses();
    SceneFramePasses(const SceneFramePasses&) = delete;
    SceneFramePasses& operator=(const SceneFramePasses&) = delete;

    void RunSkinning(ISceneContext& scene) override;
    bool QueueSkinJob(const ISceneContext& scene, RenderContext* item, const float* bones,
                      uint32_t boneFloats) override;
    // Nothing while the water is uninitialised: only a view that had water items has planes to draw.
    void RenderWater(ISceneContext& scene) override;
    void RenderMirrors() override;

    // Where the scene's skinned geometry queues its jobs for the next pass.
    SkinCacheRecord& GetSkinRecord(const ISceneContext& scene) { return skinRecords[&scene]; }

private:
    SkinCacheRecord::TechniqueLoader loadSkinning;
    AdvancedWaterTechnique& water;
    PlanarMirrorRegistry& mirrors;
    std::unordered_map<const ISceneContext*, SkinCacheRecord> skinRecords;
};

}  // namespace zubo::render
