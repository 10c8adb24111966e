// The running client on a copy of the sample game whose script plays an AVI fixture with its sound
// track through the script module video (client/video_check.py): the window's picture of the frame
// it paused at, saved by the renderer, against ffmpeg's decode of that frame, and what SDL's disk
// driver recorded against the clip's 440 Hz track, measured with numpy (analyse_client_output.py).
// A second script seeks, pauses, resumes and loops a clip whose track is a chirp
// (client/video_sound_check.py): the picture times it logs against the track times of what the disk
// driver recorded (../analyse_track.py, numpy's cross-correlation with ffmpeg's decode).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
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

namespace zubo::testing {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;

// The sample without the game over the window, with the clip under res/video, the pipeline with the
// check's stage, and the check's script started by init.start.
void PrepareSample(const std::filesystem::path& folder) {
    ASSERT_TRUE(AddCheckScript(folder, std::string(ZUBO_CLIENT_CHECK) + "/pipeline.xml",
                               std::string(ZUBO_CLIENT_CHECK) + "/video_check.py"));
    std::filesystem::create_directories(folder / "res" / "video");
    std::filesystem::copy_file(std::string(ZUBO_VIDEO_FIXTURES) + "/clip_window.avi",
                               folder / "res" / "video" / "clip.avi");
}

TEST(ClientVideoTest, TheSampleGameShowsAndSoundsAClipThroughTheScriptModule) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-video");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = CopySample(scratch);
    PrepareSample(folder);
    const std::string output = (scratch.Path() / "played.raw").string();
    const pid_t program = LaunchSample(folder, scratch, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
    ASSERT_GT(program, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(log, "video check: saving True")) << ReadTextFile(log);
    const std::filesystem::path shot = folder / "video_frame.png";
    const std::string shotPixels = (scratch.Path() / "shot.bgr").string();
    // The renderer writes the picture on a worker: it is whole once ffmpeg reads all of it.
    EXPECT_TRUE(WaitFor(
        [&] {
            return std::filesystem::exists(shot) &&
                   RunShell("ffmpeg -nostdin -v error -y -i '" + shot.string() + "' -f rawvideo -pix_fmt bgr24 '" +
                            shotPixels + "'")
                           .status == 0 &&
                   std::filesystem::file_size(shotPixels) == static_cast<uintmax_t>(kWidth) * kHeight * 3;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }));
    SendCloseRequest(window);
    EXPECT_EQ(WaitForProgram(program), 0);
    const std::string text = ReadTextFile(log);
    EXPECT_NE(text.find("video check: info (960, 600, 25, 'res\\\\video\\\\clip.avi')"), std::string::npos) << text;
    EXPECT_EQ(text.find("[VIDEO] [ERROR]"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    int frame = -1;
    const size_t logged = text.find("video check: frame ");
    ASSERT_NE(logged, std::string::npos) << text;
    std::sscanf(text.c_str() + logged, "video check: frame %d", &frame);
    EXPECT_GE(frame, 25) << "paused after a second";
    EXPECT_LT(frame, 30);

    const std::string reference = (scratch.Path() / "reference.bgr").string();
    CommandOutput("ffmpeg -nostdin -v error -y -i '" + (folder / "res" / "video" / "clip.avi").string() +
                  "' -vf 'select=eq(n\\," + std::to_string(frame) +
                  ")' -fps_mode passthrough -frames:v 1 -f rawvideo -pix_fmt bgr24 '" + reference + "'");
    std::istringstream reading(
        CommandOutput(std::string(ZUBO_PYTHON3) + " " + ZUBO_CLIENT_CHECK + "/analyse_client_output.py " + output +
                      " '" + (folder / "res" / "video" / "clip.avi").string() + "' " + shotPixels + " " + reference +
                      " " + std::to_string(kWidth) + " " + std::to_string(kHeight)));
    double measured[7] = {};
    for (double& value : measured) {
        reading >> value;
    }
    ASSERT_FALSE(reading.fail()) << reading.str();
    // The track's tone on both sides as ffmpeg decodes it, until the pause a second in, then
    // silence to the end.
    EXPECT_GT(measured[2], 0.2);
    EXPECT_NEAR(measured[0], measured[2], 0.03 * measured[2]);
    EXPECT_NEAR(measured[1], measured[3], 0.03 * measured[3]);
    EXPECT_GT(measured[4], 0.9);
    EXPECT_LT(measured[4], 1.4);
    EXPECT_LT(measured[5], 1e-6);
    EXPECT_GE(measured[6], 40.0) << "the window's picture against ffmpeg's frame " << frame;
}

TEST(ClientVideoTest, TheTrackFollowsThePictureThroughSeeksPausesAndALoop) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-video-sound");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = CopySample(scratch);
    ASSERT_TRUE(AddCheckScript(folder, std::string(ZUBO_CLIENT_CHECK) + "/pipeline.xml",
                               std::string(ZUBO_CLIENT_CHECK) + "/video_sound_check.py"));
    std::filesystem::create_directories(folder / "res" / "video");
    const std::filesystem::path clip = folder / "res" / "video" / "chirp.avi";
    std::filesystem::copy_file(std::string(ZUBO_VIDEO_FIXTURES) + "/chirp_mp3.avi", clip);
    const std::string output = (scratch.Path() / "played.raw").string();
    const pid_t program = LaunchSample(folder, scratch, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
    ASSERT_GT(program, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    EXPECT_TRUE(WaitForLine(log, "video sound: done")) << ReadTextFile(log);
    SendCloseRequest(window);
    EXPECT_EQ(WaitForProgram(program), 0);
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("[VIDEO] [ERROR]"), std::string::npos) << text;
    EXPECT_EQ(text.find("todo"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    std::vector<double> paused;
    for (const std::string& at : LinesAfter(text, "video sound: paused at ")) {
        paused.push_back(std::stod(at));
    }
    const std::vector<std::string> seek = LinesAfter(text, "video sound: seek to ");
    const std::vector<std::string> resumed = LinesAfter(text, "video sound: resumed at ");
    const std::vector<std::string> wrapped = LinesAfter(text, "video sound: wrapped to ");
    ASSERT_EQ(paused.size(), 3u) << text;
    ASSERT_EQ(seek.size(), 1u);
    ASSERT_EQ(resumed.size(), 1u);
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(seek[0], "12.500");

    std::istringstream reading(CommandOutput(std::string(ZUBO_PYTHON3) + " " + ZUBO_ANALYSE_TRACK + " " + output +
                                             " '" + clip.string() + "' 200 3000 16"));
    // Each piece of sound: where it starts in the recording, how long it lasts, its track times at its
    // start and at its end.
    std::vector<std::array<double, 4>> pieces;
    for (std::string line; std::getline(reading, line) && line.rfind("silence", 0) != 0;) {
        std::array<double, 4> piece{};
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &piece[0], &piece[1], &piece[2], &piece[3]) == 4) {
            pieces.push_back(piece);
        }
    }
    ASSERT_EQ(pieces.size(), 4u) << reading.str();
    // Where the picture was when each piece started and ended: the clip's track starts 25 ms into
    // its MP3's first frame, so the first piece starts there; the third runs to the wrap at 16 s.
    const double starts[] = {0.025, 12.5, std::stod(resumed[0]), std::stod(wrapped[0])};
    const double ends[] = {paused[0], paused[1], 16.0, paused[2]};
    constexpr double kTolerance = 0.040;
    // Where a piece ends the track may lag the picture by what the disk driver's clock lost since the
    // last of the checks made once a second, and the end is heard from the mixer's next block on.
    constexpr double kEndTolerance = 0.200;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pieces[i][2], starts[i], kTolerance) << i << ": " << reading.str();
        EXPECT_NEAR(pieces[i][3], ends[i], kEndTolerance) << i << ": " << reading.str();
    }
    EXPECT_LT(std::stod(wrapped[0]), 0.1);
}

}  // namespace
}  // namespace zubo::testing
