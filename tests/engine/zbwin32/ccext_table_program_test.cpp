// A table view in the running client: a game script (tests/fixtures/pymirel/ccext_table_scene,
// copied over the UI script of a copy of the sample) shows a hundred labelled rows of 44 points in a
// 440-point ccext table fed by a script data source, with a script delegate, and an extension scroll
// view of stripes beside it. xdotool drags the table up (the delegate's scroll lines come before the
// cells recycled and made, as numpy's replay of the table's visibility update has them), clicks a row
// (highlight, unhighlight and touched, for the row numpy finds under the touch) and drags the scroll
// view up (its content moves by the touch's travel); once both rest, the window shows numpy's
// composition of the rows and stripes at the offsets they logged, clipped to the views.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::CountLines;
using zubo::testing::ExpectInOrder;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::SceneDrag;
using zubo::testing::WaitForLine;
using zubo::testing::WaitForMoreLines;

const std::filesystem::path kTableScene = std::filesystem::path(ZUBO_PYMIREL_FIXTURES) / "ccext_table_scene";

TEST(CcextTableProgramTest, DraggedAndClickedTableLogsAndShowsWhatNumpyReplays) {
    ZUBO_REQUIRE_DISPLAY();
    const std::vector<SceneDrag> drags = zubo::testing::SceneDrags(ZUBO_NUMPY_PYTHON, kTableScene, "table_cases");
    ASSERT_EQ(drags.size(), 2u);
    const zubo::testing::ScratchFolder scratch("zubo-ccext-table-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder =
        zubo::testing::CopySampleWithScripts(scratch, kTableScene, {"ui.py", "table_cases.py"});
    ASSERT_FALSE(folder.empty());
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: ccext-table ready")) << ReadTextFile(log);

    for (const SceneDrag& drag : drags) {
        const std::string rest = "sample: ccext-table " + drag.name + " still at";
        const size_t before = CountLines(ReadTextFile(log), rest);
        zubo::testing::DragInWindow(window, drag.x, drag.y, drag.dx, drag.dy, drag.steps);
        ASSERT_TRUE(WaitForMoreLines(log, rest, before)) << ReadTextFile(log);
        if (drag.name == "table") {
            // The row under the table's middle, where the drag started.
            zubo::testing::PointerAt(window, "click", drag.x, drag.y);
            ASSERT_TRUE(WaitForLine(log, "sample: ccext-table table touched ")) << ReadTextFile(log);
        }
    }

    const std::string shot = (scratch.Path() / "window.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    int status = -1;
    const std::string checked =
        ProgramOutput({ZUBO_NUMPY_PYTHON, (kTableScene / "check_window.py").string(), shot, log}, &status);
    EXPECT_EQ(status, 0) << checked << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"sample: ccext-table ready, rows 0 1 2 ", "sample: ccext-table table scrolled",
                         "sample: ccext-table table recycled 0", " reused", "sample: ccext-table table still at",
                         "sample: ccext-table table highlight", "sample: ccext-table table unhighlight",
                         "sample: ccext-table table touched", "sample: ccext-table scroll still at"});
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
