// The UI in the running client: the sample's scripts build their UI scenes through cc and walk the
// director's scene stack (a scene run, a second pushed and popped, a third replacing the first),
// each scene saying when it enters and exits; the director's window size is the window's own, a
// node never added is gone a frame later; a click on the window reaches the scripts' touch listener
// at the UI point numpy computes for its pixel (within a pixel), and F1 their keyboard listener as the toolkit's key
// code 47; the third scene shows an ImageMagick picture as a sprite with a custom program of the
// sample's shaders; and the window's close ends the program with code 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ExpectInOrder;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

// The window's inner size as xwininfo reports it: "WIDTHxHEIGHT".
std::string WindowSize(unsigned long window) {
    std::istringstream info(ProgramOutput({"xwininfo", "-id", std::to_string(window)}));
    std::string line;
    std::string width;
    std::string height;
    while (std::getline(info, line)) {
        if (line.find("Width:") != std::string::npos) {
            width = line.substr(line.find(':') + 2);
        } else if (line.find("Height:") != std::string::npos) {
            height = line.substr(line.find(':') + 2);
        }
    }
    return width + "x" + height;
}

TEST(UiProgramTest, TheSampleRunsItsUiScenesThroughCc) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    std::filesystem::create_directories(folder / "res" / "ui");
    int made = -1;
    ProgramOutput(
        {"convert", "-size", "6x4", "xc:#20c040", "PNG32:" + (folder / "res" / "ui" / "picture.png").string()}, &made);
    ASSERT_EQ(made, 0);
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    EXPECT_TRUE(WaitForLine(log, "sample: ui frame 7 runs third")) << ReadTextFile(log);

    const std::string text = ReadTextFile(log);
    // Each switch happens in the director's frame after the call: the scene left exits before the
    // one shown enters.
    ExpectInOrder(text, {"sample: ui cc is mirelui.cc: True",
                         "sample: ui cc.KNODEONCLEANUP 4",
                         "sample: ui cc.Node() raised RuntimeError: Use Node::create() instead",
                         "sample: ui first enters",
                         "sample: ui frame 2 runs first",
                         "sample: ui first exits",
                         "sample: ui second enters",
                         "sample: ui frame 3 runs second",
                         "sample: ui second exits",
                         "sample: ui first enters",
                         "sample: ui frame 4 runs first",
                         "sample: ui picture 6x4 flipped True, blend (2, 6), custom program GLProgram with "
                         "its companion GLProgram",
                         "sample: ui an engine texture from 1: a render.texture is required!",
                         "sample: ui engine texture 8x4",
                         "sample: ui merged frames: the same manager True, a frame None, attributes refused",
                         "sample: ui first exits",
                         "sample: ui third enters",
                         "sample: ui frame 5 runs third",
                         "sample: ui frame 6 runs third",
                         "sample: ui the loose node: self == NULL in pymirel_mirel2d_Node_setRotation",
                         "sample: ui frame 7 runs third"});
    EXPECT_NE(text.find("sample: ui window " + WindowSize(window)), std::string::npos) << WindowSize(window) << "\n"
                                                                                       << text;

    // The window's pixel (300, 200), y down: the UI's point with y up and the window's own scale, as
    // no design size is set.
    int status = -1;
    const std::string point = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "ui_touch_point.py", "960", "600", "960", "600", "300", "200"},
        &status);
    ASSERT_EQ(status, 0) << point;
    float expectedX = 0;
    float expectedY = 0;
    ASSERT_EQ(std::sscanf(point.c_str(), "%f %f", &expectedX, &expectedY), 2) << point;
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), "300", "200", "click", "1"});
    ASSERT_TRUE(WaitForLine(log, "sample: ui touch 0 at (")) << ReadTextFile(log);
    const std::string touched = ReadTextFile(log);
    float x = 0;
    float y = 0;
    ASSERT_EQ(std::sscanf(touched.c_str() + touched.find("sample: ui touch 0 at (") + 23, "%f, %f", &x, &y), 2);
    // The toolkit finds the point through the float inverse of its 3D projection: within a pixel.
    EXPECT_NEAR(x, expectedX, 0.5f) << touched;
    EXPECT_NEAR(y, expectedY, 0.5f) << touched;
    EXPECT_TRUE(WaitForLine(log, "sample: ui touch 0 ended")) << ReadTextFile(log);
    ProgramOutput({"xdotool", "key", "--window", std::to_string(window), "F1"});
    EXPECT_TRUE(WaitForLine(log, "sample: ui key 47 pressed")) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string closed = ReadTextFile(log);
    EXPECT_EQ(closed.find("[ERROR]"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("SCRIPT ERROR"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("Traceback"), std::string::npos) << closed;
}

}  // namespace
