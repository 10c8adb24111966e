// The render module's texture, font, device and debug functions through the embedded interpreter,
// over the recording renderer, a recording device, the recording game and a world's sampler settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/interface/i_world.h"
#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/engine/python/binding/render/recording_render_objects.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::python::testing {
namespace {

// A world that is its own sampler settings object: the getter returns this, so whatever the module
// sets through the interface lands in calls, in order. The rest of the world comes from NullWorld.
class SamplerWorld final : public zubo::testing::NullWorld, public world::ITextureSamplerSettings {
public:
    world::ITextureSamplerSettings* GetTextureSamplerSettings() override { return this; }
    void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) override {
        calls.push_back("SetSamplerFilter " + std::to_string(filter) + " " + std::to_string(maxAnisotropy));
    }
    void SetMipmapLodBias(float bias) override { calls.push_back("SetMipmapLodBias " + Number(bias)); }

    std::vector<std::string> calls;
};

// The module over a world with sampler settings and a recording device with two adapters, the
// second the default one.
class RenderFunctionsTest : public RenderModuleFixture {
protected:
    // The device facts are filled in and the two further interfaces published first; the fixture's
    // SetUp comes last because it starts the host and imports the module.
    void SetUp() override {
        owner.device = &device;
        // Taken by reference, so the entries added below go into the device's own list and not
        // into a copy.
        device::AdapterList& adapters = device.GetAdapters();
        adapters.apiName = "OpenGLES3";
        // The default is deliberately not index 0. That lets the tests tell a call without an
        // index, which describes the first adapter, from one with an index out of range, which
        // falls back to the default.
        adapters.defaultAdapter = 1;
        for (const char* name : {"first card", "second card"}) {
            device::AdapterInfo& adapter = adapters.adapters.emplace_back();
            adapter.description = name;
            adapter.driverVersionText = std::string(name) + " driver 1.2";
            adapter.vendorName = std::string(name) + " vendor";
        }
        game.renderMode.width = 1280;
        game.renderMode.height = 720;
        harness.Publish("IWorld_1.51", static_cast<world::IWorld*>(&world));
        harness.Publish("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&owner));
        RenderModuleFixture::SetUp();
    }

    SamplerWorld world;
    zubo::testing::RecordingDevice device;
    DeviceOwner owner;
};

// Each setter is checked through the one journal, which also fixes the order of the calls. The
// twelve script calls give thirteen entries, because setting the base quality is followed by
// applying it.
TEST_F(RenderFunctionsTest, TextureSettingsReachTheRenderer) {
    // The budget is given in bytes, 64 << 20 being 67108864. Called with a name, reload_texture
    // reloads that texture; with no argument it reloads them all.
    ASSERT_TRUE(
        Exec("results = [render.set_texture_skip_level('*.dds', 2), render.set_texture_manage_mode(1),"
             " render.set_texture_base_quality(3), render.set_texture_suffix('.pvr'),"
             " render.set_texture_appendix('_m'), render.set_texture_budget(64 << 20),"
             " render.set_texture_budget_load_per_frame(4), render.set_texture_budget_time_to_live_frame(90),"
             " render.reload_texture('a.dds'), render.reload_texture(), render.set_use_astc(True),"
             " render.set_d3d_mark('frame')]"));
    // The results are kept in a script variable so that the calls run once, inside Exec;
    // evaluating the list here makes no further entries in the journal.
    EXPECT_EQ(Eval("results"), "[None, None, None, None, None, None, None, None, None, None, None, None]");
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "renderer SetTextureSkipLevel *.dds 2",
                                    "renderer SetTextureManageMode 1",
                                    "renderer SetTextureBaseQuality 3",
                                    "renderer ApplyTextureQuality",
                                    "renderer SetTextureSuffix .pvr",
                                    "renderer SetTextureAppendix _m",
                                    "renderer SetTextureBudget 67108864",
                                    "renderer SetTextureBudgetLoadsPerFrame 4",
                                    "renderer SetTextureBudgetTimeToLive 90",
                                    "renderer ReloadTexture a.dds",
                                    "renderer ReloadAllTextures",
                                    "renderer SetUseAstc 1",
                                    "renderer SetPerfUserMark frame",
                                }));
    // The renderer now answers for a single format, so 3329 is supported and 9987 is not. The
    // number is accepted as a plain int or as a long.
    renderer.supportedFormat = 3329;
    renderer.astcUsed = true;
    renderer.frameTime = 16.5;
    // Support for ASTC and use of it are separate questions: here the first is False while the
    // second is True.
    EXPECT_EQ(Eval("render.support_texture_format(3329), render.support_texture_format(9987L),"
                   " render.support_astc(), render.is_use_astc(), render.get_frametime()"),
              "(True, False, False, True, 16.5)");
    // The second argument is optional and falls back to 1, as the first entry "SetSamplerFilter 2
    // 1" shows.
    ASSERT_TRUE(
        Exec("render.set_sampler_filter(2)\n"
             "render.set_sampler_filter(3, 16)\n"
             "render.set_sampler_mipmap_lod_bias(-0.5)"));
    // Sampler settings go to the world's settings object and not to the renderer, so they are
    // looked for in the world's own list.
    EXPECT_EQ(world.calls,
              (std::vector<std::string>{"SetSamplerFilter 2 1", "SetSamplerFilter 3 16", "SetMipmapLodBias -0.5"}));
    // The conversion error comes from Python's argument parser, so the text never becomes a
    // budget.
    EXPECT_EQ(Eval("render.set_texture_budget('much')"), "<error: exceptions.TypeError: an integer is required>");
}

// The harness starts without the switch, so the call raises with advice for the user instead of
// returning an empty dump.
TEST_F(RenderFunctionsTest, TextureTrackingNeedsTheSwitchOnTheCommandLine) {
    EXPECT_EQ(Eval("render.dump_textures()"),
              "<error: exceptions.RuntimeError: you have to add \"-tt\" argument before running the engine if you "
              "want to use texture tracking!>");
}

// The renderer's result, negative codes included, is returned as a number and not turned into an
// exception, so the script has to check it.
TEST_F(RenderFunctionsTest, RenderModeCodesComeBackUnchanged) {
    for (int32_t code : {0, -1, -2}) {
        renderer.renderModeResult = code;
        EXPECT_EQ(Eval("render.set_render_mode(1024, 768, 32, True)"), std::to_string(code));
    }
    // The renderer still holds -2, the last code of the loop, and this call returns it too.
    EXPECT_EQ(Eval("render.set_render_mode(800, 600, 16, False, 4)"), "-2");
    // Booleans are journalled as 1 or 0. The fifth argument is optional: 4 when given here, 0 in
    // the first call of the loop; the trailing numbers are 0 in both.
    EXPECT_EQ(renderer.journal.back(), "renderer SetRenderMode 800 600 16 0 4 0 0 0");
    EXPECT_EQ(renderer.journal.front(), "renderer SetRenderMode 1024 768 32 1 0 0 0 0");
}

// The size in the adapter tuple is the game's render mode, 1280 by 720, and the names come from
// the device. Indices 0 and 1 pick their own entry, while 2 and 7 are past the end of a list of
// two and give entry 1.
TEST_F(RenderFunctionsTest, AdapterAndDriverFactsOfTheDevice) {
    struct Case {
        const char* call;
        const char* result;
    };
    for (const Case& c : {
             Case{"render.get_adapter_info()", "(1280, 720, 30, 32, 'first card', 'OpenGLES3')"},
             Case{"render.get_adapter_info(1)", "(1280, 720, 30, 32, 'second card', 'OpenGLES3')"},
             // An index past the last adapter describes the default one.
             Case{"render.get_adapter_info(2)", "(1280, 720, 30, 32, 'second card', 'OpenGLES3')"},
             Case{"render.get_driver_info()", "('first card driver 1.2', 'first card vendor')"},
             Case{"render.get_driver_info(7)", "('second card driver 1.2', 'second card vendor')"},
             Case{"render.get_render_system_name()", "'OpenGLES3'"},
             Case{"render.is_device_ready()", "True"},
         }) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    }
    // The state is asked for at each call, so a device lost after the first answer is seen at
    // once.
    device.answers.deviceState = device::DeviceState::Lost;
    EXPECT_EQ(Eval("render.is_device_ready()"), "False");
    // The owner is still published but has no device, which gives a different message from an
    // interface that is not available.
    owner.device = nullptr;
    EXPECT_EQ(Eval("render.get_render_system_name()"),
              "<error: exceptions.RuntimeError: the render device is not created>");
}

// The reports come back as text ending in a carriage return and line feed, shown escaped by repr.
TEST_F(RenderFunctionsTest, DebugReportsAreTheDocumentsText) {
    // Without an argument the renderer is asked with 1, as the first journal entry shows.
    EXPECT_EQ(Eval("render.output_debug_status()"), "'<status />\\r\\n'");
    EXPECT_EQ(Eval("render.output_debug_status(2)"), "'<status />\\r\\n'");
    EXPECT_EQ(Eval("render.output_debug_memory_info()"), "'<memory textures=\"4096\" />\\r\\n'");
    EXPECT_EQ(Eval("render.get_res_file_mem_info('model/a.gim')"), "'<root file=\"model/a.gim\" />\\r\\n'");
    // A wrong type and a missing argument raise the same error, and neither adds a journal entry:
    // four calls are recorded for the six made.
    EXPECT_EQ(Eval("render.get_res_file_mem_info(3)"), "<error: exceptions.TypeError: Invalid parameter!>");
    EXPECT_EQ(Eval("render.get_res_file_mem_info()"), "<error: exceptions.TypeError: Invalid parameter!>");
    EXPECT_EQ(renderer.journal, (TextureJournal{
                                    "renderer GetDebugStatus 1",
                                    "renderer GetDebugStatus 2",
                                    "renderer GetDebugMemoryInfo",
                                    "renderer GetResFileMemInfo model/a.gim",
                                }));
    // The kept document is still the renderer's.
    EXPECT_NE(renderer.keptStatus.Get(), nullptr);
}

// These functions accept any mix of positional and keyword arguments, so scripts that still call
// them keep running.
TEST_F(RenderFunctionsTest, PerformanceGraphsTakeAnythingAndDoNothing) {
    EXPECT_EQ(Eval("render.activate_perf_graph(), render.set_perf_graph_area(1, 2, x=3),"
                   " render.set_perf_graph_curves([1]), render.set_perf_graph_scale('a', None),"
                   " render.activate_chart(True, chart=0)"),
              "(None, None, None, None, None)");
    // The data getters return the float 0.0 and not None, so a caller can go on calculating with
    // the result.
    EXPECT_EQ(Eval("render.get_perf_graph_data(), render.get_perf_graph_data(1, 2, curve=3),"
                   " render.get_series_data('fps')"),
              "(0.0, 0.0, 0.0)");
    // An empty journal shows that none of the calls was forwarded to the renderer.
    EXPECT_EQ(renderer.journal, TextureJournal{});
}

}  // namespace
}  // namespace zubo::python::testing
