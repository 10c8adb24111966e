/*
 * Runs skinning, water and mirror passes for a scene. Geometry queues skin jobs into a record kept
 * per scene address, and RunSkinning() later runs and empties that record. Jobs queued after the
 * pass therefore wait for the next one.
 */
#include "engine/render/module/scene_frame_passes.h"

#include <utility>

#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/water/advanced_water_technique.h"

namespace zubo::render {

SceneFramePasses::SceneFramePasses(SkinCacheRecord::TechniqueLoader loadSkinning, AdvancedWaterTechnique& water,
                                   PlanarMirrorRegistry& mirrors)
    : loadSkinning(std::move(loadSkinning)), water(water), mirrors(mirrors) {}

// The records' techniques go with them; the cache must not draw with one.
SceneFramePasses::~SceneFramePasses() { GPUSkinCacheRender::Instance().SetTechnique(nullptr); }

void SceneFramePasses::RunSkinning(ISceneContext& scene) {
    // The first request for a scene creates its record, so a scene with no queued jobs still gets
    // one.
    SkinCacheRecord& record = GetSkinRecord(scene);
    record.Initialize(loadSkinning);
    record.RunSkinJobs();
    // The draws read the cache through the renderer the pass installed on their items.
    record.ClearJobs();
}

bool SceneFramePasses::QueueSkinJob(const ISceneContext& scene, RenderContext* item, const float* bones,
                                    uint32_t boneFloats) {
    SkinCacheRecord& record = GetSkinRecord(scene);
    GPUSkinCacheRender& cache = GPUSkinCacheRender::Instance();
    // Refuses only once the record is initialised and the cache has no technique. Before that a
    // job is accepted, because RunSkinning() initialises the record before running its jobs.
    if (item == nullptr || (record.IsInitialised() && cache.GetTechnique() == nullptr)) {
        return false;
    }
    record.AddJob({item, bones, boneFloats}, cache.GetFrame());
    return true;
}

void SceneFramePasses::RenderWater(ISceneContext& scene) {
    // A scene that is not a SceneContext draws no water.
    auto* view = dynamic_cast<SceneContext*>(&scene);
    if (view != nullptr && water.IsInitialised()) {
        water.Render(*view);
    }
}

void SceneFramePasses::RenderMirrors() { mirrors.RenderAll(); }

}  // namespace zubo::render
