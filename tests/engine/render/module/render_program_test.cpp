// The real program on the sample game with the render thread on: the renderer draws on the OpenGL
// device of its window, a script's window-size change reaches the presented frames, and closing the
// window ends the process cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::RunCommand;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

bool WaitForLine(const std::filesystem::path& file, const std::string& line) {
    return zubo::testing::WaitFor([&] { return ReadFile(file).find(line) != std::string::npos; }, Pause);
}

// The sample with the render thread on and a script that asks for a 640 x 400 window at frame 30.
std::filesystem::path PrepareSample() {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "zubo-render-program-test";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::string config = ReadFile(folder / "zubo.xml");
    const std::string render = "UseD3D9='False'";
    config.replace(config.find(render), render.size(), render + " EnableRenderThread='True'");
    WriteFile(folder / "zubo.xml", config);
    WriteFile(folder / "script" / "frame_counter.py",
              "import game3d\n"
              "frames = 0\n"
              "def logic():\n"
              "    global frames\n"
              "    frames += 1\n"
              "    if frames == 30:\n"
              "        print 'sample: resize %r' % game3d.set_window_size(640, 400, 32, 1)\n"
              "    if frames == 60:\n"
              "        print 'sample: resized'\n");
    return folder;
}

TEST(RenderProgramTest, TheRenderThreadDrawsAndAWindowSizeChangeReachesThePresentedFrame) {
    ZUBO_REQUIRE_DISPLAY();
    const std::filesystem::path folder = PrepareSample();
    const pid_t program =
        winapi::LaunchProcess({"env", "-C", folder.string(),
                               std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM});
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForLine(log, "sample: resized")) << ReadFile(log);

    // ImageMagick's import grabs what the window shows.
    const std::string shot = (folder / "shot.png").string();
    RunCommand({"import", "-window", std::to_string(window), shot});
    EXPECT_EQ(RunCommand({"identify", "-format", "%w %h", shot}), "640 400");

    zubo::testing::SendCloseRequest(window);
    int status = -1;
    const bool ended = zubo::testing::WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, Pause);
    if (!ended) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Driver: GL"), std::string::npos) << text;
    EXPECT_NE(text.find("Width: 960, Height: 600, BitDepth: 32"), std::string::npos) << text;
    EXPECT_NE(text.find("Set render mode: 640 400 32 1 0"), std::string::npos) << text;
    EXPECT_NE(text.find("sample: resize True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

}  // namespace
