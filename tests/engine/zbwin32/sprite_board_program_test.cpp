// Sprites in the running client: a copy of the sample runs tests/fixtures/pymirel/sprite_board_scene.py
// as its UI script. The window shows what numpy composes from ImageMagick's decode of the sheet (its
// cells as sprite frames, flips in x, y and both, a tint, a batch of twenty, a picture with the alpha
// of the ".alpha" file beside it, which the game folder's settings load, a texture made again from
// a text, against python3-freetype's letters) and the two engine
// textures, one of them drawn into through a render texture; the batch holds its sprites; a page
// turn played to its end calls its callable once; and a fade to a scene of one colour, on the UI clock
// the game folder steps by a fixed 1/60 s, shows at a quarter, a half and three quarters of its time
// the opacity of those times over the scene it should, a slide from there to another colour its
// scenes where the eased times put them, and the two colours either side of their edge, and a flip
// about the vertical axis of orientation 7 the scene turned the negative way as numpy projects it. The
// engine texture the render texture draws into, read back through the render module, is what the
// window shows of it. Waves3D and PageTurn3D placed at three times over a node grid show numpy's
// rasterization of their meshes, and so does Shaky3D at three seeds of the toolkit's generator.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

// The script holds each picture still until the test says it has grabbed it: "grabbed-N" in the game
// folder answers the N-th.
void TellGrabbed(const std::filesystem::path& folder, int number) {
    std::ofstream(folder / ("grabbed-" + std::to_string(number)));
}

using zubo::testing::ExpectInOrder;
using zubo::testing::ProgramGuard;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

constexpr int kSampleWindowPixels = zubo::testing::kSampleWindowWidth * zubo::testing::kSampleWindowHeight;

// The rest of the line after the text, or empty.
std::string AfterText(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = at + text.size();
    return log.substr(start, log.find('\n', start) - start);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(SpriteBoardProgramTest, TheClientShowsSpritesAsNumpyComposesThem) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-sprite-board-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const std::filesystem::path folder = zubo::testing::CopySample(scratch);
    ASSERT_TRUE(zubo::testing::LeaveOutTheGame(folder));
    std::filesystem::copy_file(ZUBO_PYMIREL_FIXTURES "sprite_board_scene.py", folder / "script" / "ui.py",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder / "res" / "ui");
    // Four cells, none symmetric, so that each flip shows.
    const std::string sheet = (folder / "res" / "ui" / "sheet.png").string();
    int made = -1;
    ProgramOutput({"convert",       "-size",   "64x16", "xc:#f0f0f0",
                   "-fill",         "#ff2000", "-draw", "rectangle 0,0 9,5",
                   "-fill",         "#00c040", "-draw", "rectangle 16,8 27,15",
                   "-fill",         "#2040ff", "-draw", "rectangle 36,0 47,11",
                   "-fill",         "#c0c000", "-draw", "rectangle 48,12 53,15",
                   "-fill",         "#8000c0", "-draw", "rectangle 58,2 63,4",
                   "PNG32:" + sheet},
                  &made);
    ASSERT_EQ(made, 0);
    // A picture of two colours and, beside it, its alpha in the red channel: dark to light, left to right.
    const std::string veil = (folder / "res" / "ui" / "veil.png").string();
    const std::string veilAlpha = (folder / "res" / "ui" / "veil.alpha.png").string();
    ProgramOutput({"convert", "-size", "16x16", "xc:#ff8000", "-fill", "#0080ff", "-draw", "rectangle 0,8 15,15",
                   "PNG32:" + veil},
                  &made);
    ASSERT_EQ(made, 0);
    ProgramOutput({"convert", "-size", "16x16", "gradient:#000000-#ffffff", "-rotate", "-90", "PNG24:" + veilAlpha},
                  &made);
    ASSERT_EQ(made, 0);
    const std::filesystem::path config = folder / "zubo.xml";
    std::string settings = ReadTextFile(config.string());
    const size_t end = settings.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    settings.insert(end, "\t<mirelui LoadSeparateAlphaFile='True' FixedFrameStep='0.016666668'/>\n");
    std::ofstream(config) << settings;
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, "sample: board shown")) << ReadTextFile(log);
    int grabs = 0;
    const std::string shot = (scratch.Path() / "shot.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    TellGrabbed(folder, ++grabs);

    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"sample: board veil alpha Texture2D of veil.alpha.png",
                         "sample: board batch of 20 children, all batched True",
                         "sample: board lettered True, RuntimeError: cannot resolve overload function in "
                         "pymirel_mirel2d_Texture2D_initWithString",
                         "sample: board flip TransitionFlipX", "sample: board page turned", "sample: board shown"});
    EXPECT_EQ(Occurrences(text, "sample: board page turned"), 1u) << text;
    // The pictures without an alpha file beside them are no missing files.
    EXPECT_EQ(text.find("No file found"), std::string::npos) << text;

    int status = -1;
    const std::string checked = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py", shot, sheet, veil, veilAlpha},
        &status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_EQ(checked, "board 0\nsprites seen\n");
    // The engine texture the render texture drew into, read back through the render module's pixel reads:
    // each texel as the window shows the sprite of it; read before the drawing it held none of that.
    const std::string before = AfterText(text, "sample: board target texel before ");
    EXPECT_FALSE(before.empty()) << text;
    EXPECT_NE(before, "ff00ff") << text;
    std::vector<std::string> texelCheck = {ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py",
                                           "texels", shot};
    std::istringstream texels(AfterText(text, "sample: board target texels "));
    for (std::string texel; texels >> texel;)
        texelCheck.push_back(texel);
    ASSERT_EQ(texelCheck.size(), 4u + 16 * 8) << text;
    const std::string texelsChecked = ProgramOutput(texelCheck, &status);
    EXPECT_EQ(status, 0) << texelsChecked;
    EXPECT_EQ(texelsChecked, "texels 0 of 128\n");

    // The fade, stopped at a quarter, a half and three quarters of its four seconds: the opacity of
    // its black layer is the time's, and the window the scene shown under that layer.
    struct Stop {
        const char* at;
        int opacity;
    };
    for (const Stop& stop : {Stop{"0.25", 128}, Stop{"0.50", 255}, Stop{"0.75", 128}}) {
        const std::string head = std::string("sample: board fade at ") + stop.at + " after ";
        ASSERT_TRUE(WaitForLine(log, head)) << ReadTextFile(log);
        // The paused frame reaches the window.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::string fading = (scratch.Path() / (std::string("fade") + stop.at + ".png")).string();
        ProgramOutput({"import", "-window", std::to_string(window), fading});
        TellGrabbed(folder, ++grabs);
        const std::string line = AfterText(ReadTextFile(log), head);
        int steps = -1;
        int opacity = -1;
        char shown[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d steps opacity %d, the %15s scene shown", &steps, &opacity, shown), 3)
            << line;
        EXPECT_NEAR(opacity, stop.opacity, 3) << line;
        const std::string fadeChecked =
            ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py", "fade", shot,
                           fading, std::to_string(opacity), shown},
                          &status);
        EXPECT_EQ(status, 0) << fadeChecked;
        EXPECT_EQ(fadeChecked, "fade 0\n") << line;
    }
    // The slide from there to a scene of another colour, eased out at the rate 2: both scenes move
    // right by the window's width less half a pixel times the square root of the time's share.
    for (const double share : {0.25, 0.5, 0.75}) {
        char at[8] = {};
        std::snprintf(at, sizeof(at), "%.2f", share);
        const std::string head = std::string("sample: board slide at ") + at + " after ";
        ASSERT_TRUE(WaitForLine(log, head)) << ReadTextFile(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::string sliding = (scratch.Path() / (std::string("slide") + at + ".png")).string();
        ProgramOutput({"import", "-window", std::to_string(window), sliding});
        TellGrabbed(folder, ++grabs);
        const std::string line = AfterText(ReadTextFile(log), head);
        int steps = -1;
        double out = -1;
        double in = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d steps the out scene at %lf, the in scene at %lf", &steps, &out, &in), 3)
            << line;
        EXPECT_NEAR(out, 959.5 * std::sqrt(share), 0.5) << line;
        EXPECT_NEAR(in, out - 959.5, 0.02) << line;
        const std::string slideChecked =
            ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py", "slide", sliding,
                           std::to_string(out)},
                          &status);
        EXPECT_EQ(status, 0) << slideChecked;
        EXPECT_EQ(slideChecked, "slide 0\n") << line;
    }

    // The flip of orientation 7 from there to a fourth colour: numpy's projection of the scene turned about
    // the vertical axis through its centre, the out scene the negative way for the first half of the time,
    // the in scene for the second; at half time both stand edge on.
    for (const double share : {0.25, 0.5, 0.75}) {
        char at[8] = {};
        std::snprintf(at, sizeof(at), "%.2f", share);
        const std::string head = std::string("sample: board flip at ") + at + " after ";
        ASSERT_TRUE(WaitForLine(log, head)) << ReadTextFile(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::string flipping = (scratch.Path() / (std::string("flip") + at + ".png")).string();
        ProgramOutput({"import", "-window", std::to_string(window), flipping});
        TellGrabbed(folder, ++grabs);
        const std::string line = AfterText(ReadTextFile(log), head);
        const std::string flipChecked = ProgramOutput(
            {ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py", "flip", flipping, at}, &status);
        EXPECT_EQ(status, 0) << flipChecked;
        EXPECT_EQ(flipChecked, "flip 0\n") << line;
    }

    // Then grid effects the script places at a quarter, a half and three quarters of their time over a node
    // grid of a full-window layer and two rectangles: the window is numpy's rasterization of each effect's
    // mesh through the director's perspective wherever that gives one colour within a pixel. Shaky3D's
    // picture is not of its time but of the generator's draws, which the script seeds at each stop.
    for (const char* effect : {"Waves3D", "PageTurn3D", "Shaky3D"}) {
        for (const char* at : {"0.25", "0.50", "0.75"}) {
            const std::string head = std::string("sample: board grid ") + effect + " at " + at;
            ASSERT_TRUE(WaitForLine(log, head)) << ReadTextFile(log);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const std::string gridShot = (scratch.Path() / (std::string(effect) + at + ".png")).string();
            ProgramOutput({"import", "-window", std::to_string(window), gridShot});
            TellGrabbed(folder, ++grabs);
            const std::string gridChecked = ProgramOutput(
                {ZUBO_NUMPY_PYTHON, ZUBO_PYMIREL_FIXTURES "check_sprite_board_window.py", "grid", gridShot, effect, at},
                &status);
            EXPECT_EQ(status, 0) << gridChecked;
            int apart = -1;
            int known = -1;
            ASSERT_EQ(std::sscanf(gridChecked.c_str(), "grid %d of %d", &apart, &known), 2) << gridChecked;
            EXPECT_EQ(apart, 0) << head;
            // The turned page leaves most of the window to the sky at three quarters of its time.
            EXPECT_GT(known, kSampleWindowPixels / 12) << head;
        }
    }

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string closed = ReadTextFile(log);
    EXPECT_EQ(closed.find("SCRIPT ERROR"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("Traceback"), std::string::npos) << closed;
}

}  // namespace
