// The running client on a copy of the sample game whose script plays an AVI fixture with its sound
// track through the script module video (client/video_check.py): the window's picture of the frame
// it paused at, saved by the renderer, against ffmpeg's decode of that frame, and what SDL's disk
// driver recorded against the clip's 440 Hz track, measured with numpy (analyse_client_output.py).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::testing {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 600;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

bool WaitForLine(const std::filesystem::path& file, const std::string& line) {
    return WaitFor([&] { return ReadFile(file).find(line) != std::string::npos; },
                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

// A started program, killed when the test leaves it running.
class Started {
public:
    explicit Started(pid_t pid) : pid(pid) {}
    ~Started() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    // Waits for the end; the exit status, or -1 when it had to be killed.
    int Wait() {
        int status = -1;
        const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                   [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        if (!ended) {
            return -1;
        }
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid;
};

// The sample with the clip under res/video, the pipeline with the check's stage, and the check's
// script started by init.start.
void PrepareSample(const std::filesystem::path& folder) {
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::filesystem::create_directories(folder / "res" / "video");
    std::filesystem::copy_file(std::string(ZUBO_VIDEO_FIXTURES) + "/clip_window.avi",
                               folder / "res" / "video" / "clip.avi");
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/pipeline.xml",
                               folder / "res" / "common" / "pipeline" / "pipeline.xml",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(std::string(ZUBO_CLIENT_CHECK) + "/video_check.py",
                               folder / "script" / "video_check.py");
    std::string init = ReadFile(folder / "script" / "init.py");
    const std::string current = "    world.set_active_scene(scene)\n";
    const size_t at = init.find(current);
    ASSERT_NE(at, std::string::npos);
    init.insert(at + current.size(), "    import video_check\n    video_check.start()\n");
    Write(folder / "script" / "init.py", init);
}

TEST(ClientVideoTest, TheSampleGameShowsAndSoundsAClipThroughTheScriptModule) {
    ZUBO_REQUIRE_DISPLAY();
    const ScratchFolder scratch("zubo-client-video");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder = scratch.Path() / "sample";
    PrepareSample(folder);
    const std::string output = (scratch.Path() / "played.raw").string();
    Started program(
        winapi::LaunchProcess({"env", "-C", folder.string(), "TMPDIR=" + scratch.Path().string(),
                               "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output,
                               std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM}));
    ASSERT_GT(program.pid, 0);
    const unsigned long window = FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    ASSERT_TRUE(WaitForLine(log, "video check: saving True")) << ReadFile(log);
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
    EXPECT_EQ(program.Wait(), 0);
    const std::string text = ReadFile(log);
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

}  // namespace
}  // namespace zubo::testing
