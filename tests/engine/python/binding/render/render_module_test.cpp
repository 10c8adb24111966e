// The render module's creation: its types, constants, texture format descriptors and function
// table, and the five frame-callback setters over the recording renderer.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using RenderModuleTest = RenderModuleFixture;

// Sorted, as dir() lists them: the frame-callback setters and the functions of the render-target,
// capture, post-process, extra-technique, scene-switch, effect-cache, preload, statistics, texture,
// font, device and debug families.
const char* const kFunctionNames[] = {
    "activate_chart",
    "activate_perf_graph",
    "add_blur_area",
    "cache_shader_separate",
    "clear_blur_area",
    "clear_inactive_post_process",
    "clear_macro_statistic_info",
    "clear_screen",
    "create_back_buffer_viewport",
    "create_effect_cache",
    "create_font",
    "create_font_by_filename",
    "create_render_target",
    "create_render_target_surface",
    "dump_textures",
    "enable_INTZ",
    "enable_alpha_test_pre_depth",
    "enable_reflect_water",
    "enable_shadowmap",
    "enable_technique_cache",
    "enable_technique_map",
    "enable_weather",
    "get_active_post_process",
    "get_adapter_info",
    "get_create_effect_cache_progress",
    "get_driver_info",
    "get_frametime",
    "get_macro_statistic_engine_version_no",
    "get_macro_statistic_info",
    "get_perf_graph_data",
    "get_post_process_cmd_count",
    "get_post_process_draw_state",
    "get_post_process_material",
    "get_preload_effect_cache_progress",
    "get_redirect_scale",
    "get_render_system_name",
    "get_render_target_data",
    "get_render_target_pixel",
    "get_res_file_mem_info",
    "get_series_data",
    "get_thread_context",
    "get_viewport_size",
    "get_weather",
    "insert_postprocess_target",
    "invalidate_fbo",
    "is_device_ready",
    "is_support_high_render_quality",
    "is_support_post_process",
    "is_use_astc",
    "output_debug_memory_info",
    "output_debug_status",
    "pre_load_effect",
    "pre_load_tech",
    "preload_effect_cache",
    "rebuild_redirect_rt",
    "release_font",
    "release_render_target",
    "reload_all_materials",
    "reload_post_process",
    "reload_post_process_with_path",
    "reload_texture",
    "remove_postprocess_target",
    "reset_ext_technique_with_shader_tech",
    "save_cached_shaders",
    "save_screen_to_array",
    "save_screen_to_file",
    "save_screen_to_file_ex",
    "save_screen_to_texture",
    "set_active_screen_opaque_map",
    "set_background_color",
    "set_binary_cache_bahavior",
    "set_capture",
    "set_capture_screen_opaque_map",
    "set_d3d_mark",
    "set_draw_post_pp_stage_with_scene_depth",
    "set_effect_praser",
    "set_enable_smooth_outline_depth_test",
    "set_end_of_frame",
    "set_ext_technique_param",
    "set_flush_transparent_draw_call",
    "set_force_redirect",
    "set_hdr_pipeline_macros_enable",
    "set_internal_rebuild_tech_async_state",
    "set_logic",
    "set_macro_statistic_level",
    "set_macro_statistic_state",
    "set_msaa_sample_nums",
    "set_per_frame_force_set_thread_context",
    "set_perf_graph_area",
    "set_perf_graph_curves",
    "set_perf_graph_scale",
    "set_plane_shadow_blend",
    "set_point_light_ref",
    "set_post_logic",
    "set_post_process_active",
    "set_post_process_draw_state",
    "set_post_process_input_texture",
    "set_post_process_test_clear_enable",
    "set_post_world_render",
    "set_redirect_rt_float_format",
    "set_redirect_scale",
    "set_render",
    "set_render_mode",
    "set_render_target",
    "set_render_target_need_post_process",
    "set_rt_mem_auto_clear",
    "set_sampler_filter",
    "set_sampler_mipmap_lod_bias",
    "set_separate_cache_file",
    "set_shadow_map_render_skip",
    "set_texture_appendix",
    "set_texture_base_quality",
    "set_texture_budget",
    "set_texture_budget_load_per_frame",
    "set_texture_budget_time_to_live_frame",
    "set_texture_manage_mode",
    "set_texture_skip_level",
    "set_texture_suffix",
    "set_thread_context",
    "set_use_astc",
    "show_video_texture",
    "support_astc",
    "support_texture_format",
};

// Eval hands back the repr of a result, so expected strings carry Python's own quotes and True is
// compared as text.
TEST_F(RenderModuleTest, ModuleCarriesItsDocAndTypes) {
    EXPECT_EQ(Eval("render.__doc__"), "'Module render.'");
    // In the order the module adds them.
    for (const char* type : {"texture", "material", "material_group", "material_group_data", "texture_shader",
                             "texture_group", "technique", "text", "font", "weather"}) {
        // Being an instance of type separates a real type object from a factory function of the
        // same name; the __name__ check then shows that the type reports the bare name, with no
        // module prefix.
        EXPECT_EQ(Eval("isinstance(render." + std::string(type) + ", type)"), "True") << type;
        EXPECT_EQ(Eval("render." + std::string(type) + ".__name__"), "'" + std::string(type) + "'") << type;
    }
    EXPECT_EQ(Eval("render.PIXEL_FMT_A8R8G8B8"), "2") << "the texture type brings its constants";
}

// The whole table is compared as one list, so a function that is missing, added or renamed fails
// here. Python sorts by character code, capitals before lower case, which is why enable_INTZ
// stands before enable_alpha_test_pre_depth; a new name has to go in at that same place.
TEST_F(RenderModuleTest, FunctionTableHoldsTheModulesFunctions) {
    // A change to the table has to be made here as well, so that a name dropped from the list by
    // accident is noticed even before the module is asked.
    EXPECT_EQ(std::size(kFunctionNames), 123u);
    // Builds the text Python prints for a list of strings, such as ['activate_chart',
    // 'activate_perf_graph'].
    std::string expected = "[";
    for (const char* name : kFunctionNames) {
        // The text holds just the opening bracket, size 1, before the first name; from the second
        // name on it is longer and a separator goes in front.
        expected += std::string(expected.size() > 1 ? ", " : "") + "'" + name + "'";
    }
    expected += "]";
    // The type name filters out the module's types, integers, longs and strings, leaving the
    // functions implemented in C.
    EXPECT_EQ(Eval("sorted(n for n in dir(render) if type(getattr(render, n)).__name__ == "
                   "'builtin_function_or_method')"),
              expected);
}

// Scripts may store or combine these numbers, so the values are pinned and not just the presence
// of the names. CLEAR_TARGET and CLEAR_ALL are bit masks: 7 & 1 is 1, so clearing all includes the
// target.
TEST_F(RenderModuleTest, IntegerConstantsHaveTheRenderersNumbers) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"CLEAR_TARGET", "1"},
        {"CLEAR_ALL", "7"},
        {"IFF_TGA", "4"},
        {"IFF_PNG", "3"},
        {"IFF_DDS", "7"},
        {"TRANSPARENT_MODE_ALPHA_RW_Z", "4"},
        {"TRANSPARENT_MODE_ALPHA_TEST", "3"},
        {"PGC_ENGINE_LOGIC", "9"},
        {"PGC_SHADOWMAP", "8"},
        {"CT_ASYNC_TASK", "5"},
        {"SI_TOTAL_VERTEX_BUFFER_SIZE", "12"},
        {"EXT_TECH_PRE_PASS", "16"},
        {"EXT_TECH_PRE_DEPTH", "19"},
        {"LOW_CLOUD_TYPE", "3"},
        {"SUN_SHAFT_TYPE", "7"},
        {"CURRENT_RT_ID", "0"},
        {"BACKBUFFER_ID", "255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(std::string("render.") + c.name), c.value) << c.name;
    }
    // The weather numbering has no constant under this name, and a script that reads it gets an
    // AttributeError.
    EXPECT_EQ(Eval("hasattr(render, 'WEATHER_TYPE_2')"), "False");
}

// The L suffix is how Python 2 prints a long, so a descriptor added as a plain int would fail
// although its value were equal. Where both forms of an ASTC format are listed, the s_ one is the
// plain one plus 2: 6657 and 6659 for 4x4, 9985 and 9987 for 12x12.
TEST_F(RenderModuleTest, TextureFormatDescriptorsAreLongs) {
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"ETC1", "3329L"},
        {"s_ETC2_RGB8", "3587L"},
        {"ETC2_RGB8A1", "4097L"},
        {"s_PVRTC_2bpp_RGB", "1795L"},
        {"PVRTC_4bpp_RGBA", "2561L"},
        {"PVRTC2_4bpp", "3073L"},
        {"ASTC_RGBA_4x4", "6657L"},
        {"ASTC_RGBA_12x12", "9985L"},
        {"s_ASTC_RGBA_4x4", "6659L"},
        {"s_ASTC_RGBA_12x12", "9987L"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(std::string("render.") + c.name), c.value) << c.name;
    }
    // Every long of the module is a descriptor; ETC1 and PVRTC2 have no sRGB form.
    EXPECT_EQ(Eval("len([n for n in dir(render) if type(getattr(render, n)) is long])"), "45");
    // The list comprehension returns the names that do exist, so a failure shows which one was
    // added.
    EXPECT_EQ(Eval("[n for n in ('s_ETC1', 's_PVRTC2_2bpp', 's_PVRTC2_4bpp') if hasattr(render, n)]"), "[]");
    // Checks the low byte of the descriptors: 3329 is 13 * 256 + 1 and leaves 1, 3587 is 14 * 256
    // + 3 and leaves 3. The set folds the duplicates, and the remainder of a long is again a long,
    // hence the suffixes.
    EXPECT_EQ(Eval("sorted(set(getattr(render, n) % 256 for n in dir(render) if type(getattr(render, n)) is long))"),
              "[1L, 3L]");
}

// Reference counts are compared with a base taken before the first set. The base already includes
// the reference from __main__ and the temporary one getrefcount's argument makes, so the
// difference is just what the module and renderer hold.
TEST_F(RenderModuleTest, SettingTheSameCallableTwiceKeepsOneReference) {
    ASSERT_TRUE(Exec("import sys\ndef tick(): pass\nbase = sys.getrefcount(tick)\nrender.set_logic(tick)\n"));
    EXPECT_EQ(Eval("sys.getrefcount(tick) - base"), "1");
    EXPECT_EQ(Eval("render.set_logic(tick)"), "None");
    // A second reference here would never be given back, since a later None releases one.
    EXPECT_EQ(Eval("sys.getrefcount(tick) - base"), "1");
    // One entry for two calls: the setter recognises the callable already in the slot and does not
    // call the renderer again.
    EXPECT_EQ(renderer.journal, std::vector<std::string>{"renderer SetLogicCallback callable"})
        << "the second call changes nothing";
}

// Covers both halves of a release: the count returns to its base, and the renderer's slot reads
// null, so no later frame can call a freed function.
TEST_F(RenderModuleTest, NoneReleasesTheCallableAndEmptiesTheSlot) {
    ASSERT_TRUE(
        Exec("import sys\ndef draw(): pass\nbase = sys.getrefcount(draw)\nrender.set_render(draw)\n"
             "render.set_render(None)\n"));
    EXPECT_EQ(Eval("sys.getrefcount(draw) - base"), "0");
    EXPECT_EQ(renderer.GetRenderCallback(), nullptr);
    // Unlike a repeated callable, a repeated None is passed on, which gives the third journal
    // entry below; it must not release anything a second time.
    EXPECT_EQ(Eval("render.set_render(None)"), "None") << "an empty slot stays empty";
    EXPECT_EQ(renderer.journal,
              (std::vector<std::string>{"renderer SetRenderCallback callable", "renderer SetRenderCallback null",
                                        "renderer SetRenderCallback null"}));
}

// Attribute access on an instance creates a new bound method object each time, so c.a is stored in
// first to have one object whose count can be followed. The result (0, 1) says the old callable
// was let go and the new one is held once.
TEST_F(RenderModuleTest, ANewCallableReplacesTheOldOne) {
    ASSERT_TRUE(
        Exec("import sys\nclass C(object):\n    def a(self): pass\nc = C()\nfirst = c.a\nsecond = lambda: 0\n"
             "b1, b2 = sys.getrefcount(first), sys.getrefcount(second)\n"
             "render.set_post_world_render(first)\nrender.set_post_world_render(second)\n"));
    EXPECT_EQ(Eval("(sys.getrefcount(first) - b1, sys.getrefcount(second) - b2)"), "(0, 1)");
}

// The argument has to be checked before the slot is touched: a setter that released the old
// callable first would leave the slot empty after the TypeError.
TEST_F(RenderModuleTest, ANonCallableIsRefusedAndTheOldCallableStays) {
    const char* const setters[] = {"set_logic", "set_post_logic", "set_end_of_frame", "set_render",
                                   "set_post_world_render"};
    ASSERT_TRUE(Exec("import sys\ndef keep(): pass\nbase = sys.getrefcount(keep)\n"));
    // The five setters share one function, keep, and are tried one after another; each round must
    // end with the slot emptied.
    for (const char* setter : setters) {
        const std::string call = std::string("render.") + setter;
        ASSERT_TRUE(Exec(call + "(keep)"));
        // The message names the setter, so a script error tells which of the five was misused.
        EXPECT_EQ(Eval(call + "(5)"),
                  std::string("<error: exceptions.TypeError: render.") + setter + " a callable object is required>");
        // Still 1 after the refused call: the old callable was neither released nor taken twice,
        // and the rejected 5 did not replace it.
        EXPECT_EQ(Eval("sys.getrefcount(keep) - base"), "1") << setter;
        // Without this the next setter would start with a reference left over from this one, and
        // its count would read 2.
        ASSERT_TRUE(Exec(call + "(None)"));
    }
    EXPECT_EQ(renderer.GetLogicCallback(), nullptr);
}

// The wording is that of Python's argument parser when its format string gives no function name,
// so the text says "function" and not the setter's name.
TEST_F(RenderModuleTest, SettersTakeExactlyOneArgument) {
    EXPECT_EQ(Eval("render.set_logic()"), "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>");
    EXPECT_EQ(Eval("render.set_end_of_frame(1, 2)"),
              "<error: exceptions.TypeError: function takes exactly 1 argument (2 given)>");
    // Parsing fails before the renderer is called, so a wrong number of arguments leaves no trace
    // there.
    EXPECT_TRUE(renderer.journal.empty());
}

// Uses the harness directly, because the fixture would publish a renderer. Importing the module
// must succeed without one: the interface is missed when a function is called, and the error names
// it together with its version.
TEST(RenderModuleWithoutRenderer, FunctionsRaiseAndConstantsStay) {
    HostHarness harness;
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(Exec("import render"));
    // The arguments are valid, including a well-formed dictionary for the preload, so the missing
    // interface is the one reason left for each call to fail.
    for (const char* call : {"render.set_logic(None)", "render.get_viewport_size()", "render.set_redirect_scale(0.5)",
                             "render.preload_effect_cache({'a.fx': []})"}) {
        EXPECT_EQ(Eval(call), "<error: exceptions.RuntimeError: IRenderer_1.49 is not available>") << call;
    }
    // A call that is wrong in both ways reports the TypeError, not the missing renderer, which
    // fixes the order of the two checks.
    EXPECT_EQ(Eval("render.set_logic()"), "<error: exceptions.TypeError: function takes exactly 1 argument (0 given)>")
        << "the arguments are parsed first";
    // Integers and descriptors live in the module itself and need no interface to be read.
    EXPECT_EQ(Eval("render.CLEAR_ALL, render.ETC1"), "(7, 3329L)");
    harness.Shutdown();
}

}  // namespace
}  // namespace zubo::python::testing
