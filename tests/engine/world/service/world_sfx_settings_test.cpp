#include "engine/world/service/world_sfx_settings.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_STREQ(settings.GetFallbackSfxPath(), "fx/other_fallback.sfx");
    World::Instance().ReplaceResource(kObjectKindEffect, fallback.c_str());
    controller.Reset();
}

}  // namespace
}  // namespace zubo::world
