// World scenes drawn as layers of the UI in the running client: a game script
// (tests/engine/zbwin32/fixtures/render_steps/ui.py, over the UI script of a copy of the sample without
// its game) attaches a red scene over the whole frame and a green one in the bottom-right quarter,
// around a blue colour layer of the UI. The window, as ImageMagick's import grabs it, equals numpy's
// composition (fixtures/render_steps/pixels.py): full-frame layer, UI, framed layer. Made taller with
// xdotool, the window's next frames fill the new size: the layers' viewports, the UI's design centred in
// it and the world's background picture over the whole frame, where the frame used to keep the old size.
// Detaching the last framed layer leaves the full-frame one, a rectangle reaching outside the frame is
// drawn clipped to it, and the world's own scene attached as a layer shows in its quarter and in the
// frame behind it, each like ImageMagick's resize of the picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::filesystem::path kStepsFixtures = std::filesystem::path(ZUBO_ZBWIN32_FIXTURES) / "render_steps";
const std::string kStepsLogged = "sample: steps ";
constexpr int kStepsTallerHeight = 800;

// A scene of nothing but its background colour, alpha first.
void WriteStepsColourScene(const std::filesystem::path& file, const char* argb) {
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root><Scene><Global><BackgroudColor Color=\""
                        << argb << "\"/></Global></Scene></Root>\n";
}

TEST(RenderStepsProgramTest, LayersDrawInTheirOrderAndRectanglesAndFollowAResize) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-render-steps-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = zubo::testing::CopySampleWithScripts(scratch, kStepsFixtures, {"ui.py"});
    ASSERT_FALSE(folder.empty());
    WriteStepsColourScene(folder / "res" / "scene" / "red.scn", "255,200,0,0");
    WriteStepsColourScene(folder / "res" / "scene" / "green.scn", "255,0,200,0");
    // ImageMagick's pictures of the world's background at the frame's and at the quarter's size.
    const std::filesystem::path background = folder / "res" / "scene" / "sample_background.dds";
    const std::string whole = (scratch.Path() / "whole.rgb").string();
    const std::string quarter = (scratch.Path() / "quarter.rgb").string();
    const std::string taller =
        std::to_string(zubo::testing::kSampleWindowWidth) + "x" + std::to_string(kStepsTallerHeight);
    const std::string half =
        std::to_string(zubo::testing::kSampleWindowWidth / 2) + "x" + std::to_string(kStepsTallerHeight / 2);
    ProgramOutput({"convert", background.string(), "-resize", taller + "!", "-depth", "8", "rgb:" + whole});
    ProgramOutput({"convert", background.string(), "-resize", half + "!", "-depth", "8", "rgb:" + quarter});

    zubo::testing::ProgramRun run{scratch.Path(), folder, {}};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::StartProgram(run);
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);

    // Each stage as numpy composes it; the grab is taken again while the frames catch up with the stage.
    const auto check = [&](int stage, int height) {
        ASSERT_TRUE(WaitForLine(log, kStepsLogged + "stage " + std::to_string(stage) + " drawn")) << ReadTextFile(log);
        zubo::testing::CommandResult result;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::string shot =
                zubo::testing::GrabWindowPixelsFile(window, scratch.Path(), "stage" + std::to_string(stage));
            result = zubo::testing::RunShell(std::string(ZUBO_NUMPY_PYTHON " ") +
                                             (kStepsFixtures / "pixels.py").string() + " " + std::to_string(stage) +
                                             " " + shot + " " + std::to_string(zubo::testing::kSampleWindowWidth) +
                                             " " + std::to_string(height) + " " + whole + " " + quarter);
            if (result.status == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(result.status, 0) << "stage " << stage << ": " << result.output;
    };
    const auto next = [&](int stage) { std::ofstream(folder / ("stage" + std::to_string(stage))) << "\n"; };
    check(1, zubo::testing::kSampleWindowHeight);
    ProgramOutput({"xdotool", "windowsize", std::to_string(window), std::to_string(zubo::testing::kSampleWindowWidth),
                   std::to_string(kStepsTallerHeight)});
    ASSERT_TRUE(WaitForLine(log, "sample: window " + taller)) << ReadTextFile(log);
    EXPECT_EQ(zubo::testing::WindowInnerSize(window), taller);
    next(2);
    check(2, kStepsTallerHeight);
    next(3);
    check(3, kStepsTallerHeight);
    next(4);
    check(4, kStepsTallerHeight);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    zubo::testing::ExpectInOrder(
        text, {kStepsLogged + "full 0 framed 0", kStepsLogged + "stage 1 drawn", "OnWindowResize - 960, 800",
               kStepsLogged + "stage 2 drawn", kStepsLogged + "clipped 0", kStepsLogged + "stage 3 drawn",
               kStepsLogged + "world 0", kStepsLogged + "stage 4 drawn"});
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    EXPECT_TRUE(zubo::testing::SanitizerReports(run).empty());
}

}  // namespace
