#include <Python.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/world/python/py_model.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/world/python/skinned_model_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

// world.model's tracking: the walker skin_body.gim plays Walk, and a second skin_body.gim follows its
// socket "toe" with its own socket "mark" (three to the right of its node) or with its node (the script's
// `mine` names the follower's socket, None for the node).
class ModelTrackingScriptTest : public testing::SkinnedModelFixture {
protected:
    void SetUp() override {
        SkinnedModelFixture::SetUp();
        ASSERT_TRUE(Run(kMatrixHelpers));
        ASSERT_TRUE(
            Run("walker = world.model('skin_body.gim', scene)\nfollower = world.model('skin_body.gim', scene)\n"
                "cam = world.camera(True, scene)\nscene.active_camera = cam\n"
                "walker.position = math3d.vector(2, 0, -1)\nwalker.rotate_y(0.7)\n"
                "walker.play_animation('Walk')\nlines = []\n"
                "def before():\n"
                "    lines.append([flat(walker.get_socket_matrix('toe', world.SPACE_TYPE_WORLD)),\n"
                "                  flat(follower.get_socket_matrix(mine, world.SPACE_TYPE_LOCAL)) if mine else\n"
                "                  flat(math3d.matrix())])\n"
                "def after():\n"
                "    lines[-1].append(flat(follower.world_transformation))\n"));
        walker = SkinnedNamed("walker");
        ASSERT_NE(walker, nullptr);
        scene = SceneNamed("scene");
        ASSERT_NE(scene, nullptr);
    }
    // Frames of the scene: its update places the follower by the walker's pose of the frame before,
    // then steps the walker's animation on.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(Run("before()\n"));
            scene->Update();
            ASSERT_TRUE(Run("after()\n"));
        }
    }
    // Each frame's node matrix as the reference gives it against the follower's, within 1e-4.
    void ExpectNumpysPlacement(const char* limits) {
        const zubo::testing::ScratchFolder scratch("zubo-model-tracking-test");
        const std::string file = (scratch.Path() / "frames.txt").string();
        ASSERT_TRUE(
            Run(std::string("with open(r'") + file + "', 'w') as out:\n    out.write('" + limits +
                "\\n')\n    for t, s, n in lines:\n        out.write(' '.join('%.9g' % v for v in t + s) + '\\n')\n"
                "nodes = [n for t, s, n in lines]\n"));
        std::istringstream expected(zubo::testing::CommandOutput(
            std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_ANIM_FIXTURE_SCRIPTS "/track_model_reference.py " + file));
        const int frames = std::stoi(python::testing::Eval("len(nodes)"));
        ASSERT_GT(frames, 0);
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < 16; ++i) {
                float want = 0.0f;
                ASSERT_TRUE(expected >> want) << "frame " << frame;
                const float got =
                    std::stof(python::testing::Eval("nodes[" + std::to_string(frame) + "][" + std::to_string(i) + "]"));
                EXPECT_NEAR(got, want, 1e-4f) << "frame " << frame << " item " << i;
            }
        }
    }
    ModelSkeletal* walker = nullptr;
    Scene* scene = nullptr;
};

TEST_F(ModelTrackingScriptTest, TheFollowersSocketSitsOnTheWalkersSocketOverTheFrames) {
    ExpectShown({{"follower.track_model(walker, 'toe', 'mark')", "True"}});
    ASSERT_TRUE(Run("mine = 'mark'\n"));
    Frames(6);
    ExpectNumpysPlacement("-3.1415927 3.1415927 -3.1415927 3.1415927 -3.1415927 3.1415927");
    // The walker moved its toe between the frames: the follower did not stand still.
    ExpectShown({{"close(nodes[0], nodes[-1])", "False"},
                 {"close(lines[0][0], lines[-1][0])", "False"},
                 {"close(flat(follower.get_socket_matrix('mark', world.SPACE_TYPE_WORLD)), lines[-1][0])", "True"}});
    ASSERT_TRUE(Run("follower.stop_tracking()\nkept = flat(follower.world_transformation)\n"));
    Frames(2);
    ExpectShown({{"close(flat(follower.world_transformation), kept)", "True"}});
    EXPECT_EQ(scene->GetBindingCount(), 0u);
}

TEST_F(ModelTrackingScriptTest, TheFollowersTurnIsHeldToItsLimits) {
    // The walker is turned 0.7 about y and its toe a quarter turn more: y is held to 0.3, z to [-0.1, 0.1].
    ExpectShown({{"follower.track_model(walker, 0, None, None, (-0.3, 0.3), (-0.1, 0.1))", "True"}});
    ASSERT_TRUE(Run("mine = None\n"));
    Frames(4);
    ExpectNumpysPlacement("-3.1415927 3.1415927 -0.3 0.3 -0.1 0.1");
    // Held: the node's turn is not the toe's, its place is.
    ExpectShown({{"close(nodes[0][:12], lines[0][0][:12]), close(nodes[0][12:], lines[0][0][12:])", "(False, True)"}});
}

TEST_F(ModelTrackingScriptTest, TrackingChecksItsArgumentsInOrder) {
    ASSERT_TRUE(
        Run("other = world.scene()\nstranger = world.model('skin_body.gim', other)\n"
            "loose = world.model('head.gim', None)\n"));
    ExpectShown({
        {"follower.track_model(3, 'toe')", "<error: exceptions.TypeError: invalid parameter for other_model>"},
        {"follower.track_model(stranger, 'toe')",
         "<error: exceptions.RuntimeError: models are not in the same scene!>"},
        {"follower.track_model(loose, 'toe')", "<error: exceptions.RuntimeError: models are not in the same scene!>"},
        {"loose.track_model(walker, 'toe')", "<error: exceptions.RuntimeError: models are not in the same scene!>"},
        {"follower.track_model(walker, 'heel')",
         "<error: exceptions.TypeError: invalid parameter, other_model_socket not found!>"},
        {"follower.track_model(walker, 'toe', None, (1, 2, 3))",
         "<error: exceptions.TypeError: constraint should be a tuple with size 2!>"},
        {"follower.track_model(walker, 'toe', None, None, None, [0, 1])",
         "<error: exceptions.TypeError: constraint should be a tuple with size 2!>"},
        {"follower.track_model(walker, 'toe', None, ('a', 1))", "<error: exceptions.TypeError: a float is required>"},
        {"follower.track_model(walker)",
         "<error: exceptions.TypeError: function takes at least 2 arguments (1 given)>"},
        {"loose.stop_tracking(), follower.stop_tracking()", "(None, None)"},
    });
    EXPECT_EQ(scene->GetBindingCount(), 0u) << "the scene is asked only when every check passes";
    EXPECT_TRUE(files.log.Contains("heel"));
    // Tracking again replaces the binding; the followed model leaving the scene ends it.
    ExpectShown({{"follower.track_model(walker, 'toe'), follower.track_model(walker, 1)", "(True, True)"}});
    EXPECT_EQ(scene->GetBindingCount(), 1u);
    ASSERT_TRUE(Run("walker.destroy()\n"));
    EXPECT_EQ(scene->GetBindingCount(), 0u);
}

}  // namespace
}  // namespace zubo::world
