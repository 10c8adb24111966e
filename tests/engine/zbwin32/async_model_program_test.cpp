// The real program on a copy of the sample game with a model fixture: the game's script creates the model
// in the background and puts it into its scene in the callback, which runs on a later queue pass with the
// model, the user data and the finished task's handle; the scene gives the same handle back after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"

namespace {

using zubo::testing::LoggedNumbers;

// Appended to the sample's view module.
constexpr char kAsyncModelViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    frames = [0]

    def made(model, data, task):
        scene.add_object(model)
        model.position = math3d.vector(0.5, 0.0, 8.0)
        held.append(model)
        print 'sample: created on frame %d with %s, task valid %s' % (frames[0], data, task.valid)

    held.append(world.create_model_async('head.gim', made, 'head'))
    print 'sample: asked on frame %d' % frames[0]

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if frames[0] == 30:
            model = held[-1]
            at = model.world_position
            print 'sample: in the scene %s at %.3f %.3f %.3f' % (scene.get_model(str(model)) is model, at.x, at.y,
                                                                  at.z)

    render.logic = logic
)";

TEST(AsyncModelProgramTest, AModelMadeInTheBackgroundJoinsTheSceneInItsCallback) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-async-model-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kAsyncModelViewAddition;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: in the scene");

    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    const std::vector<float> asked = LoggedNumbers(log, "sample: asked on frame ");
    const std::vector<float> created = LoggedNumbers(log, "sample: created on frame ");
    ASSERT_EQ(asked.size(), 1u) << log;
    ASSERT_FALSE(created.empty()) << log;
    // Not within the call that asked: on a later pass of the game's queue.
    EXPECT_GE(created[0], asked[0]);
    EXPECT_LT(log.find("sample: asked on frame"), log.find("sample: created on frame")) << log;
    EXPECT_NE(log.find(" with head, task valid False"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: in the scene True at 0.500 0.000 8.000"), std::string::npos) << log;
}

}  // namespace
