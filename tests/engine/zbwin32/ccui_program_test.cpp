// Widgets in the running client: a game script (tests/fixtures/pymirel/ccui_scene, copied over the
// UI script of a copy of the sample) lays coloured layouts out in an HBox, a VBox with linear
// parameters and margins and a RelativeBox, and the window shows them where numpy's transcription of
// the layout managers places them; xdotool presses a touch widget inside a clipping layout, drags out
// and releases (its listener hears 0, 1 and 3), and a press on the widget's part outside the clip is
// not taken; the UI module's mock touches press a second widget (0, then 2).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::filesystem::path kScene = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "ccui_scene";

TEST(CcuiProgramTest, LayoutsPlaceTheirChildrenAndAClippedWidgetTakesOnlyItsShownTouches) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccui-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder =
        zubo::testing::CopySampleWithScripts(scratch, kScene, {"ui.py", "layout_cases.py"});
    ASSERT_FALSE(folder.empty());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccui laid out")) << ReadTextFile(log);
    ExpectInOrder(
        ReadTextFile(log),
        {"sample: ccui ccui is mirelui.ccui: True, sys.modules: True", "sample: ccui found RelativeBox",
         "sample: ccui mocked touch 0, its own wrapper True", "sample: ccui mocked touch 2, its own wrapper True"});

    const std::string pixels = (scratch.Path() / "window.rgb").string();
    const std::string shot = (scratch.Path() / "window.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + pixels});
    int status = -1;
    const std::string placed = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kScene / "check_window.py").string(), pixels,
         std::to_string(zubo::testing::kSampleWindowWidth), std::to_string(zubo::testing::kSampleWindowHeight)},
        &status);
    EXPECT_EQ(status, 0) << placed;

    // Shown part: press, drag off the widget, release there; then a press past the clip, then a click
    // on the shown part again.
    PointerAt(window, "mousedown", 145, 100);
    PointerAt(window, nullptr, 300, 100);
    PointerAt(window, nullptr, 470, 100);
    PointerAt(window, "mouseup", 470, 100);
    ASSERT_TRUE(WaitForLine(log, "sample: ccui clipped touch 3")) << ReadTextFile(log);
    PointerAt(window, "click", 195, 100);
    PointerAt(window, "click", 145, 100);
    ASSERT_TRUE(WaitForLine(log, "sample: ccui clipped touch 2")) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    std::vector<std::string> touches;
    for (size_t at = text.find("sample: ccui clipped touch "); at != std::string::npos;
         at = text.find("sample: ccui clipped touch ", at + 1)) {
        touches.push_back(text.substr(at + 27, text.find('\n', at) - at - 27));
    }
    const std::vector<std::string> expected = {"0, its own wrapper True", "1, its own wrapper True",
                                               "3, its own wrapper True", "0, its own wrapper True",
                                               "2, its own wrapper True"};
    // Moves while held may come as several events; the press past the clip adds none.
    std::vector<std::string> merged;
    for (const std::string& touch : touches) {
        if (merged.empty() || merged.back() != touch || touch[0] != '1') {
            merged.push_back(touch);
        }
    }
    EXPECT_EQ(merged, expected) << text;
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
