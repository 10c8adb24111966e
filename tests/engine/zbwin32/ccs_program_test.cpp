// Timelines in the running client: a game script (tests/fixtures/pymirel/timeline_scene, copied over
// the UI script of a copy of the sample) runs a looping `ccs.ActionTimeline` on a node of the running
// scene; its last-frame callback logs each arrival at the end frame, and the program exits with 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

TEST(CcsProgramTest, ATimelineOnTheRunningSceneCallsBackAtItsLastFrame) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccs-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(
        scratch, std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "timeline_scene", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccs last frame 30, arrival 2")) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log), {"sample: ccs ccs is mirelui.ccs: True, sys.modules: True",
                                      "sample: ccs playing ActionTimeline with tag 12",
                                      "sample: ccs last frame 30, arrival 1", "sample: ccs last frame 30, arrival 2"});

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
