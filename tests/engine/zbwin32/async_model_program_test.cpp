// The real program on a copy of the sample game with a model fixture: the game's script creates the model
// in the background and puts it into its scene in the callback, which runs on a later queue pass with the
// model, the user data and the finished task's handle; the scene gives the same handle back after. The
// copy's hero carries two models on sockets of its hands: the loader's worker makes them, and they are
// attached on the main thread afterwards.
#include <gtest/gtest.h>

#include <algorithm>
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
    import game
    import thread
    game.main_thread = thread.get_ident()
    world.enable_socket_debug_loading(True)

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
        import game
        import hero
        carried = [hero.body.get_socket_objects(name) for name in ('sword', 'lantern')] if hero.body else []
        if frames[0] > 30 and 'carried' not in held and len(carried) == 2 and all(carried):
            held.append('carried')
            world.enable_socket_debug_loading(False)
            print 'sample: the hero carries %s on frame %d on the %s thread' % (
                ' and '.join(str(c[0].filename) for c in carried), frames[0], game.thread_kind())
        if frames[0] == 30:
            model = held[-1]
            at = model.world_position
            print 'sample: in the scene %s at %.3f %.3f %.3f' % (scene.get_model(str(model)) is model, at.x, at.y,
                                                                  at.z)

    render.logic = logic
)";

// Appended to the sample's game module: the announcements of socket objects made, from the thread that
// made them.
constexpr char kSocketObjectsGameAddition[] = R"(

import thread
# The view sets it as it starts, on the main thread.
main_thread = None


def thread_kind():
    return 'main' if thread.get_ident() == main_thread else 'worker'


def on_socket_obj_loading_finish(name, seconds):
    print 'sample: socket object %s made on the %s thread' % (name, thread_kind())
)";

// The hero's sockets on its hands, each with a model to carry.
constexpr char kHeroSockets[] =
    "<Sockets Version=\"4\"><S0 Name=\"sword\" BoneName=\"arm_r\"><BoundObject><O0 Name=\"head.gim\"/>"
    "</BoundObject></S0><S1 Name=\"lantern\" BoneName=\"arm_l\"><BoundObject><O0 Name=\"labelled.gim\"/>"
    "</BoundObject></S1></Sockets>";

TEST(AsyncModelProgramTest, AModelMadeInTheBackgroundJoinsTheSceneInItsCallback) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-async-model-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    for (const char* file : {"head.gim", "head.mesh", "labelled.gim"})
        std::filesystem::copy_file(std::filesystem::path(ZUBO_MODEL_FIXTURES) / file, folder / "res" / file);
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kAsyncModelViewAddition;
    const std::string sampleGame = zubo::testing::ReadTextFile((folder / "script" / "game.py").string());
    std::ofstream(folder / "script" / "game.py") << sampleGame << kSocketObjectsGameAddition;
    const std::filesystem::path heroFile = folder / "res" / "character" / "walker.gim";
    std::string hero = zubo::testing::ReadTextFile(heroFile.string());
    const size_t end = hero.rfind("</Model>");
    ASSERT_NE(end, std::string::npos);
    hero.insert(end, kHeroSockets);
    std::ofstream(heroFile) << hero;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: the hero carries");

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

    const size_t sword = log.find("sample: socket object head.gim made on the worker thread");
    const size_t lantern = log.find("sample: socket object labelled.gim made on the worker thread");
    const size_t carried = log.find("sample: the hero carries head.gim and labelled.gim on frame ");
    ASSERT_NE(sword, std::string::npos) << log;
    ASSERT_NE(lantern, std::string::npos) << log;
    ASSERT_NE(carried, std::string::npos) << log;
    EXPECT_LT(std::max(sword, lantern), carried) << "attached after they were made";
    EXPECT_NE(log.find(" on the main thread", carried), std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown res file type"), std::string::npos) << "the socket templates load";
}

}  // namespace
