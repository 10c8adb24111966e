#include "engine/render/module/scene_frame_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/render_context.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/water/advanced_water_technique.h"

namespace zubo::render {
namespace {

// Each scene's skin cache record loads the cache effect once, and the frame's jobs are gone once skinned.
TEST(SceneFramePasses, EachScenesSkinRecordLoadsOnceAndIsEmptiedByItsPass) {
    std::vector<std::string> loads;
    SceneFramePasses passes(
        [&loads](const std::string& effect, const std::string& technique, auto) -> ITechnique* {
            loads.push_back(effect + "::" + technique);
            return nullptr;
        },
        AdvancedWaterTechnique::Instance(), PlanarMirrorRegistry::Instance());
    SceneContext scene;
    SceneContext other;
    for (int frame = 0; frame < 2; ++frame) {
        passes.GetSkinRecord(scene).AddJob({}, 0);
        passes.RunSkinning(scene);
        passes.RunSkinning(other);
        EXPECT_TRUE(passes.GetSkinRecord(scene).GetJobs().empty());
    }
    EXPECT_EQ(loads,
              (std::vector<std::string>{"shader/gpu_skin_cache.fx::TShader", "shader/gpu_skin_cache.fx::TShader"}));
    EXPECT_TRUE(passes.GetSkinRecord(scene).IsInitialised());
}

// Items queue for the scene's pass until its record finds no technique to skin with; jobs of a frame no
// pass took are dropped when the next frame queues.
TEST(SceneFramePasses, SkinJobsQueueUntilTheCacheHasNoTechniqueAndStaleOnesAreDropped) {
    SceneFramePasses passes([](const std::string&, const std::string&, auto) -> ITechnique* { return nullptr; },
                            AdvancedWaterTechnique::Instance(), PlanarMirrorRegistry::Instance());
    SceneContext scene;
    RenderContext* first = RenderContext::New();
    RenderContext* second = RenderContext::New();
    const float bones[8] = {};
    GPUSkinCacheRender& cache = GPUSkinCacheRender::Instance();
    cache.SetFrame(7);
    EXPECT_FALSE(passes.QueueSkinJob(scene, nullptr, bones, 8));
    EXPECT_TRUE(passes.QueueSkinJob(scene, first, bones, 8));
    cache.SetFrame(8);
    EXPECT_TRUE(passes.QueueSkinJob(scene, second, bones, 8));
    ASSERT_EQ(passes.GetSkinRecord(scene).GetJobs().size(), 1u);
    EXPECT_EQ(passes.GetSkinRecord(scene).GetJobs()[0].context, second);
    EXPECT_EQ(passes.GetSkinRecord(scene).GetJobs()[0].boneLength, 8u);
    passes.RunSkinning(scene);
    EXPECT_FALSE(passes.QueueSkinJob(scene, first, bones, 8));
    EXPECT_TRUE(passes.GetSkinRecord(scene).GetJobs().empty());
    cache.SetFrame(0);
    RenderContext::Delete(first);
    RenderContext::Delete(second);
}

}  // namespace
}  // namespace zubo::render
