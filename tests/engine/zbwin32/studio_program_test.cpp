// The older editor's files in the running client: a game script (tests/fixtures/pymirel/studio_scene,
// copied over the UI script of a copy of the sample, with the GUI layout, its action list and the
// scene file that Python's json writes there under res/studio) plays the layout's animation by name
// with a `cc.CallFunc` that logs at its end, then reads the scene through `ccs.SceneReader` with a
// target that logs each object's type; the log shows both in order and the program exits with 0.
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
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

TEST(StudioProgramTest, ALayoutsAnimationEndsThenASceneReportsItsComponents) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-studio-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    const std::filesystem::path fixtures = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "studio_scene";
    std::filesystem::copy_file(fixtures / "ui.py", folder / "script" / "ui.py",
                               std::filesystem::copy_options::overwrite_existing);
    int made = -1;
    ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (fixtures / "make_studio_files.py").string(), (folder / "res" / "studio").string()}, &made);
    ASSERT_EQ(made, 0);
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    const std::string last = "sample: ccs studio scene root Node, spark at (300, 200), hp 12";
    ASSERT_TRUE(WaitForLine(log, last)) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log), {"sample: ccs studio layout root Layout, button Button",
                                      "sample: ccs studio playing ActionObject slide",
                                      "sample: ccs studio slide ended at (120, 60), opacity 100",
                                      "sample: ccs studio scene object ComRender, record None",
                                      "sample: ccs studio scene object ComAttribute, record None",
                                      "sample: ccs studio scene object ComRender, record None",
                                      "sample: ccs studio scene object ComAudio, record None",
                                      "sample: ccs studio scene object ComController, record None", last});

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
