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

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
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

// A test that stops early takes its program with it: a window left behind would take the input of
// the tests after it, and the program's output would hold the test's run open.
struct ProgramGuard {
    ~ProgramGuard() {
        if (program > 0 && waitpid(program, nullptr, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
    pid_t program;
};

// The client on a copy of the sample, in a scratch folder of its own.
class UiProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(elsewhere.Holds());
        folder = zubo::testing::CopySample(scratch);
        log = (folder / "log" / "log.txt").string();
    }

    void Launch() {
        guard.program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
        ASSERT_GT(guard.program, 0);
        window = zubo::testing::FindWindowOfProcess(guard.program, "Zubo Sample");
        ASSERT_NE(window, 0u) << ReadTextFile(log);
    }

    // What the check the command makes of a shot of the window prints, once the frames that draw
    // the scene have come: nothing when the window shows what numpy composes.
    std::string Differences(const std::function<std::vector<std::string>(const std::string& shot)>& check) {
        const std::string shot = (scratch.Path() / "shot.png").string();
        std::string differences;
        zubo::testing::WaitFor(
            [&] {
                ProgramOutput({"import", "-window", std::to_string(window), shot});
                differences = ProgramOutput(check(shot));
                return differences.empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        return differences;
    }

    // The window's close ends the program with code 0, its log free of errors.
    void ExpectCleanClose() {
        zubo::testing::SendCloseRequest(window);
        const int status = zubo::testing::WaitForProgram(guard.program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string closed = ReadTextFile(log);
        EXPECT_EQ(closed.find("[ERROR]"), std::string::npos) << closed;
        EXPECT_EQ(closed.find("SCRIPT ERROR"), std::string::npos) << closed;
        EXPECT_EQ(closed.find("Traceback"), std::string::npos) << closed;
    }

    const zubo::testing::ScratchFolder scratch{"zubo-ui-program-test"};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    std::filesystem::path folder;
    std::string log;
    ProgramGuard guard{0};
    unsigned long window = 0;
};

TEST_F(UiProgramTest, TheSampleRunsItsUiScenesThroughCc) {
    std::filesystem::create_directories(folder / "res" / "ui");
    int made = -1;
    ProgramOutput(
        {"convert", "-size", "6x4", "xc:#20c040", "PNG32:" + (folder / "res" / "ui" / "picture.png").string()}, &made);
    ASSERT_EQ(made, 0);
    ASSERT_NO_FATAL_FAILURE(Launch());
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
    ExpectCleanClose();
}

// The sample's text scene, with its fonts made by tests/fixtures/pymirel/label_scene.py: on the
// board the window shows what numpy composes of python3-freetype's glyphs and of its cuts of the
// font pictures, and a click on the system-font label shows its new text.
TEST_F(UiProgramTest, TheSampleWritesItsLabelsAsNumpyComposesThem) {
    const std::string scene = ZUBO_PYMIREL_FIXTURES "label_scene.py";
    int status = -1;
    const std::string made =
        ProgramOutput({ZUBO_NUMPY_PYTHON, scene, "fonts", (folder / "res" / "ui" / "labels").string()}, &status);
    ASSERT_EQ(status, 0) << made;
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(WaitForLine(log, "sample: ui frame 7 runs third")) << ReadTextFile(log);
    ExpectInOrder(
        ReadTextFile(log),
        {"sample: ui labels: Label, Label, Label, LabelNew, LabelRich",
         "sample: ui labels: letter 3 of the char map is a Sprite",
         "sample: ui labels: <LabelRich | FontName = ui/labels/rich.ttf, FontSize = 20.0, Label = "
         "'#cFF8000Rich'>",
         "Currently only supported on iOS and Android!", "sample: ui labels: a shadow on a sprite label gives None"});

    auto shows = [&](const std::string& text) {
        return Differences([&](const std::string& shot) {
            return std::vector<std::string>{
                ZUBO_NUMPY_PYTHON, scene, "check", shot, (folder / "res" / "ui" / "labels").string(), text};
        });
    };
    EXPECT_EQ(shows("Zubo"), "");
    // The label's middle, in the window's pixels (y down).
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), "60", "105", "click", "1"});
    ASSERT_TRUE(WaitForLine(log, "sample: ui labels: the system-font label now says Touched")) << ReadTextFile(log);
    EXPECT_EQ(shows("Touched"), "");
    ExpectCleanClose();
}

// The sample's action scene: a sprite ends its sequence of a move, a fade, an eased scale and a
// call at the end values numpy composes, and a click fades to the second scene, which the director
// then runs and the window shows.
TEST_F(UiProgramTest, TheSampleRunsItsActionsAndFadesToItsSecondScene) {
    std::filesystem::create_directories(folder / "res" / "ui" / "actions");
    int made = -1;
    ProgramOutput(
        {"convert", "-size", "2x2", "xc:white", "PNG32:" + (folder / "res" / "ui" / "actions" / "marker.png").string()},
        &made);
    ASSERT_EQ(made, 0);
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(WaitForLine(log, "sample: ui actions: the sequence ended at (600.0, 380.0), opacity 128, scale 4.00"))
        << ReadTextFile(log);
    auto shows = [&](const std::string& state) {
        return Differences([&](const std::string& shot) {
            return std::vector<std::string>{ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "action_scene.py", shot, state};
        });
    };
    EXPECT_EQ(shows("moved"), "");
    // A window pixel on the board (y down).
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), "800", "200", "click", "1"});
    ASSERT_TRUE(WaitForLine(log, "sample: ui actions: the running scene is after the fade")) << ReadTextFile(log);
    EXPECT_EQ(shows("faded"), "");
    ExpectInOrder(ReadTextFile(log),
                  {"sample: ui actions: a Sequence of 0.9 s runs", "sample: ui actions: the sequence ended at",
                   "sample: ui actions: a fade to the second scene starts",
                   "sample: ui actions: the running scene is after the fade"});
    ExpectCleanClose();
}

}  // namespace
