// The real program on a copy of the sample game with an effect file: the game's script makes an effect in
// its scene, registers a run-once end callback and shuts the effect down on a later frame; the callback
// runs on the game queue's next pass, once, and the scene hands back the script's own handle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"

namespace {

using zubo::testing::LoggedNumbers;

// Appended to the sample's view module: the effect, its callback and the shutdown on frame 10.
constexpr char kEffectViewAddition[] = R"(

import frame_counter
import render
held = []
sample_start = start


def start(scene):
    sample_start(scene)
    import world
    effect = world.sfx('fx/ends.sfx', scene=scene)
    frames = [0]

    def ended(handle, data):
        print 'sample: end callback on frame %d with %s, same handle %s' % (frames[0], data, handle is effect)

    effect.register_event(ended, 'bye', multiple=False)
    print 'sample: scene gives the handle %s, state %d' % (scene.get_sfx(str(effect)) is effect,
                                                           effect.get_state())
    held.append(effect)

    def logic():
        frame_counter.logic()
        frames[0] += 1
        if frames[0] == 10:
            effect.shutdown(True)
            print 'sample: shut down on frame %d %d' % (frames[0], effect.get_state())
        if frames[0] == 40:
            print 'sample: done on frame %d' % frames[0]

    render.logic = logic
)";

TEST(SfxProgramTest, AnEndCallbackRunsOnAFrameAfterTheScriptShutsTheEffectDown) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-sfx-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::create_directories(folder / "res" / "fx");
    std::ofstream(folder / "res" / "fx" / "ends.sfx")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Effect>\n  <Dummy Name=\"long\" FxLifeSpan=\"60\"/>\n"
           "</Effect>\n";
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kEffectViewAddition;

    const std::string log = zubo::testing::RunSampleToLine(folder, scratch, "sample: done on frame");

    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: scene gives the handle True, state 0"), std::string::npos) << log;
    const std::vector<float> shut = LoggedNumbers(log, "sample: shut down on frame ");
    ASSERT_EQ(shut.size(), 2u) << log;
    EXPECT_EQ(shut[1], 3.0f) << "shut down directly";
    const std::vector<float> ended = LoggedNumbers(log, "sample: end callback on frame ");
    ASSERT_FALSE(ended.empty()) << log;
    // The game's queue passes after the frame's logic: the pass that follows the shutdown is that frame's.
    EXPECT_GE(ended[0], shut[0]);
    EXPECT_LT(log.find("sample: shut down on frame"), log.find("sample: end callback")) << log;
    EXPECT_NE(log.find(" with bye, same handle True"), std::string::npos) << log;
    const size_t first = log.find("sample: end callback");
    EXPECT_EQ(log.find("sample: end callback", first + 1), std::string::npos) << "run once";
}

}  // namespace
