// Post-processing, the redirect target, extra techniques and scene switches through the render
// module over the recording renderer.
#include <gtest/gtest.h>
#include <murmurhash.h>

#include <string>
#include <vector>

#include "engine/material/param_table.h"
#include "engine/material/param_types.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Journal = std::vector<std::string>;

// The hash is computed with the murmurhash library instead of an engine function, so a match
// checks the engine independently. Only the characters count, without the terminating null: five
// bytes for "power".
uint32_t ExpectedHash(const std::string& text) {
    uint32_t hash = 0;
    lmmh_x86_32(text.data(), static_cast<unsigned>(text.size()), 0x9747b28c, &hash);
    return hash;
}

using PostProcessTest = RenderModuleFixture;

TEST_F(PostProcessTest, StagesByName) {
    renderer.activePostProcesses = {"bloom", "gray"};
    // The return types differ by call: is_support_post_process gives the integer 1, while the draw
    // state setter and is_support_high_render_quality give True. The active stages come back as a
    // tuple in the renderer's order. A wrong type or a missing argument raises before the renderer
    // is called.
    CheckCalls({
        {"render.set_post_process_active('bloom', True)", "None", {"renderer SetPostProcessActive bloom 1"}},
        {"render.set_post_process_test_clear_enable(1)", "None", {"renderer SetPostProcessTestClear 1"}},
        {"render.is_support_post_process('bloom')", "1", {"renderer IsPostProcessSupported bloom"}},
        {"render.get_post_process_draw_state('gray')", "2", {"renderer GetPostProcessDrawState gray"}},
        {"render.set_post_process_draw_state('gray', 4)", "True", {"renderer SetPostProcessDrawState gray 4"}},
        {"render.is_support_high_render_quality()", "True", {}},
        {"render.get_post_process_cmd_count('bloom')", "2", {"renderer GetPostProcessCmdCount bloom"}},
        {"render.set_effect_praser('a.fx', 'b.fx')", "None", {"renderer SetEffectSubstitute a.fx b.fx"}},
        {"render.get_active_post_process()", "('bloom', 'gray')", {}},
        {"render.clear_inactive_post_process()", "None", {"renderer ClearInactivePostProcesses"}},
        {"render.insert_postprocess_target('bloom', 7)", "True", {"renderer InsertPostProcessTarget bloom 7"}},
        {"render.remove_postprocess_target('bloom')", "True", {"renderer RemovePostProcessTarget bloom"}},
        {"render.set_draw_post_pp_stage_with_scene_depth(0)", "None", {"renderer SetDrawPostPPStageWithSceneDepth 0"}},
        {"render.add_blur_area(1, 2, 3, 4)", "None", {"renderer AddBlurArea 1 2 3 4"}},
        {"render.clear_blur_area()", "None", {"renderer ClearBlurAreas"}},
        {"render.reload_post_process()", "None", {"renderer ReloadPostProcess"}},
        {"render.reload_post_process_with_path('pp.xml')", "None", {"renderer ReloadPostProcessFromFile pp.xml"}},
        {"render.set_capture_screen_opaque_map(True)", "None", {"renderer SetCaptureScreenOpaqueMap 1"}},
        {"render.set_active_screen_opaque_map(False)", "None", {"renderer SetActiveScreenOpaqueMap 0"}},
        {"render.is_support_post_process(1)", "<error: exceptions.TypeError: argument 1 must be string, not int>", {}},
        {"render.add_blur_area(1, 2, 3)",
         "<error: exceptions.TypeError: function takes exactly 4 arguments (3 given)>",
         {}},
    });
    // A refusal is the integer 0 here, not False.
    renderer.answer = false;
    CheckCalls({{"render.is_support_post_process('x')", "0", {"renderer IsPostProcessSupported x"}}});
}

TEST_F(PostProcessTest, StageMaterialsAreWrappedWithAReference) {
    EXPECT_EQ(Eval("type(render.get_post_process_material('bloom', 1)).__name__"), "'material'");
    EXPECT_EQ(renderer.journal, Journal{"renderer GetPostProcessMaterial bloom 1"});
    ASSERT_TRUE(Exec("m = render.get_post_process_material('bloom', 0)"));
    // This is exactly 2 only because the unnamed wrapper of the first Eval has already let go of
    // its reference.
    EXPECT_EQ(renderer.postProcessMaterial.references.load(), 2);
    ASSERT_TRUE(Exec("del m"));
    EXPECT_EQ(renderer.postProcessMaterial.references.load(), 1);
    // With no material from the renderer the script gets None instead of a wrapper around null.
    renderer.hasPostProcessMaterial = false;
    EXPECT_EQ(Eval("render.get_post_process_material('none', 0)"), "None");
}

// A second argument that is no texture, such as 5, counts as a missing one: the input is cleared
// and no exception is raised.
TEST_F(PostProcessTest, AStageNameAloneClearsItsInputTexture) {
    ASSERT_TRUE(Exec("t = render.texture('in.png')"));
    CheckCalls({
        {"render.set_post_process_input_texture('blur', t)",
         "None",
         {"renderer SetPostProcessInputTexture blur in.png"}},
        {"render.set_post_process_input_texture('blur')", "None", {"renderer SetPostProcessInputTexture blur null"}},
        {"render.set_post_process_input_texture('blur', 5)", "None", {"renderer SetPostProcessInputTexture blur null"}},
    });
}

TEST_F(PostProcessTest, RedirectTarget) {
    // Scripts pass the index 13, but the renderer must get the value of that table entry. Reading
    // the table here keeps the expected text in step with it.
    const std::string r16f = Hex(image::FindPixelFormatEntry(13).value);
    // Scales above 0 and up to 1 go through; 0.0, 1.5 and -0.5 are dropped without an exception,
    // and the answer is None either way. The getter returns the renderer's own 0.75, not the last
    // scale set.
    CheckCalls({
        {"render.set_redirect_scale(1.0)", "None", {"renderer SetRedirectScale 1 1"}},
        {"render.set_redirect_scale(0.5)", "None", {"renderer SetRedirectScale 0.5 1"}},
        {"render.set_redirect_scale(0.0)", "None", {}},
        {"render.set_redirect_scale(1.5)", "None", {}},
        {"render.set_redirect_scale(-0.5)", "None", {}},
        {"render.get_redirect_scale()", "0.75", {}},
        {"render.set_force_redirect(True)", "None", {"renderer SetForceRedirect 1"}},
        {"render.set_redirect_rt_float_format(13)", "True", {"renderer SetRedirectFloatFormat " + r16f}},
        {"render.set_redirect_rt_float_format(0)", "False", {}},
        {"render.set_redirect_rt_float_format(999)", "False", {}},
        {"render.rebuild_redirect_rt()", "True", {"renderer RebuildRedirectTarget"}},
        {"render.set_msaa_sample_nums(4)", "None", {"renderer SetMsaaSampleCount 4"}},
    });
    // One line each for formats 0 and 999, both turned down before the renderer is called.
    EXPECT_EQ(harness.log.Count("Texture format must be given."), 2u);
}

// The Python type of the value picks the setter. True is also an int in Python, yet it must end in
// SetVarBool. The long 0xFFFFFFFF keeps its 32 bits and arrives as -1. The tuple (1.0, 2) goes as
// a float array of 2, its integer turned into 2.0.
TEST_F(PostProcessTest, ExtraTechniqueParametersReachItsMaterial) {
    ASSERT_TRUE(Exec("t = render.texture('glow.png')"));
    const struct {
        const char* call;
        const char* material;
    } cases[] = {
        {"render.set_ext_technique_param(3, 77, 'power', True)", "ext SetVarBool 77 1 power"},
        {"render.set_ext_technique_param(3, 77, 'power', 5)", "ext SetVarInt 77 5 power"},
        {"render.set_ext_technique_param(3, 77, 'power', 0xFFFFFFFFL)", "ext SetVarInt 77 -1 power"},
        {"render.set_ext_technique_param(3, 77, 'power', 0.5)", "ext SetVarFloat 77 0.500000 power"},
        {"render.set_ext_technique_param(3, 77, 'power', (1.0, 2))", "ext SetFloatArray 77 1.000000,2.000000, 2 power"},
        {"render.set_ext_technique_param(3, 77, 'tex', t)", "ext SetTexture 77 glow.png tex"},
    };
    for (const auto& c : cases) {
        // Both journals are compared whole, so each case has to start with empty ones.
        renderer.materialJournal.Clear();
        renderer.journal.clear();
        EXPECT_EQ(Eval(c.call), "None") << c.call;
        EXPECT_EQ(renderer.journal, Journal{"renderer GetExtTechnique 3 1"}) << c.call;
        EXPECT_EQ(renderer.materialJournal.Lines(), Journal{c.material}) << c.call;
    }
}

// With the numeric id left out, the hash of the name takes its place, and the name itself still
// goes along at the end of the call.
TEST_F(PostProcessTest, AnExtraTechniqueParameterByNameHashesTheName) {
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'power', 1.0)"), "None");
    const Journal lines = renderer.materialJournal.Lines();
    // Stops the test before lines[0] is read from an empty journal.
    ASSERT_EQ(lines.size(), 1u);
    // MurmurHash3 x86 32 of "power" with seed 0x9747b28c (Debian's libmurmurhash).
    EXPECT_EQ(lines[0], "ext SetVarFloat " + std::to_string(ExpectedHash("power")) + " 1.000000 power");
}

// When the technique has a parameter table, values are written there under the hash of the name,
// and the material's setters are not called.
TEST_F(PostProcessTest, AKindWithAParameterTableTakesTheValuesThere) {
    render::ParamTable* table = render::ParamTable::Create();
    table->AddParam("power", 0, render::kParamFloat, 1);
    table->AddParam("on", 0, render::kParamBool, 1);
    table->AddParam("tint", 0, render::kParamFloat4, 1);
    renderer.extTechnique.table = table;
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'power', 0.25)"), "None");
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'on', True)"), "None");
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'tint', (0.5, 1.0, 0.0, 1.0))"), "None");
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'absent', 1.0)"), "None") << "a name the table lacks";
    // A string is refused with a table as well, whereas the unknown name above passes without an
    // error.
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'power', 'text')"),
              "<error: exceptions.TypeError: Materail var type unsupported!>");
    // The starting values differ from the expected 0.25, true and 1.0, so a getter that wrote
    // nothing could not pass.
    float power = 0.0f;
    bool on = false;
    float tint[4] = {};
    EXPECT_TRUE(table->GetFloat(ExpectedHash("power"), power));
    EXPECT_EQ(power, 0.25f);
    EXPECT_TRUE(table->GetBool(ExpectedHash("on"), on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(table->GetFloats(ExpectedHash("tint"), tint, 4));
    EXPECT_EQ(tint[1], 1.0f);
    EXPECT_TRUE(renderer.materialJournal.Lines().empty()) << "the material is left alone";
    renderer.extTechnique.table = nullptr;
    table->Release();
}

// The first element decides whether a tuple is a float array: (1, 2.0) starts with an integer and
// is refused, as is the empty tuple. (1.0, 'x') gets past that check and fails when its second
// element is converted, hence the different message.
TEST_F(PostProcessTest, ExtraTechniqueRefusals) {
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"render.set_ext_technique_param(4, 'power', 1.0)", "TypeError: ExtTechnique [4] not exist!"},
        {"render.reset_ext_technique_with_shader_tech(9, 'a.fx', 'tech')", "TypeError: ExtTechnique [9] not exist!"},
        {"render.set_ext_technique_param(3, 'power', (1, 2.0))", "TypeError: Materail var type unsupported!"},
        {"render.set_ext_technique_param(3, 'power', ())", "TypeError: Materail var type unsupported!"},
        {"render.set_ext_technique_param(3, 'power', 'text')", "TypeError: Materail var type unsupported!"},
        {"render.set_ext_technique_param(3, 'power', (1.0, 'x'))", "TypeError: a float is required"},
        {"render.set_ext_technique_param('glow', 'power', 1.0)", "TypeError: an integer is required"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.") + c.error + ">") << c.call;
    }
    // Not even the good first element of (1.0, 'x') has reached the material.
    EXPECT_TRUE(renderer.materialJournal.Lines().empty());
    // The same string that raised above now gives None, so a missing material ends the call before
    // the value's type is judged.
    renderer.extTechnique.hasMaterial = false;
    EXPECT_EQ(Eval("render.set_ext_technique_param(3, 'power', 'text')"), "None") << "no material: left alone";
}

TEST_F(PostProcessTest, ExtraTechniqueShadersAndSwitches) {
    // The light colour is packed as ARGB and handed over as red, green, blue, alpha, each byte
    // divided by 255: 0x80FF0000 gives 1 0 0 and 128/255 = 0.501961. In enable_shadowmap the
    // second argument defaults to 1 and the third to 0. The first flag reaches the renderer as 1
    // only with the second also set: 1, 0, 1 arrives as 0 0 1.
    CheckCalls({
        {"render.reset_ext_technique_with_shader_tech(3, 'glow.fx', 'tech')", "None", {"renderer GetExtTechnique 3 1"}},
        {"render.set_plane_shadow_blend(1)", "None", {"renderer SetPlaneShadowBlend 1"}},
        {"render.set_enable_smooth_outline_depth_test(0)", "None", {"renderer SetSmoothOutlineDepthTest 0"}},
        {"render.set_point_light_ref(0x80FF0000)", "None", {"renderer SetPointLightRef 1 0 0 0.501961"}},
        {"render.set_point_light_ref(0x00336699)", "None", {"renderer SetPointLightRef 0.2 0.4 0.6 0"}},
        {"render.set_shadow_map_render_skip(1)", "None", {"renderer SetShadowMapRenderSkip 1"}},
        {"render.enable_shadowmap(True)", "None", {"renderer EnableShadowMap 1 1 0"}},
        {"render.enable_shadowmap(1, 0, 1)", "None", {"renderer EnableShadowMap 0 0 1"}},
        {"render.enable_shadowmap(False, 1)", "None", {"renderer EnableShadowMap 0 1 0"}},
        {"render.set_flush_transparent_draw_call(1)", "None", {"renderer SetFlushTransparentDrawCall 1"}},
        {"render.enable_alpha_test_pre_depth(1)", "None", {"renderer EnableAlphaTestPreDepth 1"}},
        {"render.show_video_texture(0)", "None", {"renderer ShowVideoTexture 0"}},
        {"render.enable_weather(1)", "None", {"renderer EnableWeather 1"}},
        {"render.enable_INTZ(1)", "None", {}},
        {"render.enable_reflect_water(1)", "None", {}},
        {"render.enable_weather()", "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>", {}},
    });
    // The renderer's journal shows just the lookup of technique 3; the reset itself is recorded on
    // the technique.
    EXPECT_EQ(renderer.extTechnique.reset, Journal{"glow.fx tech"});
    // enable_INTZ and enable_reflect_water take their argument and return None, but each only logs
    // this line.
    EXPECT_EQ(harness.log.Count("Unsupported API on VezadoRarado"), 2u);
}

}  // namespace
}  // namespace zubo::python::testing
