// Scroll containers in the running client: a game script (tests/fixtures/pymirel/ccui_scroll_scene,
// copied over the UI script of a copy of the sample) shows a list view of twenty coloured layouts, a
// virtual list of five widgets over twenty entries, a page view of three pages, a bouncing scroll
// view and a stepping list. xdotool drags the list up by 300 pixels (its listener logs the scroll
// events, and once it rests the window shows numpy's composition of the items at the offset the
// script logs), clicks an item (the item listener names the item under the pointer), drags the
// virtual list (it logs the entry indexes numpy's run of its recycling predicts), drags the page
// view left by 60 % of its width (one turning to the next page, which the window then shows), pulls
// the scroll view down past its top (it bounces and springs back to its top) and drags the stepping
// list (the item numpy finds nearest its pointer is selected and glides onto it).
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

using zubo::testing::CountLines;
using zubo::testing::DragInWindow;
using zubo::testing::ExpectInOrder;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::SceneDrag;
using zubo::testing::SceneDrags;
using zubo::testing::WaitForLine;
using zubo::testing::WaitForMoreLines;

const std::filesystem::path kScrollScene = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "ccui_scroll_scene";

TEST(CcuiScrollProgramTest, DraggedListsAndPagesShowWhatNumpyComposes) {
    ZUBO_REQUIRE_DISPLAY();
    const std::vector<SceneDrag> drags = SceneDrags(ZUBO_NUMPY_PYTHON, kScrollScene, "scroll_cases");
    ASSERT_EQ(drags.size(), 5u);
    const zubo::testing::ScratchFolder scratch("zubo-ccui-scroll-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder =
        zubo::testing::CopySampleWithScripts(scratch, kScrollScene, {"ui.py", "scroll_cases.py"});
    ASSERT_FALSE(folder.empty());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccui-scroll ready")) << ReadTextFile(log);

    for (const SceneDrag& drag : drags) {
        const std::string rest = "sample: ccui-scroll " + drag.name + " still at";
        const size_t before = CountLines(ReadTextFile(log), rest);
        DragInWindow(window, drag.x, drag.y, drag.dx, drag.dy, drag.steps);
        ASSERT_TRUE(WaitForMoreLines(log, rest, before)) << ReadTextFile(log);
        if (drag.name == "list") {
            // A click on the list's middle, where the first drag started.
            PointerAt(window, "click", drag.x, drag.y);
            ASSERT_TRUE(WaitForLine(log, "sample: ccui-scroll list item 1")) << ReadTextFile(log);
        }
    }

    const std::string pixels = (scratch.Path() / "window.rgb").string();
    const std::string shot = (scratch.Path() / "window.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + pixels});
    int status = -1;
    const std::string composed = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kScrollScene / "check_window.py").string(), pixels,
         std::to_string(zubo::testing::kSampleWindowWidth), std::to_string(zubo::testing::kSampleWindowHeight), log},
        &status);
    EXPECT_EQ(status, 0) << composed << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    ExpectInOrder(
        text,
        {"sample: ccui-scroll list items 20, the first typed Layout", "sample: ccui-scroll list item 0, index ",
         "sample: ccui-scroll list scroll 4, its own wrapper True", "sample: ccui-scroll list still at",
         "sample: ccui-scroll list item 0, index ", "sample: ccui-scroll list item 1, index ",
         "sample: ccui-scroll virtual index 1", "sample: ccui-scroll page turning 0 to page 1, its own wrapper True"});
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
