#include "engine/world/service/world_sfx_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/interface/i_world.h"
#include "engine/world/service/world.h"
#include "engine/world/effects/world_controller.h"

namespace zubo::world {
namespace {

TEST(WorldSfxSettings, TheEffectsReadTheWorld) {
    World::Instance();
    WorldController& controller = WorldController::Instance();
    controller.Reset();
    WorldSfxSettings& settings = WorldSfxSettings::Instance();
    EXPECT_EQ(&GetSfxSettings(), &settings);
    controller.SetSfxRenderLevel(2);
    EXPECT_EQ(settings.GetSfxRenderLevel(), 2);
    controller.Reset();
    const uint32_t second = controller.DrawEffectSeed(true);
    controller.Reset();
    EXPECT_EQ(settings.DrawEffectSeed(true), second);
    const std::string fallback = World::Instance().GetReplacement(kObjectKindEffect);
    EXPECT_EQ(settings.GetFallbackSfxPath(), fallback);
    World::Instance().ReplaceResource(kObjectKindEffect, "fx/other_fallback.sfx");
    EXPECT_EQ(settings.GetFallbackSfxPath(), "fx/other_fallback.sfx");
    World::Instance().ReplaceResource(kObjectKindEffect, fallback.c_str());
    controller.Reset();
}

// Effects load on the loader's worker and fall back to the replacement there while the main thread sets
// another: every read is one of the paths set, whole.
TEST(SfxLoadingThreads, TheFallbackReadOnLoaderThreadsIsAlwaysAWholePath) {
    WorldSfxSettings& settings = WorldSfxSettings::Instance();
    const std::string kept = World::Instance().GetReplacement(kObjectKindEffect);
    // Longer than a string keeps in place, and of two lengths, so that a replacement moves the text.
    const std::string paths[] = {"fx/fallbacks/the_first_fallback_effect.sfx",
                                 "fx/fallbacks/a_second_fallback_effect_with_a_longer_name.sfx"};
    World::Instance().ReplaceResource(kObjectKindEffect, paths[0].c_str());
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i) {
        loaders.emplace_back([&] {
            while (!done.load()) {
                const std::string read = settings.GetFallbackSfxPath();
                if (read != paths[0] && read != paths[1]) {
                    torn.fetch_add(1);
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        World::Instance().ReplaceResource(kObjectKindEffect, paths[i % 2].c_str());
    }
    done = true;
    for (std::thread& loader : loaders) {
        loader.join();
    }
    EXPECT_EQ(torn.load(), 0);
    World::Instance().ReplaceResource(kObjectKindEffect, kept.c_str());
}

}  // namespace
}  // namespace zubo::world
