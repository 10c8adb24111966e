// Render targets through the render module: registration, the current target, read-back, the
// target settings, and the settings handed to the game and the device owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "tests/engine/python/binding/render/render_module_fixture.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

using Journal = std::vector<std::string>;

// Turns the number a script passes into the hex text the recording renderer journals, through the
// same table of formats; the expected strings below are built from it instead of being written
// out.
std::string FormatOf(unsigned number) { return Hex(image::FindPixelFormatEntry(number).value); }

// The depth format expected wherever a script leaves that argument out or passes 0.
const std::string kD24S8 = Hex(image::PixelFormat::D24S8.value);

// Gives the tests two textures in __main__: dest to render into and rt as a second, optional one.
class RenderTargetsTest : public RenderModuleFixture {
protected:
    void SetUp() override {
        RenderModuleFixture::SetUp();
        ASSERT_TRUE(Exec("dest = render.texture('dest.png')\nrt = render.texture('rt.png')\n"));
        // Emptied again, because the fixture cleared the journal before these textures were
        // created.
        renderer.journal.clear();
    }
};

// The optional arguments are a second texture, a depth format number, a further number passed
// straight to the renderer, and the clear colour. The first two cases register alike: None, 0 and
// 0 mean the same as leaving them out.
TEST_F(RenderTargetsTest, CreateRenderTargetRegistersAndSetsTheClearColour) {
    const struct {
        const char* call;
        std::string registered;
    } cases[] = {
        {"render.create_render_target(dest)", "renderer RegisterRenderTarget dest.png null " + kD24S8 + " 0"},
        {"render.create_render_target(dest, None, 0, 0, 5)",
         "renderer RegisterRenderTarget dest.png null " + kD24S8 + " 0"},
        {"render.create_render_target(dest, rt, 25, 2, 5)",
         "renderer RegisterRenderTarget dest.png rt.png " + FormatOf(25) + " 2"},
    };
    for (const auto& c : cases) {
        renderer.journal.clear();
        // The target's calls are cleared for each case too, so the check after the loop sees those
        // of the last case alone.
        renderer.target.calls.clear();
        EXPECT_EQ(Eval(c.call), "3") << c.call;
        // Two steps in a fixed order: registering yields the id 3, and that id is then used to
        // fetch the target whose clear colour is set.
        EXPECT_EQ(renderer.journal, (Journal{c.registered, "renderer GetRenderTarget 3"})) << c.call;
    }
    EXPECT_EQ(renderer.target.calls, Journal{"SetClearColor 5"});
}

// The two format arguments are looked up separately: 2 gives its table entry and 0 the default
// D24S8. The following 4 and 1 are passed on as they are.
TEST_F(RenderTargetsTest, CreateRenderTargetSurfaceLooksBothFormatsUp) {
    EXPECT_EQ(Eval("render.create_render_target_surface(dest, 256, 128, 2, 0, 4, 1, 0xFF00FF00)"), "3");
    EXPECT_EQ(renderer.journal,
              (Journal{"renderer RegisterRenderTargetSurface dest.png 256 128 " + FormatOf(2) + " " + kD24S8 + " 4 1",
                       "renderer GetRenderTarget 3"}));
    // 0xFF00FF00 is 4278255360, more than a signed 32-bit integer can hold, so the colour has to
    // stay unsigned on its way from the script to the target.
    EXPECT_EQ(renderer.target.calls, Journal{"SetClearColor 4278255360"});
}

// Mixes two kinds of failure: arguments refused before anything is registered, and valid arguments
// for which the renderer returns no id.
TEST_F(RenderTargetsTest, RegistrationErrors) {
    // An id of 0 means that registration failed; the recording renderer would otherwise answer 3.
    renderer.registeredId = 0;
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"render.create_render_target(5)", "ValueError: a texture is required!"},
        {"render.create_render_target(dest, 5)", "ValueError: a texture is required!"},
        {"render.create_render_target_surface(None, 1, 1, 2, 0, 0)", "ValueError: a texture is required!"},
        {"render.create_render_target(dest)", "ValueError: create render target error!"},
        {"render.create_render_target_surface(dest, 1, 1, 2, 0, 0)", "ValueError: register render target error!"},
        {"render.create_back_buffer_viewport(0, 0, 10, 10)", "ValueError: create render target error!"},
        {"render.create_render_target()", "TypeError: function takes at least 1 argument (0 given)"},
        {"render.create_render_target(dest, None, 'D24S8')", "TypeError: an integer is required"},
        {"render.create_render_target_surface(dest, 1, 1)", "TypeError: function takes at least 6 arguments (3 given)"},
        {"render.create_back_buffer_viewport(0, 0, 'a', 1)", "TypeError: an integer is required"},
    };
    // The two creating functions word a failed registration differently, so the whole text is
    // compared. None is refused as the destination, although it is accepted as the second texture.
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), std::string("<error: exceptions.") + c.error + ">") << c.call;
    }
    // No failed call went on to use a target, so no clear colour or viewport was set.
    EXPECT_TRUE(renderer.target.calls.empty());
}

// Registers a target without any texture, null for both, then marks it as a back buffer region
// before giving it the rectangle. The script's whole numbers arrive as floats, followed by 0 and
// 1, which the script does not pass.
TEST_F(RenderTargetsTest, BackBufferViewportIsARegionOfTheBackBuffer) {
    EXPECT_EQ(Eval("render.create_back_buffer_viewport(10, 20, 300, 200)"), "3");
    EXPECT_EQ(renderer.journal,
              (Journal{"renderer RegisterRenderTarget null null " + kD24S8 + " 0", "renderer GetRenderTarget 3"}));
    EXPECT_EQ(renderer.target.calls, (Journal{"SetBackBufferViewport 1",
                                              "SetViewport 10.000000 20.000000 300.000000 200.000000 0.000000 "
                                              "1.000000"}));
}

// An id is one byte wide for the renderer, so the module has to check the range before narrowing.
// Cut to a byte, 259 and 256 + 3 would both become 3, and so would -253, since 256 - 253 is 3: a
// live target would be released or selected by mistake.
TEST_F(RenderTargetsTest, IdsReachTheRenderer) {
    const struct {
        const char* call;
        const char* result;
        Journal journal;
    } cases[] = {
        {"render.release_render_target(3)", "None", {"renderer UnregisterRenderTarget 3"}},
        {"render.get_render_target_data(3)", "None", {"renderer ReadRenderTargetData 3 " + FormatOf(2)}},
        {"render.get_render_target_pixel(3, 4, 5)", "4279246896", {"renderer ReadRenderTargetPixel 3 4 5"}},
        {"render.set_render_target(3)", "None", {"renderer SetCurrentRenderTarget 3"}},
        {"render.set_render_target(255)",
         "<error: exceptions.ValueError: set render target error!>",
         {"renderer SetCurrentRenderTarget 255"}},
        // Ids beyond a byte name no target and must not wrap onto one.
        {"render.release_render_target(259)", "None", {}},
        {"render.set_render_target(-253)", "<error: exceptions.ValueError: set render target error!>", {}},
        {"render.get_render_target_pixel(256 + 3, 0, 0)", "0", {}},
    };
    // The outcome for an id out of range depends on the function: releasing does nothing, reading
    // a pixel gives 0, selecting raises. 255 still fits a byte, so there the renderer is asked and
    // it is the renderer that refuses.
    for (const auto& c : cases) {
        renderer.journal.clear();
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
        EXPECT_EQ(renderer.journal, c.journal) << c.call;
    }
}

// The flag must be a real boolean: 1 is refused although Python treats it as true. Id 4 fits a
// byte but names no target, and 300 does not fit; both give the same error.
TEST_F(RenderTargetsTest, NeedPostProcessTakesOnlyTrueOrFalse) {
    EXPECT_EQ(Eval("render.set_render_target_need_post_process(3, True)"), "None");
    EXPECT_EQ(Eval("render.set_render_target_need_post_process(3, False)"), "None");
    EXPECT_EQ(renderer.target.calls, (Journal{"SetNeedPostProcess 1", "SetNeedPostProcess 0"}));
    EXPECT_EQ(Eval("render.set_render_target_need_post_process(3, 1)"),
              "<error: exceptions.ValueError: param enable must be True or False!>");
    EXPECT_EQ(Eval("render.set_render_target_need_post_process(4, True)"),
              "<error: exceptions.ValueError: RenderTarget not exist!>");
    EXPECT_EQ(Eval("render.set_render_target_need_post_process(300, True)"),
              "<error: exceptions.ValueError: RenderTarget not exist!>");
    // Still the two calls from the valid uses, so none of the three refused ones changed target 3.
    EXPECT_EQ(renderer.target.calls.size(), 2u);
}

// Clearing the screen and asking for the viewport size leave no entry in the renderer's journal.
// The background colour 0xFF336699 arrives as the unsigned number 4281558681.
TEST_F(RenderTargetsTest, ScreenSettings) {
    const struct {
        const char* call;
        const char* result;
        Journal journal;
    } cases[] = {
        {"render.clear_screen()", "None", {}},
        {"render.clear_screen(render.CLEAR_TARGET | render.CLEAR_STENCIL)", "None", {}},
        {"render.get_viewport_size()", "(1280, 720)", {}},
        {"render.set_background_color(0xFF336699)", "None", {"renderer SetBackgroundColor 4281558681"}},
        {"render.set_rt_mem_auto_clear(True)", "None", {"renderer SetRtMemAutoClear 1"}},
        {"render.clear_screen('all')", "<error: exceptions.TypeError: an integer is required>", {}},
        {"render.get_viewport_size(1)",
         "<error: exceptions.TypeError: function takes exactly 0 arguments (1 given)>",
         {}},
    };
    for (const auto& c : cases) {
        renderer.journal.clear();
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
        EXPECT_EQ(renderer.journal, c.journal) << c.call;
    }
}

// The three numbers go to the game unchanged and in the same order, so the check reads the game's
// list of calls.
TEST_F(RenderTargetsTest, AutomaticCapturesAreTheGames) {
    EXPECT_EQ(Eval("render.set_capture(100, 5, 3)"), "None");
    EXPECT_EQ(game.calls, Journal{"capture 100 5 3"});
}

// The fixture publishes a renderer and a game but no device owner, so this call cannot find its
// interface. The module still imports, and functions that do not need the device work as in the
// tests above.
TEST_F(RenderTargetsTest, WithoutADeviceOwnerInvalidateFboRaises) {
    EXPECT_EQ(Eval("render.invalidate_fbo()"), "<error: exceptions.RuntimeError: ID3DDevice_1.2 is not available>");
}

}  // namespace
}  // namespace zubo::python::testing
