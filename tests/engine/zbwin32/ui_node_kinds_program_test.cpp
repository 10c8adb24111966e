// The node kinds that need the device, in the running client: a copy of the sample runs
// tests/fixtures/pymirel/ui_node_kinds_scene.py as its UI script. The window shows what
// compose_ui_scene.py composes (a gradient layer, a filled polygon whose pixel centres Shapely's
// containment gives, a clipping node's stencil, a bar progress timer at 40 %, a render texture and
// an engine texture drawn into through another, an atlas label); the render texture's saves each report their own
// file, which ImageMagick identifies and finds equal to the window's region; the drawing and
// render-texture rows answer as their tables say; and the window's close ends the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::ProgramGuard;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

// The path a line "sample: nodes saved KIND PATH by RenderTexture" reports.
std::string SavedPath(const std::string& log, const std::string& kind) {
    const std::string head = "sample: nodes saved " + kind + " ";
    const size_t at = log.find(head);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + head.size();
    return log.substr(start, log.find(" by ", start) - start);
}

std::string Identified(const std::string& path) { return ProgramOutput({"identify", "-format", "%m %wx%h", path}); }

TEST(UiNodeKindsProgramTest, TheClientDrawsAndSavesTheNodeKindsScene) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-node-kinds-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::copy_file(ZUBO_PYMIREL_FIXTURES "ui_node_kinds_scene.py", folder / "script" / "ui.py",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder / "res" / "ui");
    const std::string bar = (folder / "res" / "ui" / "bar.png").string();
    int made = -1;
    ProgramOutput({"convert", "-size", "100x20", "xc:#e020a0", "PNG32:" + bar}, &made);
    ASSERT_EQ(made, 0);
    const std::string cells = (folder / "res" / "ui" / "cells.png").string();
    ProgramOutput({"convert", "-size", "8x8", "xc:#ff0000", "xc:#00ff00", "xc:#0000ff", "xc:#ffffff", "+append",
                   "PNG32:" + cells},
                  &made);
    ASSERT_EQ(made, 0);
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: nodes shown")) << ReadTextFile(log);
    const std::string shot = (scratch.Path() / "shot.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});

    const std::string text = ReadTextFile(log);
    ExpectInOrder(
        text,
        {"sample: nodes drawing rows [None, 'RuntimeError: cannot convert argument 1 to "
         "std::vector<mirel2d::Vec2>', 'TypeError: a float is required', 'RuntimeError: cannot resolve overload "
         "function in pymirel_mirel2d_DrawNode_drawCircle', 'RuntimeError: cannot resolve overload function in "
         "pymirel_mirel2d_DrawNode_drawRect', 'RuntimeError: cannot resolve overload function in "
         "pymirel_mirel2d_DrawNode_drawSolidCircle', (2, 6), True]",
         "DrawNode: 100000002 vertices pass the ceiling of 2097152", "passes the device's largest side",
         "sample: nodes render texture past the largest side None",
         "sample: nodes render texture rows ['RuntimeError: cannot resolve overload function in "
         "pymirel_mirel2d_RenderTexture_create_static', 'RuntimeError: cannot resolve overload function in "
         "pymirel_mirel2d_RenderTexture_saveToFile', 'RuntimeError: cannot resolve overload function in "
         "pymirel_mirel2d_RenderTexture_saveToFile', 'RuntimeError: cannot convert argument 1 to bool', 'TypeError: "
         "a render.texture is required!', 'TypeError: function takes exactly 1 argument (0 given)']",
         "sample: nodes image Image with 1 references", "sample: nodes engine target RenderTexture 16x8",
         "sample: nodes queued [True, True, True]", "sample: nodes saved first ", "sample: nodes saved second ",
         "sample: nodes shown"});
    // The save without a callable reports nothing; each other save names its own file.
    EXPECT_EQ(text.find("saved third"), std::string::npos);
    const std::string first = SavedPath(text, "first");
    const std::string second = SavedPath(text, "second");
    EXPECT_EQ(std::filesystem::path(first).filename(), "nodes_rt.png") << text;
    EXPECT_EQ(std::filesystem::path(second).filename(), "nodes_rt2.png") << text;
    EXPECT_EQ(Identified(first), "PNG 64x64");
    EXPECT_EQ(Identified(second), "PNG 64x64");
    EXPECT_EQ(Identified((std::filesystem::path(first).parent_path() / "nodes_rt.jpg").string()), "JPEG 64x64");

    int status = -1;
    const std::string checked = ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_node_kinds_window.py",
                                               shot, bar, cells, first, scratch.Path().string()},
                                              &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, "scene 0\npolygon 0\nsaved 0\n");

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string closed = ReadTextFile(log);
    EXPECT_EQ(closed.find("SCRIPT ERROR"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("Traceback"), std::string::npos) << closed;
}

}  // namespace
