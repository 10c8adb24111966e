// The `world` module's switches and settings of the effects, the models and animation, and the display, as a
// script sets them: each reaches the setting it names, with its argument forms, clamps and refusals.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/world/anim/anim_loading.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_sfx_settings.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world::functions_script {
namespace {

class WorldFunctionsScriptTest : public testing::WorldModuleFixture {
protected:
    void TearDown() override {
        WorldSfxSettings& effects = WorldSfxSettings::Instance();
        effects.sfxEnabled = effects.thirdPersonSfx = effects.sfxPostProcess = effects.sfxRenderEnabled = true;
        effects.pathRecord.SetRecording(false);
        WorldController::Instance().Reset();
        ModelFactory::Instance().SetGpuSkinning(false);
        ModelFactory::Instance().SetUpdateNormal(true);
        ResetAnimLoading();
        WorldModuleFixture::TearDown();
    }
    static WorldSwitches& Switches() { return GetWorldSwitches(); }
};

TEST_F(WorldFunctionsScriptTest, EffectSwitchesReachTheEffectSystem) {
    WorldSfxSettings& effects = WorldSfxSettings::Instance();
    ASSERT_TRUE(
        Run("world.enable_sfx(0)\nworld.enable_3rd_person_sfx(0)\nworld.enable_sfx_post_process(0)\n"
            "world.set_sfx_render_enable(0)\nworld.enable_gpu_particle(1)\nworld.enable_gpu_polytube(True)\n"
            "world.set_use_merged_sfx_texture(True)\nworld.set_sprites_use_real_world_bias(2)\n"
            "world.enable_inherit_speed_rate(1)\nworld.set_sfx_texture_flip_gpu(0)\n"));
    EXPECT_FALSE(effects.IsSfxEnabled());
    EXPECT_FALSE(effects.IsThirdPersonSfxEnabled());
    EXPECT_FALSE(effects.IsSfxPostProcessEnabled());
    EXPECT_FALSE(World::Instance().GetEffectRenderEnable());
    EXPECT_FALSE(effects.sfxRenderEnabled);
    EXPECT_FALSE(Switches().gpuParticle) << "only True switches GPU particles on";
    EXPECT_TRUE(Switches().gpuPolyTube);
    EXPECT_TRUE(Switches().useMergedSfxTexture);
    EXPECT_TRUE(Switches().spritesUseRealWorldBias);
    EXPECT_TRUE(Switches().inheritSpeedRate);
    EXPECT_FALSE(Switches().sfxTextureFlipGpu);
    ASSERT_TRUE(Run("world.enable_sfx(1)\nworld.set_sfx_render_enable()\nworld.set_sfx_texture_flip_gpu()\n"));
    EXPECT_TRUE(effects.IsSfxEnabled());
    EXPECT_TRUE(World::Instance().GetEffectRenderEnable());
    EXPECT_TRUE(Switches().sfxTextureFlipGpu);
    ExpectShown({
        {"world.set_sfx_texture_flip_gpu('x')", "<error: exceptions.TypeError: invalid parameter!>"},
        {"world.enable_sfx('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"world.get_total_particle_num()", "0"},
    });
}

// The sprites percent is the effects' particle ratio; the clamps of the display settings.
TEST_F(WorldFunctionsScriptTest, SettingsAreClampedAsStored) {
    ASSERT_TRUE(
        Run("world.set_sprites_percent(1.5)\nworld.set_sfx_render_level(9)\n"
            "world.set_progress_hiding_time(-5)\n"));
    EXPECT_EQ(WorldSfxSettings::Instance().GetParticleRatio(), 1.0f);
    EXPECT_EQ(WorldController::Instance().GetSfxRenderLevel(), 4);
    EXPECT_EQ(WorldController::Instance().GetProgressHidingTime(), 0);
    ASSERT_TRUE(Run("world.set_sprites_percent(0.25)\nworld.set_sfx_render_level(2, False)\n"));
    EXPECT_EQ(WorldSfxSettings::Instance().GetParticleRatio(), 0.25f);
    EXPECT_EQ(WorldController::Instance().GetSfxRenderLevel(), 2);
    ExpectShown({
        {"world.set_sfx_shake_work_dist(-1.0)", "<error: exceptions.ValueError: Invalid shake work distance>"},
        {"world.set_sfx_shake_work_dist(0.0)", "None"},
        {"world.set_sampler_mipmap_lod_bias(0.5)",
         "<error: exceptions.SystemError: set_sampler_mipmap_lod_bias is being removed...>"},
        {"world.set_sampler_mipmap_lod_bias()",
         "<error: exceptions.SystemError: set_sampler_mipmap_lod_bias is being removed...>"},
    });
}

// Each row that answers the module's own parse error, with a wrong argument.
TEST_F(WorldFunctionsScriptTest, TheInvalidParameterRows) {
    for (const char* call :
         {"set_scene_explode_lower_limit('x')", "set_sfx_texture_flip_gpu('x')", "enable_update_normal('x')",
          "set_model_fadein_when_load('x')", "set_lod_distance_percent(1, 2)", "skip_lod_level(3)",
          "skip_lod_level(-1)", "set_lod_use_player_pos('x')", "set_use_detail_distance('x')",
          "use_script_shadow_quality('x')", "set_open_world_lod_enable('x')", "set_open_world_lod_enable()"}) {
        EXPECT_EQ(python::testing::Eval(std::string("world.") + call),
                  "<error: exceptions.TypeError: invalid parameter!>")
            << call;
    }
}

TEST_F(WorldFunctionsScriptTest, ModelAndAnimationSettings) {
    ASSERT_TRUE(
        Run("world.enable_gpu_skin(1)\nworld.set_model_fadein_when_load(1)\nworld.enable_auto_anim(1)\n"
            "world.enable_update_normal(0)\n"));
    EXPECT_FALSE(GetModelFactorySwitches().gpuSkinning) << "only True counts";
    EXPECT_TRUE(Switches().modelFadeInWhenLoad);
    EXPECT_FALSE(Switches().autoAnim) << "only True counts";
    EXPECT_FALSE(ModelFactory::Instance().GetUpdateNormal());
    ASSERT_TRUE(Run("world.enable_gpu_skin(True)\nworld.enable_update_normal()\n"));
    EXPECT_TRUE(GetModelFactorySwitches().gpuSkinning);
    EXPECT_TRUE(ModelFactory::Instance().GetUpdateNormal());
    game.frameTime = 25.0f;
    ExpectShown({
        {"world.is_gpu_skin_enable()", "True"},
        {"world.get_anim_frame_time()", "0.025"},
        {"world.support_debuggable_animator()", "False"},
        {"type(world.get_animation_tree_loader()).__name__", "'AnimationTreeLoader'"},
        {"world.get_animation_tree_loader() is world.get_animation_tree_loader()", "True"},
    });
}

// The squares of the four distances; a second of 0 is twice the first, and the frame-skipping thresholds are
// their reciprocals.
TEST_F(WorldFunctionsScriptTest, SkeletonDistancesAreKeptSquared) {
    struct Case {
        const char* call;
        std::array<double, 4> squared;
        std::array<float, 4> thresholds;
    };
    for (const Case& item : {
             Case{"10.0", {100, 400, 0, 0}, {0.1f, 0.05f, 0, 0}},
             Case{"-3, 5, 8, 16", {0, 25, 64, 256}, {0, 0.2f, 0.125f, 0.0625f}},
             Case{"4, 6", {16, 36, 0, 0}, {0.25f, 1.0f / 6.0f, 0, 0}},
         }) {
        ASSERT_TRUE(Run(std::string("world.set_skeleton_distances(") + item.call + ")")) << item.call;
        EXPECT_EQ(WorldController::Instance().GetSkeletonDistancesSquared(), item.squared) << item.call;
        EXPECT_EQ(WorldController::Instance().GetAnimSkipThresholds(), item.thresholds) << item.call;
    }
    EXPECT_EQ(python::testing::Eval("world.set_skeleton_distances()"),
              "<error: exceptions.TypeError: function takes at least 1 argument (0 given)>");
}

// A name is high priority when a recorded name starts it; a bad tuple changes nothing.
TEST_F(WorldFunctionsScriptTest, HighPriorityNamesArePrefixes) {
    ASSERT_TRUE(Run("world.set_high_priority_anim_names(('skill',))\n"));
    EXPECT_TRUE(IsHighPriorityAnimName("skill_01"));
    EXPECT_TRUE(IsHighPriorityAnimName("skill"));
    EXPECT_FALSE(IsHighPriorityAnimName("sk"));
    ExpectShown({
        {"world.get_high_priority_anim_names()", "('skill',)"},
        {"world.set_high_priority_anim_names(['run'])", "<error: exceptions.TypeError: invalid name tuple>"},
        {"world.set_high_priority_anim_names(('run', 3))", "<error: exceptions.TypeError: invalid name tuple>"},
        {"world.set_high_priority_anim_names(('a' * 31, 'b' * 32))",
         "<error: exceptions.TypeError: invalid name tuple>"},
        {"world.get_high_priority_anim_names()", "('skill',)"},
        {"world.set_high_priority_anim_names(('a' * 31, 'run'))", "None"},
        {"len(world.get_high_priority_anim_names()[0])", "31"},
        {"world.set_high_priority_anim_names(())", "None"},
        {"world.get_high_priority_anim_names()", "()"},
    });
    EXPECT_FALSE(IsHighPriorityAnimName("skill"));
    EXPECT_FALSE(IsAsyncAnimationLoading());
    ASSERT_TRUE(Run("world.enable_async_animation_loading()"));
    EXPECT_TRUE(IsAsyncAnimationLoading());
}

// 101 different paths keep 100; a full record counts no repeats; a path too long to keep whole is not kept.
TEST_F(WorldFunctionsScriptTest, PlayedPathsAreRecordedWhileAsked) {
    WorldSfxSettings& effects = WorldSfxSettings::Instance();
    effects.RecordSfxPath("fx/before.sfx");
    ASSERT_TRUE(Run("world.record_sfx_path(True)"));
    for (int i = 0; i <= 100; ++i)
        effects.RecordSfxPath(("fx/" + std::to_string(i) + ".sfx").c_str());
    effects.RecordSfxPath("fx/0.sfx");
    EXPECT_EQ(effects.pathRecord.GetEntries().front().repeats, 0u) << "a full record counts nothing";
    ASSERT_TRUE(Run("p = world.get_sfx_path_played()"));
    ExpectShown({
        {"(len(p), p[0], p[-1])", "(100, 'fx/0.sfx', 'fx/99.sfx')"},
        {"world.get_sfx_path_played()", "()"},
    });
    effects.RecordSfxPath("fx/a.sfx");
    effects.RecordSfxPath("fx/a.sfx");
    effects.RecordSfxPath(("fx/" + std::string(251, 'x')).c_str());
    effects.RecordSfxPath(("fx/" + std::string(252, 'x')).c_str());
    effects.RecordSfxPath(("fx/" + std::string(253, 'x')).c_str());
    ASSERT_EQ(effects.pathRecord.GetEntries().size(), 3u);
    EXPECT_EQ(effects.pathRecord.GetEntries()[0].repeats, 1u);
    EXPECT_EQ(effects.pathRecord.GetEntries()[2].name.size(), 255u);
    ASSERT_TRUE(Run("world.record_sfx_path(1)"));
    effects.RecordSfxPath("fx/b.sfx");
    EXPECT_EQ(python::testing::Eval("world.get_sfx_path_played()"), "()") << "only True records";
}

TEST_F(WorldFunctionsScriptTest, DisplaySettingsReachTheWorld) {
    ASSERT_TRUE(
        Run("world.set_render_condition(7)\nworld.set_terrain_lod_visible_value(2)\n"
            "world.show_scene_detail()\nworld.enable_sel_objs_skip_lod0()\nworld.use_script_shadow_quality(1)\n"
            "world.set_use_detail_distance(12.5)\nworld.set_scene_explode_lower_limit(250)\n"
            "world.set_sampler_filter(2)\nworld.set_water_technique(1)\n"));
    World& world = World::Instance();
    EXPECT_EQ(world.GetRenderCondition(), 7);
    EXPECT_EQ(world.GetTerrainLodVisibleValue(), 2);
    EXPECT_TRUE(world.GetShowSceneDetail());
    EXPECT_TRUE(world.GetSelObjsSkipLod0());
    EXPECT_TRUE(Switches().scriptShadowQuality);
    EXPECT_EQ(Switches().convexHullDetailDistance, 12.5f);
    EXPECT_EQ(Switches().sceneExplodeLowerLimit, 250.0f);
    ASSERT_TRUE(Run("world.hide_scene_detail()\nworld.disable_sel_objs_skip_lod0()\n"));
    EXPECT_FALSE(world.GetShowSceneDetail());
    EXPECT_FALSE(world.GetSelObjsSkipLod0());
    world.SetRenderCondition(0);
    world.SetTerrainLodVisibleValue(0);
}

// The current scene's open-world switch; without a scene it reads False and setting it is ignored.
TEST_F(WorldFunctionsScriptTest, TheOpenWorldSwitchIsTheCurrentScenes) {
    ASSERT_TRUE(Run("world.set_active_scene(None)\nworld.set_open_world_lod_enable(1)\n"));
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "False");
    ASSERT_TRUE(Run("world.set_active_scene(scene)\nworld.set_open_world_lod_enable(2)\n"));
    IOpenWorldLod* system = SceneNamed("scene")->GetOpenWorldLod();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsOn()) << "any non-zero byte";
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "True");
    ASSERT_TRUE(Run("world.set_open_world_lod_enable(False)\n"));
    EXPECT_FALSE(system->IsOn());
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "False");
    ASSERT_TRUE(Run("world.set_active_scene(None)\n"));
}

TEST_F(WorldFunctionsScriptTest, TheActiveSceneCanBeNone) {
    ExpectShown({
        {"world.set_active_scene(None)", "None"},
        {"world.get_active_scene()", "None"},
        {"world.set_active_scene(3)", "<error: exceptions.TypeError: a world.scene is required!>"},
    });
}

}  // namespace
}  // namespace zubo::world::functions_script

namespace zubo::world::functions_script {
namespace {

// Each report is a document xmllint reads, with the root "root".
TEST_F(WorldFunctionsScriptTest, TheDebugReportsAreDocumentsRootedAtRoot) {
    const zubo::testing::ScratchFolder scratch("zubo-world-reports-test");
    for (const char* call :
         {"output_debug_status()", "output_debug_status(2)", "output_debug_status(3)", "output_debug_memory_info()",
          "get_res_file_mem_info('anim/walk.gis')", "get_res_file_mem_info('missing.scn')"}) {
        ASSERT_TRUE(Run(std::string("report = world.") + call)) << call;
        const std::string file = (scratch.Path() / "report.xml").string();
        ASSERT_TRUE(Run("open('" + file + "', 'w').write(report)"));
        EXPECT_EQ(zubo::testing::CommandOutput("xmllint --xpath 'name(/*)' " + file + " 2>&1"), "root\n") << call;
    }
    EXPECT_EQ(python::testing::Eval("world.get_res_file_mem_info(3)"),
              "<error: exceptions.TypeError: Invalid parameter!>");
}

TEST_F(WorldFunctionsScriptTest, SceneAndResourceSettingsReachTheWorld) {
    const std::string sfxBefore = World::Instance().GetReplacement(kObjectKindEffect);
    const std::string modelBefore = World::Instance().GetReplacement(kObjectKindModel);
    ExpectShown({
        {"world.set_veg_hitter_enable(True)", "None"},
        {"world.get_veg_hitter_enable()", "False"},
        {"world.set_active_scene(scene)", "None"},
        {"world.set_veg_hitter_enable(True)", "None"},
        {"world.get_veg_hitter_enable()", "True"},
        {"world.set_veg_hitter_enable(1)", "None"},
        {"world.get_veg_hitter_enable()", "False"},
        {"world.set_invalid_resource_replacement('fallback/box.gim', 'fallback/red.sfx')", "True"},
        {"world.set_gimtype_config_file('')", "True"},
    });
    EXPECT_EQ(World::Instance().GetReplacement(kObjectKindModel), "fallback/box.gim");
    EXPECT_EQ(WorldSfxSettings::Instance().GetFallbackSfxPath(), "fallback/red.sfx");
    World::Instance().ReplaceResource(kObjectKindEffect, sfxBefore.c_str());
    World::Instance().ReplaceResource(kObjectKindModel, modelBefore.c_str());
    World::Instance().SetCurrentScene(nullptr);
    ASSERT_TRUE(Run("world.enable_socket_debug_loading(True)"));
    EXPECT_TRUE(GetMeshWorldSettings().socketDebugLoading);
    ASSERT_TRUE(Run("world.enable_socket_debug_loading(1)"));
    EXPECT_FALSE(GetMeshWorldSettings().socketDebugLoading);
}

}  // namespace
}  // namespace zubo::world::functions_script
