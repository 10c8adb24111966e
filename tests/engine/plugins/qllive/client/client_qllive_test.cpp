// The running client on a copy of the sample game whose script (client/qllive_check.py) plays a clip of the
// window's size through qllive.player and shows the texture of its data provider over the window: the
// window the renderer saved after the clip ended against ffmpeg's last picture of the clip (compare_bgra.py,
// numpy); and the same game run by a copy of the program without "qllive_bin" beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;

// The sample without its game, with the clip under res/video, the pipeline with the check's stage and
// the check's script started by init.start.
void PrepareSample(const std::filesystem::path& folder) {
    ASSERT_TRUE(AddCheckScript(folder, ZUBO_VIDEO_PIPELINE, ZUBO_QLLIVE_CHECK));
    std::filesystem::create_directories(folder / "res" / "video");
    std::filesystem::copy_file(std::string(ZUBO_QLLIVE_FIXTURES) + "/window.ts",
                               folder / "res" / "video" / "window.ts");
}

TEST(ClientQLLiveTest, TheSampleGameShowsAClipThroughTheLiveStreamPlayer) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-qllive");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = CopySample(scratch);
    PrepareSample(folder);
    const pid_t program = LaunchSample(folder, scratch);
    ASSERT_GT(program, 0);
    const ProgramGuard guard{program};
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(log, "qllive check: saving True")) << ReadTextFile(log);
    const std::filesystem::path shot = folder / "qllive_frame.png";
    const std::string shotPixels = (scratch.Path() / "shot.bgra").string();
    EXPECT_TRUE(ReadSavedWindow(shot, shotPixels, kWidth, kHeight));
    SendCloseRequest(window);
    EXPECT_EQ(WaitForProgram(program), 0);
    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"qllive check: playing", "qllive check: ready True", "qllive check: texture of 960x600",
                         "qllive check: completed at 1000 ms of 1000", "qllive check: saving True"});
    EXPECT_EQ(text.find("qllive check: error"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("Can't find ZAvizOZIdezir.dll"), std::string::npos) << text;

    // The saved window, as the recorded picture compare_bgra.py reads, against the clip's last picture.
    const std::string recorded = (scratch.Path() / "window.bgra").string();
    {
        std::ofstream out(recorded, std::ios::binary);
        const int32_t size[2] = {kWidth, kHeight};
        out.write(reinterpret_cast<const char*>(size), sizeof(size));
        out << ReadTextFile(shotPixels);
    }
    const std::string comparison =
        CommandOutput(std::string(ZUBO_COMPARE_BGRA) + " '" + (folder / "res" / "video" / "window.ts").string() +
                      "' '" + recorded + "' 24");
    ::testing::Test::RecordProperty("comparison", comparison);
    EXPECT_GE(std::atof(comparison.c_str()), 40.0) << "the window against ffmpeg's last picture: " << comparison;
}

// A copy of the program in a folder without "qllive_bin": the player logs that the library is missing,
// plays nothing, and the game runs on.
TEST(ClientQLLiveTest, WithoutThePlayerLibraryTheGameRunsOn) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-qllive-bare");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = CopySample(scratch);
    PrepareSample(folder);
    const std::filesystem::path programFolder = scratch.Path() / "program";
    std::filesystem::create_directories(programFolder);
    std::error_code linked;
    std::filesystem::create_hard_link(ZUBO_PROGRAM, programFolder / "zubo", linked);
    if (linked) {
        std::filesystem::copy_file(ZUBO_PROGRAM, programFolder / "zubo");
    }
    const pid_t program = LaunchSample(folder, scratch, {}, (programFolder / "zubo").string());
    ASSERT_GT(program, 0);
    const ProgramGuard guard{program};
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(log, "qllive check: frame 120")) << ReadTextFile(log);
    SendCloseRequest(window);
    EXPECT_EQ(WaitForProgram(program), 0);
    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"Can't find ZAvizOZIdezir.dll", "qllive check: playing", "qllive check: frame 120"});
    EXPECT_EQ(text.find("qllive check: ready"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
}  // namespace zubo::testing
