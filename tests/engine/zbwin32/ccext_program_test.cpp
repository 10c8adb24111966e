// Editor documents in the running client: a game script (tests/fixtures/pymirel/ccext_scene, copied
// over the UI script of a copy of the sample, with the documents the .ccbi encoder writes into its
// res/ui/ccext/) reads an animated colour layer, a node of every loader and a menu of image items through
// ccext and runs them in one scene; the window shows what numpy composes of them before the layer's
// sequence runs, a click on the start widget runs it by name, and once it has ended (its manager
// names it as the last completed) the window shows the layer at its keyframe's colour and opacity.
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

const std::filesystem::path kCcextFixtures = std::filesystem::path(ZUBO_PYMIREL_FIXTURES);
const std::filesystem::path kCcextScene = kCcextFixtures / "ccext_scene";

// numpy's verdict on the window's pixels, "before" or "after" the layer's keyframe.
std::string CheckCcextWindow(unsigned long window, const std::filesystem::path& scratch, const char* when,
                             int* status) {
    const std::string pixels = (scratch / (std::string(when) + ".rgb")).string();
    const std::string shot = (scratch / (std::string(when) + ".png")).string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + pixels});
    return ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kCcextScene / "check_window.py").string(), pixels,
         std::to_string(zubo::testing::kSampleWindowWidth), std::to_string(zubo::testing::kSampleWindowHeight), when},
        status);
}

TEST(CcextProgramTest, DocumentsShowAsNumpyComposesThemAndASequenceRunsByName) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccext-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    for (const char* file : {"ui.py", "ccext_scene_cases.py"}) {
        std::filesystem::copy_file(kCcextScene / file, folder / "script" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    int status = -1;
    const std::string made = ProgramOutput({ZUBO_NUMPY_PYTHON, (kCcextFixtures / "make_ccext_documents.py").string(),
                                            (folder / "res" / "ui" / "ccext").string()},
                                           &status);
    ASSERT_EQ(status, 0) << made;
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext ready")) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log), {"sample: ccext ccext is mirelui.ccext: True, sys.modules: True",
                                      "sample: ccext read ccext_animated: Node", "sample: ccext nothing runs yet: True",
                                      "sample: ccext read ccext_every: Layer", "sample: ccext read ccext_menu: Node"});
    const std::string before = CheckCcextWindow(window, scratch.Path(), "before", &status);
    EXPECT_EQ(status, 0) << before;

    // The start widget's middle: (890, 60) up from the bottom.
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), "890",
                   std::to_string(zubo::testing::kSampleWindowHeight - 60)});
    ProgramOutput({"xdotool", "click", "1"});
    ASSERT_TRUE(WaitForLine(log, "sample: ccext running fade")) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext completed fade")) << ReadTextFile(log);
    const std::string after = CheckCcextWindow(window, scratch.Path(), "after", &status);
    EXPECT_EQ(status, 0) << after;

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
