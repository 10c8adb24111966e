// The UI in the running client: the sample's scripts build their UI scenes through cc and walk the
// director's scene stack (a scene run, a second pushed and popped, a third replacing the first),
// each scene saying when it enters and exits; the director's window size is the window's own, a
// node never added is gone a frame later; a click on the window reaches the scripts' touch listener
// at the UI point numpy computes for its pixel (within a pixel), and F1 their keyboard listener as the toolkit's key
// code 47; the third scene shows an ImageMagick picture as a sprite with a custom program of the
// sample's shaders; and the window's close ends the program with code 0. The toolkit's services:
// the file utilities read a resource of the game as Python does (after the script made them again
// too), the console answers a client on a socket the script listens on, a log function hears the
// toolkit's warning that the log file shows, and with the view's design size at half the window
// stretched to fit, convertToGL of a window pixel is numpy's flip and scale and an ImageMagick
// picture shows at twice its size where numpy's composition puts it. A skeleton animation's start
// listener hears its track entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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
using zubo::testing::WindowInnerSize;

// A copy of the sample in a scratch folder, with pictures of the test's under res/ui, and the client
// run on it until its window shows.
class UiProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        ASSERT_FALSE(scratch.Path().empty());
        ASSERT_TRUE(elsewhere.Holds());
        folder = zubo::testing::CopySample(scratch);
        // The UI module's own scenes, without the game over them.
        ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
        std::filesystem::create_directories(folder / "res" / "ui");
        log = (folder / "log" / "log.txt").string();
    }

    // ImageMagick's convert with these arguments, the last the picture it writes.
    static void Convert(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"convert"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        int made = -1;
        ProgramOutput(command, &made);
        ASSERT_EQ(made, 0);
    }

    void Start() {
        guard.program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
        ASSERT_GT(guard.program, 0);
        window = zubo::testing::FindWindowOfProcess(guard.program, "Zubo Sample");
        ASSERT_NE(window, 0u) << ReadTextFile(log);
    }

    // The UI point of the window's pixel (300, 200) under the design size, as numpy computes it.
    static void UiPointOfPixel(const std::string& designWidth, const std::string& designHeight, float* x, float* y) {
        int status = -1;
        const std::string point = ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "ui_touch_point.py", "960",
                                                 "600", designWidth, designHeight, "300", "200"},
                                                &status);
        ASSERT_EQ(status, 0) << point;
        ASSERT_EQ(std::sscanf(point.c_str(), "%f %f", x, y), 2) << point;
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

    // The window's close ends the program with code 0 and nothing went wrong on the way.
    void Close() {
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
    ASSERT_NO_FATAL_FAILURE(
        Convert({"-size", "6x4", "xc:#20c040", "PNG32:" + (folder / "res" / "ui" / "picture.png").string()}));
    // The skeleton kit's fixture maker writes a skeleton with its atlas and page.
    const std::filesystem::path skeleton = folder / "res" / "ui" / "skeleton";
    std::filesystem::create_directories(skeleton);
    int made = -1;
    ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_SKELETON_FIXTURE_MAKER, (skeleton / "expectations.inc").string()}, &made);
    ASSERT_EQ(made, 0);
    ASSERT_NO_FATAL_FAILURE(Start());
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
    // Frame 8: the skeleton animation's start listener hears its track entry.
    EXPECT_TRUE(WaitForLine(log,
                            "sample: ui skeleton animation starts: [('animation', 'wave'), ('loop', 1), "
                            "('trackIndex', 0)]"))
        << ReadTextFile(log);
    EXPECT_NE(text.find("sample: ui window " + WindowInnerSize(window)), std::string::npos)
        << WindowInnerSize(window) << "\n"
        << text;

    // The window's pixel (300, 200), y down: the UI's point with y up and the window's own scale, as
    // no design size is set.
    float expectedX = 0;
    float expectedY = 0;
    ASSERT_NO_FATAL_FAILURE(UiPointOfPixel("960", "600", &expectedX, &expectedY));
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
    Close();
}

// Grabs the window until two grabs in a row are the same: the frame no longer changes.
std::string SteadyWindowPixels(unsigned long window, const zubo::testing::ScratchFolder& scratch) {
    std::string last = zubo::testing::GrabWindowPixels(window, scratch);
    std::string now;
    zubo::testing::WaitFor(
        [&] {
            now = zubo::testing::GrabWindowPixels(window, scratch);
            const bool same = now == last;
            last = now;
            return same;
        },
        [] {});
    return now;
}

TEST_F(UiProgramTest, TheSampleUsesTheToolkitsServices) {
    // Two colours side by side, so the sprite's way round and its filtering show.
    const std::string picture = (folder / "res" / "ui" / "design.png").string();
    const std::string texels = (scratch.Path() / "design.rgba").string();
    ASSERT_NO_FATAL_FAILURE(
        Convert({"-size", "4x6", "xc:#e03080", "-size", "4x6", "xc:#2050d0", "+append", "PNG32:" + picture}));
    ASSERT_NO_FATAL_FAILURE(Convert({picture, "-depth", "8", "rgba:" + texels}));
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(WaitForLine(log, "sample: ui design 480x300")) << ReadTextFile(log);

    const std::string text = ReadTextFile(log);
    // The writable folder of the engine's file utilities is the user's own, named after the program.
    const std::string writable = (scratch.Path() / "zubo").string() + "/";
    const std::string warning =
        "Fail to remove directory, path must termniate with '/': " + writable + "no-such-folder";
    ExpectInOrder(text,
                  {"sample: ui file utilities read common/pipeline/pipeline.xml as Python does: True",
                   "sample: ui file utilities find no ui/missing.png: True", "sample: ui writable path " + writable,
                   "sample: ui after destroyInstance the old wrapper reads common/pipeline/pipeline.xml as "
                   "Python does: True",
                   "[MIRELUI] " + warning, "sample: ui log function heard 40: " + warning,
                   "sample: ui console listening True answered '> Current projection: 3d\\n",
                   "sample: ui design 480x300, the window pixel (300, 200) at ("});

    float expectedX = 0;
    float expectedY = 0;
    ASSERT_NO_FATAL_FAILURE(UiPointOfPixel("480", "300", &expectedX, &expectedY));
    int status = -1;
    float x = 0;
    float y = 0;
    const size_t at = text.find("the window pixel (300, 200) at (");
    ASSERT_EQ(std::sscanf(text.c_str() + at + 32, "%f, %f", &x, &y), 2) << text;
    // Through the float inverse of the toolkit's 3D projection: within half a pixel.
    EXPECT_NEAR(x, expectedX, 0.5f);
    EXPECT_NEAR(y, expectedY, 0.5f);

    const std::string before = SteadyWindowPixels(window, scratch);
    const std::string beforeFile = (scratch.Path() / "before.rgb").string();
    std::ofstream(beforeFile, std::ios::binary) << before;
    ProgramOutput({"xdotool", "key", "--window", std::to_string(window), "F2"});
    ASSERT_TRUE(WaitForLine(log, "sample: ui design sprite 8x6 at (120, 90)")) << ReadTextFile(log);
    std::string after;
    ASSERT_TRUE(zubo::testing::WaitFor(
        [&] {
            after = SteadyWindowPixels(window, scratch);
            return after != before;
        },
        [] {}));
    const std::string afterFile = (scratch.Path() / "after.rgb").string();
    std::ofstream(afterFile, std::ios::binary) << after;
    const std::string composed =
        ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "compose_design_sprite.py", beforeFile, afterFile,
                       texels, "960", "600", "8", "6", "2", "2", "120", "90", "4"},
                      &status);
    ASSERT_EQ(status, 0) << composed;
    int worst = -1;
    float shiftX = 0;
    float shiftY = 0;
    int box[4] = {};
    int changed[4] = {};
    ASSERT_EQ(
        std::sscanf(composed.c_str(), "worst %d shift %f %f box %d %d %d %d changed %d %d %d %d", &worst, &shiftX,
                    &shiftY, &box[0], &box[1], &box[2], &box[3], &changed[0], &changed[1], &changed[2], &changed[3]),
        11)
        << composed;
    // 16 x 12 pixels centred on (240, 420): twice the picture, and nothing else changed.
    EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{232, 414, 248, 426})) << composed;
    EXPECT_EQ(std::vector<int>(changed, changed + 4), std::vector<int>(box, box + 4)) << composed;
    EXPECT_LE(worst, 2) << composed;
    Close();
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
    ASSERT_NO_FATAL_FAILURE(Start());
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
    Close();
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
    ASSERT_NO_FATAL_FAILURE(Start());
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
    Close();
}

}  // namespace
