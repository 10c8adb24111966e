// The real program on a copy of the sample game with a trigger scene: the game's script loads the scene file
// into its scene, sets a scene-wide trigger callback and moves the trigger position into the trigger; the
// log shows the callback's (name, value) of the trigger's event on that frame, and nothing once it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// One trigger at the origin whose water event (type 11) carries 2.5.
constexpr char kTriggerScene[] =
    R"(<Root><Scene/><Triggers><t name="gate"><e type="11" water_height="2.5"/></t></Triggers></Root>)";

// Appended to the sample's view module.
constexpr char kTriggerView[] = R"(

import math3d
sample_start = start


def entered(name, value):
    print 'sample: entered %s %.2f' % (name, value)


def left(name, value):
    print 'sample: left %s %.2f' % (name, value)


def start(scene):
    sample_start(scene)
    print 'sample: trigger scene loaded %s' % (scene.load('gate.scn')[0],)
    scene.set_trigger_callback(11, entered, left)
    scene.set_trigger_position(math3d.vector(0, 0, 0))
    scene.set_trigger_position(math3d.vector(0, 0, 0))
    scene.set_trigger_position(math3d.vector(50, 0, 0))
    print 'sample: the trigger walk is over'
)";

TEST(SceneTriggerProgramTest, AScriptWalksIntoATriggerAndItsCallbackLogsTheEvent) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-scene-trigger-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::ofstream(folder / "res" / "gate.scn") << kTriggerScene;
    const std::string sampleView = zubo::testing::ReadTextFile((folder / "script" / "view.py").string());
    std::ofstream(folder / "script" / "view.py") << sampleView << kTriggerView;

    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::string logFile = (folder / "log" / "log.txt").string();
    ASSERT_TRUE(zubo::testing::WaitForLine(logFile, "sample: the trigger walk is over"))
        << zubo::testing::ReadTextFile(logFile);
    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = zubo::testing::ReadTextFile(logFile);
    EXPECT_EQ(log.find("SCRIPT ERROR"), std::string::npos) << log;
    EXPECT_NE(log.find("sample: trigger scene loaded True"), std::string::npos) << log;
    // Entered once however often the point is set inside, left once as it goes.
    const size_t entered = log.find("sample: entered gate 2.50\n");
    ASSERT_NE(entered, std::string::npos) << log;
    EXPECT_EQ(log.find("sample: entered gate", entered + 1), std::string::npos) << log;
    const size_t left = log.find("sample: left gate 2.50\n");
    EXPECT_NE(left, std::string::npos) << log;
    EXPECT_LT(entered, left);
}

}  // namespace
