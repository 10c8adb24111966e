// The basic widgets in the running client: a game script (tests/fixtures/pymirel/ccui_widgets,
// copied over the UI script of a copy of the sample) shows a button, a check box, an image view, a
// nine-patch sprite stretched three times across and twice up, a text atlas, a loading bar at a
// quarter, a slider, a text in a TrueType font and a sprite of the glyph page its letters come
// from; the window shows what numpy composes of the ImageMagick pictures and python3-freetype's
// glyphs. xdotool holds the button (it shows at 90 %, and its listener hears 2 on release), clicks
// the check box (selected) and drags the slider (the percentages numpy computes from the pointer).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::LinesAfter;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::filesystem::path kWidgetScene = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "ccui_widgets";
const std::string kLogged = "sample: ccui widgets ";

TEST(CcuiWidgetsProgramTest, WidgetsShowNumpysCompositionAndAnswerThePointer) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ccui-widgets-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder =
        zubo::testing::CopySampleWithScripts(scratch, kWidgetScene, {"ui.py", "widget_layout.py"});
    ASSERT_FALSE(folder.empty());
    const std::string pictures = (folder / "res" / "ui" / "widgets").string();
    const std::string scene = (kWidgetScene / "widget_scene.py").string();
    int status = -1;
    const std::string made = ProgramOutput({ZUBO_NUMPY_PYTHON, scene, "pictures", pictures}, &status);
    ASSERT_EQ(status, 0) << made;

    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kLogged + "shown")) << ReadTextFile(log);
    const std::vector<std::string> page = LinesAfter(ReadTextFile(log), kLogged + "glyph page ");
    ASSERT_EQ(page.size(), 1u) << ReadTextFile(log);
    ExpectInOrder(ReadTextFile(log), {kLogged + "loading bar at 25.0"});

    const std::string shot = (scratch.Path() / "shot.png").string();
    auto shows = [&](const std::string& state) {
        std::string differences;
        zubo::testing::WaitFor(
            [&] {
                ProgramOutput({"import", "-window", std::to_string(window), shot});
                differences = ProgramOutput(
                    {ZUBO_NUMPY_PYTHON, scene, "check", shot, pictures, state, page[0].substr(0, page[0].find(' '))});
                return differences.empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        return differences;
    };
    EXPECT_EQ(shows("shown"), "");

    // The button's middle (window pixels, y down), held, then let go.
    PointerAt(window, "mousedown", 70, 80);
    ASSERT_TRUE(WaitForLine(log, kLogged + "button touch 0")) << ReadTextFile(log);
    EXPECT_EQ(shows("held"), "");
    PointerAt(window, "mouseup", 70, 80);
    ASSERT_TRUE(WaitForLine(log, kLogged + "button touch 2")) << ReadTextFile(log);
    PointerAt(window, "click", 160, 80);
    ASSERT_TRUE(WaitForLine(log, kLogged + "check box event")) << ReadTextFile(log);
    // The slider's ball at its first percent, dragged along and past the bar's end, let go at 70 %.
    const std::vector<int> columns = {210, 180, 250, 300, 230};
    PointerAt(window, "mousedown", columns[0], 154);
    for (size_t i = 1; i < columns.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PointerAt(window, nullptr, columns[i], 154);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PointerAt(window, "mouseup", columns.back(), 154);
    ASSERT_TRUE(WaitForLine(log, kLogged + "slider released")) << ReadTextFile(log);
    EXPECT_EQ(shows("clicked"), "");

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(LinesAfter(text, kLogged + "button touch "),
              (std::vector<std::string>{"0, its own wrapper True", "2, its own wrapper True"}))
        << text;
    EXPECT_EQ(LinesAfter(text, kLogged + "check box event "), (std::vector<std::string>{"0, selected True"})) << text;
    std::vector<std::string> command = {ZUBO_NUMPY_PYTHON, scene, "percents"};
    for (int column : columns) {
        command.push_back(std::to_string(column));
    }
    std::istringstream predicted(ProgramOutput(command, &status));
    ASSERT_EQ(status, 0);
    std::vector<float> expected;
    for (float percent = 0; predicted >> percent;) {
        expected.push_back(percent);
    }
    // A move may come as several events at one column: each percent counts once in a row.
    std::vector<float> slid;
    for (const std::string& line : LinesAfter(text, kLogged + "slider percent ")) {
        const float percent = std::stof(line);
        if (slid.empty() || slid.back() != percent) {
            slid.push_back(percent);
        }
    }
    // The UI's point for a window pixel lies within a pixel of it: one point of the 100-point bar.
    ASSERT_EQ(slid.size(), expected.size()) << text;
    for (size_t i = 0; i < slid.size(); ++i) {
        EXPECT_NEAR(slid[i], expected[i], 1.0f) << "column " << columns[i];
    }
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
