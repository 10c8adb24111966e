/*
 * Runs SceneFramePasses for two scenes over two frames with a loader that notes the effect and
 * technique asked for and returns null, then checks the noted loads and the jobs left in the skin
 * record.
 */
#include "engine/render_module/scene_frame_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mirror/planar_mirror_registry.h"
#include "engine/render/scene_context.h"
#include "engine/render/water/advanced_water_technique.h"

namespace zubo::render {
namespace {

// Each scene's skin cache record loads the cache effect once, and the frame's jobs are gone once skinned.
TEST(SceneFramePasses, EachScenesSkinRecordLoadsOnceAndIsEmptiedByItsPass) {
    std::vector<std::string> loads;
    SceneFramePasses passes(
        [&loads](const std::string& effect, const std::string& technique, auto) -> ITechnique* {
            // Null counts as an answer: the record still reads as initialised at the end, so the
            // second frame does not ask again.
            loads.push_back(effect + "::" + technique);
            return nullptr;
        },
        AdvancedWaterTechnique::Instance(), PlanarMirrorRegistry::Instance());
    SceneContext scene;
    SceneContext other;
    for (int frame = 0; frame < 2; ++frame) {
        passes.GetSkinRecord(scene).AddJob({});
        passes.RunSkinning(scene);
        passes.RunSkinning(other);
        EXPECT_TRUE(passes.GetSkinRecord(scene).GetJobs().empty());
    }
    // Four RunSkinning calls, yet two loads: one for each scene.
    EXPECT_EQ(loads,
              (std::vector<std::string>{"shader/gpu_skin_cache.fx::TShader", "shader/gpu_skin_cache.fx::TShader"}));
    EXPECT_TRUE(passes.GetSkinRecord(scene).IsInitialised());
}

}  // namespace
}  // namespace zubo::render
