// The game3d calls that reach the renderer and the world, through recording stand-ins, and what
// they do while neither module is published.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/interface/i_renderer.h"
#include "engine/world/interface/i_world.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_world.h"

namespace zubo::python::testing {
namespace {

// Notes each redirect-scale request as text, so that a test can check both the scale and the
// rebuild flag in one comparison.
class RecordingRenderer final : public ::zubo::testing::NullRenderer {
public:
    void SetRedirectScale(float scale, bool rebuild) override {
        // to_string prints six decimals, so the first four characters keep two of them: 0.5 gives
        // 0.500000 and then 0.50.
        calls.push_back(std::to_string(scale).substr(0, 4) + (rebuild ? " rebuild" : ""));
    }
    int32_t GetDeviceType() override { return kDeviceD3D9; }

    std::vector<std::string> calls;
};

class RecordingScene final : public world::IScene {
public:
    void StopSounds() override { ++stops; }
    void RenderCustomStep(uint8_t, const world::SceneViewport&, int32_t, float) override {}
    int32_t stops = 0;
};

class RecordingWorld final : public zubo::testing::NullWorld {
public:
    // Clearing hasScene makes the world answer null, which is how a test plays a world without a
    // current scene.
    world::IScene* GetCurrentScene() override { return hasScene ? &scene : nullptr; }

    RecordingScene scene;
    bool hasScene = true;
};

class Game3dRendererWorldTest : public Game3dFixture {
protected:
    void PublishMore() override {
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        harness.Publish("IWorld_1.51", static_cast<world::IWorld*>(&world));
    }

    RecordingRenderer renderer;
    RecordingWorld world;
};

// The resolution is refused, so the wanted size is expressed as a scale of the mode that stays,
// here through the widths: 400 * 1.0 / 800 gives 0.50 and 1200 * 0.5 / 800 gives 0.75. The call
// answers False, yet the renderer still receives the scale with a rebuild.
TEST_F(Game3dRendererWorldTest, RedirectScaleFollowsTheRefusedResolution) {
    // The game's render mode is 800 by 600.
    const struct {
        const char* call;
        const char* scale;
    } cases[] = {
        {"game3d.set_resolution_and_redirect_scale(800, 600, 0.5)", "0.50 rebuild"},
        {"game3d.set_resolution_and_redirect_scale(400, 300, 1.0)", "0.50 rebuild"},
        {"game3d.set_resolution_and_redirect_scale(1200, 900, 0.5)", "0.75 rebuild"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the comparison below also proves that there was exactly one
        // request.
        renderer.calls.clear();
        EXPECT_EQ(Eval(c.call), "False") << c.call;
        EXPECT_EQ(renderer.calls, std::vector<std::string>{c.scale}) << c.call;
    }
    EXPECT_EQ(Eval("game3d.get_window_size()"), "(800, 600, 32, 1, 0)") << "the render mode stays";
    EXPECT_EQ(Eval("game3d.set_resolution_and_redirect_scale(800, 600)"),
              "<error: exceptions.TypeError: function takes exactly 3 arguments (2 given)>");
    EXPECT_EQ(Eval("game3d.get_render_device()"), "0");
}

TEST_F(Game3dRendererWorldTest, SceneSoundsStopAlsoBeforeAVideo) {
    EXPECT_EQ(Eval("game3d.stop_cur_scene_sound(1, 'any')"), "None");
    EXPECT_EQ(world.scene.stops, 1);
    // No video plays and the answer is False, but the scene's sounds have been stopped all the
    // same, as the second stop shows.
    EXPECT_EQ(Eval("game3d.play_video('intro.mp4')"), "False");
    EXPECT_EQ(world.scene.stops, 2);
    // With no current scene the call must pass quietly, and the count stays at 2.
    world.hasScene = false;
    EXPECT_EQ(Eval("game3d.stop_cur_scene_sound()"), "None");
    EXPECT_EQ(world.scene.stops, 2);
}

// Does not override PublishMore, so the renderer, the world and the client are all absent from
// these tests.
class Game3dWithoutModulesTest : public Game3dFixture {};

TEST_F(Game3dWithoutModulesTest, NothingChangesAndTheDeviceIsTheStartUpChoice) {
    // The refusal looks the same to a script as it does with a renderer present: False and no
    // exception.
    EXPECT_EQ(Eval("game3d.set_resolution_and_redirect_scale(400, 300, 1.0)"), "False");
    // render/UseD3D9 is unset: the OpenGL device.
    EXPECT_EQ(Eval("game3d.get_render_device() == game3d.DEVICE_GL"), "True");
    EXPECT_EQ(Eval("game3d.stop_cur_scene_sound()"), "None");
    // Without a client the window functions say what is missing.
    EXPECT_EQ(Eval("game3d.set_window_icon('a.ico')"),
              "<error: exceptions.RuntimeError: IClient_1.26 is not available>");
    EXPECT_EQ(Eval("game3d.set_sys_cursor('a.cur')"),
              "<error: exceptions.RuntimeError: IClient_1.26 is not available>");
}

}  // namespace
}  // namespace zubo::python::testing
