// The `world` module's switches and settings of the effects, the models and animation, and the display, as a
// script sets them: each reaches the setting it names, with its argument forms, clamps and refusals.
#include <Python.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/collision/interface/i_collision.h"
#include "engine/render/i_material_mgr.h"
#include "engine/render/i_shadow_map.h"
#include "engine/world/anim/anim_loading.h"
#include "engine/world/anim/audio_replacement.h"
#include "engine/world/lighting/light.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/model/mesh_world_settings.h"
#include "engine/world/model/model_factory_switches.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/service/world.h"
#include "engine/world/service/world_sfx_settings.h"
#include "engine/world/space/i_open_world_lod.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/game/recording_async_loader.h"
#include "tests/engine/world/python/world_module_fixture.h"
#include "tests/support/null_collision.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world::functions_script {
namespace {

// Runs script text against the module and then reads the native setting. The settings sit in
// singletons that outlast a test, so TearDown has to put back what the tests change; a test that
// touches something not listed there restores it itself.
class WorldFunctionsScriptTest : public testing::WorldModuleFixture {
protected:
    void TearDown() override {
        WorldSfxSettings& effects = WorldSfxSettings::Instance();
        // The chained assignment puts all four switches back to true.
        effects.sfxEnabled = effects.thirdPersonSfx = effects.sfxPostProcess = effects.sfxRenderEnabled = true;
        effects.pathRecord.SetRecording(false);
        WorldController::Instance().Reset();
        ModelFactory::Instance().SetGpuSkinning(false);
        ModelFactory::Instance().SetUpdateNormal(true);
        ResetAnimLoading();
        // The base teardown comes last, after this class has restored its own settings.
        WorldModuleFixture::TearDown();
    }
    // Hands out the live switches by reference, so a test reads what the script just wrote and a
    // derived fixture can overwrite them as a whole.
    static WorldSwitches& Switches() { return GetWorldSwitches(); }
};

TEST_F(WorldFunctionsScriptTest, EffectSwitchesReachTheEffectSystem) {
    WorldSfxSettings& effects = WorldSfxSettings::Instance();
    // The rows differ in what they take as on. enable_gpu_particle(1) leaves the switch off
    // because it wants True itself, while set_sprites_use_real_world_bias(2) and
    // enable_inherit_speed_rate(1) accept a non-zero number.
    ASSERT_TRUE(
        Run("world.enable_sfx(0)\nworld.enable_3rd_person_sfx(0)\nworld.enable_sfx_post_process(0)\n"
            "world.set_sfx_render_enable(0)\nworld.enable_gpu_particle(1)\nworld.enable_gpu_polytube(True)\n"
            "world.set_use_merged_sfx_texture(True)\nworld.set_sprites_use_real_world_bias(2)\n"
            "world.enable_inherit_speed_rate(1)\nworld.set_sfx_texture_flip_gpu(0)\n"));
    EXPECT_FALSE(effects.IsSfxEnabled());
    EXPECT_FALSE(effects.IsThirdPersonSfxEnabled());
    EXPECT_FALSE(effects.IsSfxPostProcessEnabled());
    // set_sfx_render_enable writes two places, the World's flag and the one in the effect
    // settings, and both are checked so that they cannot drift apart.
    EXPECT_FALSE(World::Instance().GetEffectRenderEnable());
    EXPECT_FALSE(effects.sfxRenderEnabled);
    EXPECT_FALSE(Switches().gpuParticle) << "only True switches GPU particles on";
    EXPECT_TRUE(Switches().gpuPolyTube);
    EXPECT_TRUE(Switches().useMergedSfxTexture);
    EXPECT_TRUE(Switches().spritesUseRealWorldBias);
    EXPECT_TRUE(Switches().inheritSpeedRate);
    EXPECT_FALSE(Switches().sfxTextureFlipGpu);
    // Without an argument, set_sfx_render_enable and set_sfx_texture_flip_gpu switch on.
    ASSERT_TRUE(Run("world.enable_sfx(1)\nworld.set_sfx_render_enable()\nworld.set_sfx_texture_flip_gpu()\n"));
    EXPECT_TRUE(effects.IsSfxEnabled());
    EXPECT_TRUE(World::Instance().GetEffectRenderEnable());
    EXPECT_TRUE(Switches().sfxTextureFlipGpu);
    // Two kinds of refusal: the flip row replaces the interpreter's message with the module's own,
    // while enable_sfx lets the interpreter's text through. Scripts can see the difference, so the
    // texts are compared whole.
    ExpectShown({
        {"world.set_sfx_texture_flip_gpu('x')", "<error: exceptions.TypeError: invalid parameter!>"},
        {"world.enable_sfx('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"world.get_total_particle_num()", "0"},
    });
}

// The sprites percent is the effects' particle ratio; the clamps of the display settings.
TEST_F(WorldFunctionsScriptTest, SettingsAreClampedAsStored) {
    // Each value lies outside its range and is stored at the nearest end: 1.5 becomes 1.0, level 9
    // becomes 4, and -5 becomes 0.
    ASSERT_TRUE(
        Run("world.set_sprites_percent(1.5)\nworld.set_sfx_render_level(9)\n"
            "world.set_progress_hiding_time(-5)\n"));
    EXPECT_EQ(WorldSfxSettings::Instance().GetParticleRatio(), 1.0f);
    EXPECT_EQ(WorldController::Instance().GetSfxRenderLevel(), 4);
    EXPECT_EQ(WorldController::Instance().GetProgressHidingTime(), 0);
    // Values inside the range are kept as they are, and the render level also accepts a second
    // argument.
    ASSERT_TRUE(Run("world.set_sprites_percent(0.25)\nworld.set_sfx_render_level(2, False)\n"));
    EXPECT_EQ(WorldSfxSettings::Instance().GetParticleRatio(), 0.25f);
    EXPECT_EQ(WorldController::Instance().GetSfxRenderLevel(), 2);
    // The shake distance is refused rather than clamped, and 0.0 is still allowed. The mipmap row
    // raises the same SystemError with or without its argument.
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
    // Not all of these are wrong types: skip_lod_level gets 3 and -1, numbers out of its range,
    // set_lod_distance_percent gets one argument too many, and two rows are called without the
    // argument they need.
    for (const char* call :
         {"set_scene_explode_lower_limit('x')", "set_sfx_texture_flip_gpu('x')", "enable_update_normal('x')",
          "set_model_fadein_when_load('x')", "set_lod_distance_percent(1, 2)", "skip_lod_level(3)",
          "skip_lod_level(-1)", "set_lod_use_player_pos('x')", "set_use_detail_distance('x')",
          "use_script_shadow_quality('x')", "set_open_world_lod_enable('x')", "set_open_world_lod_enable()",
          "set_perspect_camera_sort('x')", "set_ortho_camera_sort()", "enable_update_tangent('x')"}) {
        // Eval gives back a raised error as text, so one comparison covers both the exception's
        // type and its message.
        EXPECT_EQ(python::testing::Eval(std::string("world.") + call),
                  "<error: exceptions.TypeError: invalid parameter!>")
            << call;
    }
}

TEST_F(WorldFunctionsScriptTest, ModelAndAnimationSettings) {
    // Four rows given plain numbers. The fade-in and the normals accept them, but GPU skinning and
    // automatic animation want True itself, so their 1 leaves them off.
    ASSERT_TRUE(
        Run("world.enable_gpu_skin(1)\nworld.set_model_fadein_when_load(1)\nworld.enable_auto_anim(1)\n"
            "world.enable_update_normal(0)\n"));
    EXPECT_FALSE(GetModelFactorySwitches().gpuSkinning) << "only True counts";
    EXPECT_TRUE(Switches().modelFadeInWhenLoad);
    EXPECT_FALSE(Switches().autoAnim) << "only True counts";
    EXPECT_FALSE(ModelFactory::Instance().GetUpdateNormal());
    // True is what GPU skinning wants, and enable_update_normal without an argument means on.
    ASSERT_TRUE(Run("world.enable_gpu_skin(True)\nworld.enable_update_normal()\n"));
    EXPECT_TRUE(GetModelFactorySwitches().gpuSkinning);
    EXPECT_TRUE(ModelFactory::Instance().GetUpdateNormal());
    // The script sees the frame time divided by a thousand: 25.0 here is shown as 0.025 below.
    game.frameTime = 25.0f;
    // The tree loader is one object: two calls must return the very same one, not two equal ones.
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
    // One call with its expected results: call holds just the arguments, and the arrays have a
    // place for each of the four distances.
    struct Case {
        const char* call;
        std::array<double, 4> squared;
        std::array<float, 4> thresholds;
    };
    // With 10.0 alone the second distance becomes 20, giving the squares 100 and 400 and the
    // thresholds 1/10 and 1/20; the last two stay 0. The -3 is taken as 0, and its threshold is 0
    // too instead of a division by zero.
    for (const Case& item : {
             Case{"10.0", {100, 400, 0, 0}, {0.1f, 0.05f, 0, 0}},
             Case{"-3, 5, 8, 16", {0, 25, 64, 256}, {0, 0.2f, 0.125f, 0.0625f}},
             Case{"4, 6", {16, 36, 0, 0}, {0.25f, 1.0f / 6.0f, 0, 0}},
         }) {
        ASSERT_TRUE(Run(std::string("world.set_skeleton_distances(") + item.call + ")")) << item.call;
        EXPECT_EQ(WorldController::Instance().GetSkeletonDistancesSquared(), item.squared) << item.call;
        EXPECT_EQ(WorldController::Instance().GetAnimSkipThresholds(), item.thresholds) << item.call;
    }
    // The first distance is required; the other three may be left out, as the table shows.
    EXPECT_EQ(python::testing::Eval("world.set_skeleton_distances()"),
              "<error: exceptions.TypeError: function takes at least 1 argument (0 given)>");
}

// A name is high priority when a recorded name starts it; a bad tuple changes nothing.
TEST_F(WorldFunctionsScriptTest, HighPriorityNamesArePrefixes) {
    // The recorded name has to start the asked one, not the other way round: "skill" matches
    // "skill_01" and itself, but "sk" is shorter than the record and does not match.
    ASSERT_TRUE(Run("world.set_high_priority_anim_names(('skill',))\n"));
    EXPECT_TRUE(IsHighPriorityAnimName("skill_01"));
    EXPECT_TRUE(IsHighPriorityAnimName("skill"));
    EXPECT_FALSE(IsHighPriorityAnimName("sk"));
    // Names may have up to 31 characters. The tuple with 32 times 'b' is refused whole, although
    // its first name would fit, and the next row shows 'skill' still recorded. A list is refused
    // as well, and an empty tuple is valid and clears the names.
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
    // The empty tuple took the earlier prefix away, so nothing matches it any more.
    EXPECT_FALSE(IsHighPriorityAnimName("skill"));
    EXPECT_FALSE(IsAsyncAnimationLoading());
    // Called without an argument, the row switches asynchronous loading on.
    ASSERT_TRUE(Run("world.enable_async_animation_loading()"));
    EXPECT_TRUE(IsAsyncAnimationLoading());
}

// 101 different paths keep 100; a full record counts no repeats; a path too long to keep whole is not kept.
TEST_F(WorldFunctionsScriptTest, PlayedPathsAreRecordedWhileAsked) {
    WorldSfxSettings& effects = WorldSfxSettings::Instance();
    // Recording is still off, so this path must not appear; the first entry read below is
    // 'fx/0.sfx'.
    effects.RecordSfxPath("fx/before.sfx");
    ASSERT_TRUE(Run("world.record_sfx_path(True)"));
    // Runs from 0 to 100 inclusive, which is 101 paths. The last one, fx/100.sfx, finds the record
    // full and is dropped, so the list ends with fx/99.sfx.
    for (int i = 0; i <= 100; ++i)
        effects.RecordSfxPath(("fx/" + std::to_string(i) + ".sfx").c_str());
    effects.RecordSfxPath("fx/0.sfx");
    EXPECT_EQ(effects.pathRecord.GetEntries().front().repeats, 0u) << "a full record counts nothing";
    // Reading empties the record, which is why the result is kept in p: the second call below
    // already answers an empty tuple. Recording itself goes on.
    ASSERT_TRUE(Run("p = world.get_sfx_path_played()"));
    ExpectShown({
        {"(len(p), p[0], p[-1])", "(100, 'fx/0.sfx', 'fx/99.sfx')"},
        {"world.get_sfx_path_played()", "()"},
    });
    // The first time makes the entry and the second raises its repeats to 1, so repeats counts the
    // plays after the first.
    effects.RecordSfxPath("fx/a.sfx");
    effects.RecordSfxPath("fx/a.sfx");
    // With the three characters of "fx/" these paths are 254, 255 and 256 long. The first two are
    // kept and the third is dropped, so there are three entries with fx/a.sfx, and the last is 255
    // long.
    effects.RecordSfxPath(("fx/" + std::string(251, 'x')).c_str());
    effects.RecordSfxPath(("fx/" + std::string(252, 'x')).c_str());
    effects.RecordSfxPath(("fx/" + std::string(253, 'x')).c_str());
    ASSERT_EQ(effects.pathRecord.GetEntries().size(), 3u);
    EXPECT_EQ(effects.pathRecord.GetEntries()[0].repeats, 1u);
    EXPECT_EQ(effects.pathRecord.GetEntries()[2].name.size(), 255u);
    // The 1 is not True, so this switches recording off. The answer below is empty even of the
    // three entries kept a moment ago.
    ASSERT_TRUE(Run("world.record_sfx_path(1)"));
    effects.RecordSfxPath("fx/b.sfx");
    EXPECT_EQ(python::testing::Eval("world.get_sfx_path_played()"), "()") << "only True records";
}

TEST_F(WorldFunctionsScriptTest, DisplaySettingsReachTheWorld) {
    // Each row gets a value of its own, so a value that landed in the wrong setting would show.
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
    // The hide and disable rows are the counterparts of the two switched on above and must undo
    // exactly those.
    ASSERT_TRUE(Run("world.hide_scene_detail()\nworld.disable_sel_objs_skip_lod0()\n"));
    EXPECT_FALSE(world.GetShowSceneDetail());
    EXPECT_FALSE(world.GetSelObjsSkipLod0());
    // The teardown does not reset these two World settings, so the test sets them back to 0
    // itself.
    world.SetRenderCondition(0);
    world.SetTerrainLodVisibleValue(0);
}

// The current scene's open-world switch; without a scene it reads False and setting it is ignored.
TEST_F(WorldFunctionsScriptTest, TheOpenWorldSwitchIsTheCurrentScenes) {
    // Without a current scene the call is accepted and has no effect, so scripts need not check
    // for a scene first.
    ASSERT_TRUE(Run("world.set_active_scene(None)\nworld.set_open_world_lod_enable(1)\n"));
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "False");
    ASSERT_TRUE(Run("world.set_active_scene(scene)\nworld.set_open_world_lod_enable(2)\n"));
    // The native scene behind the script's variable "scene", so the switch is read at its source
    // and not just through the module.
    IOpenWorldLod* system = SceneNamed("scene")->GetOpenWorldLod();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsOn()) << "any non-zero byte";
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "True");
    ASSERT_TRUE(Run("world.set_open_world_lod_enable(False)\n"));
    EXPECT_FALSE(system->IsOn());
    EXPECT_EQ(python::testing::Eval("world.get_open_world_lod_enable()"), "False");
    // Leaves no current scene behind for the tests that follow.
    ASSERT_TRUE(Run("world.set_active_scene(None)\n"));
}

// None is a valid choice and clears the active scene, while a value of another type raises
// TypeError.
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
    // Covers the status report with and without its number, and the memory report of a missing
    // file, which must still be a whole document.
    for (const char* call :
         {"output_debug_status()", "output_debug_status(2)", "output_debug_status(3)", "output_debug_memory_info()",
          "get_res_file_mem_info('anim/walk.gis')", "get_res_file_mem_info('missing.scn')"}) {
        ASSERT_TRUE(Run(std::string("report = world.") + call)) << call;
        const std::string file = (scratch.Path() / "report.xml").string();
        // The file object has no name, so the interpreter drops and closes it when the statement
        // ends. The text is therefore on disk before xmllint opens it.
        ASSERT_TRUE(Run("open('" + file + "', 'w').write(report)"));
        // The XPath asks for the name of the top element. Errors are sent into the same output, so
        // a document that cannot be parsed fails the comparison and shows the reason. The xmllint
        // program must be installed.
        EXPECT_EQ(zubo::testing::CommandOutput("xmllint --xpath 'name(/*)' " + file + " 2>&1"), "root\n") << call;
    }
    // The argument must be a string. This message begins with a capital letter, unlike the other
    // parse errors of the module.
    EXPECT_EQ(python::testing::Eval("world.get_res_file_mem_info(3)"),
              "<error: exceptions.TypeError: Invalid parameter!>");
}

TEST_F(WorldFunctionsScriptTest, SceneAndResourceSettingsReachTheWorld) {
    // Both replacements are read first because the test overwrites them; they are put back further
    // down.
    const std::string sfxBefore = World::Instance().GetReplacement(kObjectKindEffect);
    const std::string modelBefore = World::Instance().GetReplacement(kObjectKindModel);
    // The vegetation switch belongs to the current scene: set without one, it still reads False.
    // Once a scene is active True turns it on, and 1 turns it off again instead of being ignored.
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
    // The first argument is the model's replacement and the second the effect's, which is read
    // back from the effect settings.
    EXPECT_EQ(World::Instance().GetReplacement(kObjectKindModel), "fallback/box.gim");
    EXPECT_EQ(WorldSfxSettings::Instance().GetFallbackSfxPath(), "fallback/red.sfx");
    // The fixture does not restore the replacements, and later tests would otherwise load with
    // these fallback paths.
    World::Instance().ReplaceResource(kObjectKindEffect, sfxBefore.c_str());
    World::Instance().ReplaceResource(kObjectKindModel, modelBefore.c_str());
    World::Instance().SetCurrentScene(nullptr);
    ASSERT_TRUE(Run("world.enable_socket_debug_loading(True)"));
    EXPECT_TRUE(GetMeshWorldSettings().socketDebugLoading);
    // A 1 counts as off here, so it clears the switch that True has just set.
    ASSERT_TRUE(Run("world.enable_socket_debug_loading(1)"));
    EXPECT_FALSE(GetMeshWorldSettings().socketDebugLoading);
}

}  // namespace
}  // namespace zubo::world::functions_script

namespace zubo::world::functions_script {
namespace {

// A shadow-map manager whose device may lack depth textures: the rows' requests, as "enable rebuild soft".
class RecordingShadowMaps final : public render::IShadowMapMgr {
public:
    // Puts itself in as the global manager and remembers the one before. If two are alive at once,
    // they must end in reverse order, or the wrong one is put back.
    RecordingShadowMaps() : previous(render::GetShadowMapMgr()) { render::SetShadowMapMgr(this); }
    ~RecordingShadowMaps() override { render::SetShadowMapMgr(previous); }
    void Start(bool, bool, bool) override {}
    render::IShadowMap* CreateShadowMap(uint32_t, render::LightBase*) override { return nullptr; }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    // Keeps the request as text, so "1 0 1" is on, no rebuild, soft. It also takes over the new
    // state, because the rows compare their arguments with what IsEnabled and IsSoft answer.
    void EnableShadowMap(bool enable, bool shaderRebuild, bool softShadow) override {
        requests.push_back(std::to_string(enable) + " " + std::to_string(shaderRebuild) + " " +
                           std::to_string(softShadow));
        enabled = enable;
        soft = softShadow;
    }
    bool IsEnabled() const override { return enabled; }
    bool IsSoft() const override { return soft; }
    bool IsSupported() const override { return supported; }

    // False at first, so a test starts with a device that cannot do shadow maps and has to allow
    // them explicitly.
    bool supported = false;
    bool enabled = true;
    bool soft = false;
    std::vector<std::string> requests;

private:
    render::IShadowMapMgr* previous;
};

// The material manager's side of the effect quality.
class RecordingQuality final : public render::IMaterialMgr {
public:
    render::IMaterial* CreateMaterial() override { return nullptr; }
    render::IMaterial* LoadMaterialFile(const char*) override { return nullptr; }
    // Records the macro as "name=value" in the same journal as the apply step, so a test sees that
    // the macro was set before it was applied.
    void SetGlobalMacro(const char* name, const char* value) override {
        journal.push_back(std::string(name) + "=" + value);
    }
    uint32_t ApplyGlobalMacros() override {
        journal.push_back("apply");
        return 3;
    }
    void SetQualityLevel(int32_t value) override { level = value; }
    int32_t GetQualityLevel() override { return level; }

    // Starts at 2, a level different from the -1, 0 and 1 the script sets, so a call that did
    // nothing would be noticed.
    int32_t level = 2;
    std::vector<std::string> journal;
};

// A renderer whose one difference is that it offers the recording material manager.
class QualityRenderer final : public testing::RenderStandIn {
public:
    render::IMaterialMgr* GetMaterialMgr() override { return &materials; }
    RecordingQuality materials;
};

// Adds the settings that just these tests change, and then runs the teardown of the base fixture.
class WorldRowsScriptTest : public WorldFunctionsScriptTest {
protected:
    void TearDown() override {
        // Overwrites the whole structure with its defaults, so a switch added later is reset
        // without a line of its own.
        Switches() = WorldSwitches{};
        MeshDataMgr::Instance().SetForceDisableGpuSkin(false);
        ModelFactory::Instance().SetUpdateTangent(true);
        AudioReplacement::Instance().Clear();
        Light::SetSunLight(nullptr);
        // The loader and the collision were local to a test body and have ended by now. The
        // services must drop both pointers before the base teardown runs.
        GetWorldServices().asyncLoader = nullptr;
        GetWorldServices().collision = nullptr;
        WorldFunctionsScriptTest::TearDown();
    }
};

// The quality reaches the material manager; with the rebuild the macro is laid over the live materials. No
// renderer, nothing to tell, and still True.
TEST_F(WorldRowsScriptTest, EffectQualitySetsTheLevelAndRebuildsOnRequest) {
    {
        QualityRenderer quality;
        // The second row asks for a rebuild and so sets the macro to 0 and applies it. The third
        // sets level 1 with the rebuild off and leaves no trace in the journal, and the refused
        // 'x' leaves the level at 1.
        ExpectShown({
            {"world.set_effect_quality()", "True"},
            {"world.set_effect_quality(0, True)", "True"},
            {"world.set_effect_quality(1, 0)", "True"},
            {"world.set_effect_quality('x')", "<error: exceptions.TypeError: an integer is required>"},
        });
        EXPECT_EQ(quality.materials.level, 1);
        EXPECT_EQ(quality.materials.journal, (std::vector<std::string>{"SP_QUALITY_LEVEL=0", "apply"}));
        ASSERT_TRUE(Run("world.set_effect_quality()"));
        EXPECT_EQ(quality.materials.level, -1) << "the default level";
    }
    // The fixture's own renderer takes over once the recording one has ended its scope, and the
    // call must still answer True.
    SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(&renderer));
    EXPECT_EQ(python::testing::Eval("world.set_effect_quality(2, True)"), "True");
}

// Only a device with depth textures changes anything; a change of either flag reaches the manager, and the
// rebuild switches the models' shadow macros too. The shader switch follows the manager.
TEST_F(WorldRowsScriptTest, ShadowMapRowsFollowTheDeviceAndTheManager) {
    RecordingShadowMaps shadows;
    // The device does not support shadow maps yet, so both rows return without an error and change
    // neither the manager nor the shader switch.
    ASSERT_TRUE(Run("world.enable_shadowmap(False)\nworld.enable_shadowmap_shader(False)\n"));
    EXPECT_TRUE(shadows.requests.empty()) << "no depth textures";
    EXPECT_TRUE(Switches().shadowMap);
    shadows.supported = true;
    // One step: the call, the request it must cause, or null for none, and the shader switch
    // afterwards.
    struct Case {
        const char* call;
        const char* request;
        bool shaderSwitch;
    };
    // The steps build on each other, so their order matters. The manager starts on and not soft,
    // hence the first row asks for nothing. The 1 in the second is not True and means off, giving
    // "0 1 0", with the rebuild on by default. The third turns the maps on without a rebuild, so
    // the shader switch stays off until the fourth. In the seventh, True has no effect because the
    // manager is off.
    for (const Case& item : {
             Case{"enable_shadowmap(True)", nullptr, true},
             Case{"enable_shadowmap(1)", "0 1 0", false},
             Case{"enable_shadowmap(True, 0, 1)", "1 0 1", false},
             Case{"enable_shadowmap_shader(True)", nullptr, true},
             Case{"enable_shadowmap_shader(1)", nullptr, false},
             Case{"enable_shadowmap(False, 1, 1)", "0 1 1", false},
             Case{"enable_shadowmap_shader(True)", nullptr, false},
             Case{"enable_shadowmap(True, 2)", "1 1 0", true},
         }) {
        const size_t before = shadows.requests.size();
        ASSERT_TRUE(Run(std::string("world.") + item.call)) << item.call;
        // A null request means the count must not have moved; otherwise exactly one request was
        // added, and the last one is compared.
        if (item.request == nullptr) {
            EXPECT_EQ(shadows.requests.size(), before) << item.call;
        } else {
            ASSERT_EQ(shadows.requests.size(), before + 1) << item.call;
            EXPECT_EQ(shadows.requests.back(), item.request) << item.call;
        }
        EXPECT_EQ(Switches().shadowMap, item.shaderSwitch) << item.call;
    }
    EXPECT_EQ(python::testing::Eval("world.enable_shadowmap()"),
              "<error: exceptions.TypeError: function takes at least 1 argument (0 given)>");
}

// The switches of the rendering, model and scene rows, each where its reader looks.
TEST_F(WorldRowsScriptTest, TheRenderingAndModelSwitchesReachTheirReaders) {
    game::testing::RecordingAsyncLoader loader;
    zubo::testing::NullCollision physics;
    // The first round runs while the world's services have no loader, so the direct compile row
    // has nothing to reach. The sort rows turn their switch on for the Z range and off for the
    // distance, each for its own camera.
    ASSERT_TRUE(
        Run("world.set_enable_direct_compile_shader(1)\nworld.enable_physx_simulation(True)\n"
            "world.set_perspect_camera_sort(world.SORT_CAMERA_Z_RANGE)\n"
            "world.set_ortho_camera_sort(world.SORT_CAMERA_DISTANCE)\n"
            "world.set_occlude_debug(2)\nworld.enable_merge_alpha(1)\n"
            "world.set_force_disable_gpu_skin(1)\nworld.enable_update_tangent(0)\n"));
    EXPECT_FALSE(loader.GetDirectCompileShader()) << "no loader in the world's services";
    EXPECT_TRUE(physics.simulation);
    EXPECT_TRUE(Switches().perspectiveCameraSort);
    EXPECT_FALSE(Switches().orthoCameraSort);
    EXPECT_TRUE(Switches().occlusionDebug);
    EXPECT_FALSE(Switches().enableMergeAlpha) << "only True";
    EXPECT_TRUE(MeshDataMgr::Instance().IsGpuSkinForcedOff());
    EXPECT_FALSE(GetModelFactorySwitches().updateTangent);
    // With the services filled, the second round gives the switches the opposite values, so each
    // is seen both on and off and none can pass merely by its default.
    GetWorldServices().asyncLoader = &loader;
    GetWorldServices().collision = &physics;
    ASSERT_TRUE(
        Run("world.set_enable_direct_compile_shader(1)\nworld.enable_physx_simulation(1)\n"
            "world.set_perspect_camera_sort(world.SORT_CAMERA_DISTANCE)\n"
            "world.set_ortho_camera_sort(world.SORT_CAMERA_Z_RANGE)\n"
            "world.set_occlude_debug(0)\nworld.enable_merge_alpha(True)\n"
            "world.set_force_disable_gpu_skin(0)\nworld.enable_update_tangent()\n"));
    EXPECT_TRUE(loader.GetDirectCompileShader());
    EXPECT_FALSE(physics.simulation) << "only True";
    EXPECT_FALSE(Switches().perspectiveCameraSort);
    EXPECT_TRUE(Switches().orthoCameraSort);
    EXPECT_FALSE(Switches().occlusionDebug);
    EXPECT_TRUE(Switches().enableMergeAlpha);
    EXPECT_FALSE(MeshDataMgr::Instance().IsGpuSkinForcedOff());
    EXPECT_TRUE(GetModelFactorySwitches().updateTangent);
    // The first row turns the simulation on again, which the last check relies on. The refused
    // calls after it must leave that alone.
    ExpectShown({
        {"world.enable_physx_simulation(True)", "None"},
        {"world.set_enable_direct_compile_shader('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"world.set_occlude_debug('x')", "<error: exceptions.TypeError: an integer is required>"},
        {"world.set_force_disable_gpu_skin()",
         "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>"},
        {"world.enable_merge_alpha()", "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>"},
        {"world.reload_sfx_technique()", "None"},
        {"world.get_sfx_set()", "()"},
    });
    EXPECT_TRUE(physics.simulation);
}

// The sun is the light's render light: its direction reaches the renderer at once and once a frame; None,
// or the light's end, clears it.
TEST_F(WorldRowsScriptTest, TheSunLightIsALightsDirection) {
    // The vector already has length 1 (0.36 + 0.64), so the direction can be compared with the
    // same numbers.
    ASSERT_TRUE(
        Run("sun = world.light(world.LIGHT_TYPE_DIRECTION, None)\n"
            "sun.direction = math3d.vector(0.0, -0.6, 0.8)\nworld.set_sun_light(sun)\n"));
    const std::array<float, 3>* direction = renderer.GetSunLightDirection();
    ASSERT_NE(direction, nullptr);
    ASSERT_NE(Light::GetSunLight(), nullptr);
    // Compares with the render light itself, exactly, while the next line allows for rounding
    // against the script's number.
    EXPECT_EQ(*direction, Light::GetSunLight()->GetRenderLight()->GetDirection());
    EXPECT_NEAR((*direction)[1], -0.6f, 1e-5f);
    // Another object of the module is refused just as a number is, so the check is for a light and
    // not merely for a world type. None is accepted and clears the sun.
    ExpectShown({
        {"world.set_sun_light(3)", "<error: exceptions.TypeError: a world.light is required!>"},
        {"world.set_sun_light(scene)", "<error: exceptions.TypeError: a world.light is required!>"},
        {"world.set_sun_light(None)", "None"},
    });
    EXPECT_EQ(renderer.GetSunLightDirection(), nullptr);
    // The script held the last reference to the light. Making it the sun must not keep it alive,
    // and its end must clear both the sun and the renderer's direction, or the renderer would read
    // a light that is gone.
    ASSERT_TRUE(Run("world.set_sun_light(sun)\ndel sun\ngc.collect()\n"));
    EXPECT_EQ(Light::GetSunLight(), nullptr) << "the light went";
    EXPECT_EQ(renderer.GetSunLightDirection(), nullptr);
}

// Pairs in order, each with a missing item skipped; -1 unless both are lists, lists of two lengths
// ignored; an item that is no string refuses the whole call and the table stays as it was.
TEST_F(WorldRowsScriptTest, ReplaceAudioFillsTheIndexTable) {
    const AudioReplacement& table = AudioReplacement::Instance();
    // The first call keeps two of its four pairs, event/a with event/x and event/d with event/w;
    // the others lack one side. The lists of two and one items answer 0 as well but change
    // nothing. With the 3 in second place even the good first pair is not taken, and a unicode
    // name is refused like a number.
    ExpectShown({
        {"world.set_replace_audio(1, ['event/a', None, 'event/c', 'event/d'], ['event/x', 'event/y', None, "
         "'event/w'])",
         "0"},
        {"world.set_replace_audio(1, 'event/a', [])", "-1"},
        {"world.set_replace_audio(1, [], ('event/x',))", "-1"},
        {"world.set_replace_audio(1, ['event/a', 'event/d'], ['event/z'])", "0"},
        {"world.set_replace_audio(1, ['event/a', 3], ['event/z', 'event/q'])",
         "<error: exceptions.TypeError: the audio names must be strings!>"},
        {"world.set_replace_audio(1, ['event/a'], [u'event/z'])",
         "<error: exceptions.TypeError: the audio names must be strings!>"},
        {"world.set_replace_audio('x', [], [])", "<error: exceptions.TypeError: an integer is required>"},
        {"world.set_replace_audio(2, ['event/a'], ['event/b'])", "0"},
    });
    EXPECT_EQ(table.Replace(1, "event/a"), "event/x");
    EXPECT_EQ(table.Replace(1, "event/c"), "event/c") << "its replacement was missing";
    EXPECT_EQ(table.Replace(1, "event/d"), "event/w");
    // The same name has another replacement under index 2, so the tables of the indexes are
    // separate.
    EXPECT_EQ(table.Replace(2, "event/a"), "event/b");
    // An index without a table, even a negative one, gives the name back unchanged.
    EXPECT_EQ(table.Replace(0, "event/a"), "event/a");
    EXPECT_EQ(table.Replace(-1, "event/a"), "event/a");
    // Empty lists are valid and leave index 1 with no replacements.
    ASSERT_TRUE(Run("world.set_replace_audio(1, [], [])"));
    EXPECT_EQ(table.Replace(1, "event/a"), "event/a") << "an index's table is replaced whole";
}

// The current scene's models that run a tree: none without a scene, none among models without one.
TEST_F(WorldRowsScriptTest, AnimationTreesAreTheCurrentScenes) {
    // Both cases answer an empty tuple rather than None, so a script can loop over the result
    // without checking it.
    ExpectShown({
        {"world.set_active_scene(None)", "None"},
        {"world.get_animation_trees()", "()"},
        {"world.set_active_scene(scene)", "None"},
        {"world.get_animation_trees()", "()"},
    });
    ASSERT_TRUE(Run("world.set_active_scene(None)"));
}

}  // namespace
}  // namespace zubo::world::functions_script
