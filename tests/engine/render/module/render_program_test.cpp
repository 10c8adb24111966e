// The real program on the sample game with the render thread on: the renderer draws on the OpenGL
// device of its window, a script's window-size change reaches the presented frames, the game's
// automatic captures leave their screenshots, and closing the window ends the process cleanly.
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
#include <vector>

#include "platform/win32/win32_shell.h"
#include "tests/engine/render/text/gl/composed_text.h"
#include "tests/support/temp_path.h"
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

// A copy of the sample whose zubo.xml has the text after the first occurrence of anchor.
std::filesystem::path CopySample(const std::string& name, const std::string& anchor, const std::string& added) {
    const std::filesystem::path folder = zubo::testing::TempPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::string config = ReadFile(folder / "zubo.xml");
    config.insert(config.find(anchor) + anchor.size(), added);
    WriteFile(folder / "zubo.xml", config);
    return folder;
}

// Closes the program's window and waits for it to end with code 0.
void CloseAndExpectCleanExit(pid_t program, unsigned long window) {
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
}

// The window as ImageMagick's import grabs it holds exactly the sample script's red text at (100, 80),
// as python3-freetype draws it in the unsmoothed default font, over black.
void ExpectTheSampleText(unsigned long window, const std::filesystem::path& folder, int width, int height) {
    const std::string shot = (folder / "shot.png").string();
    const std::string rgb = (folder / "shot.rgb").string();
    RunCommand({"import", "-window", std::to_string(window), shot});
    ASSERT_EQ(RunCommand({"identify", "-format", "%w %h", shot}), std::to_string(width) + " " + std::to_string(height));
    RunCommand({"convert", shot, "-depth", "8", "rgb:" + rgb});
    const std::string bytes = ReadFile(rgb);
    ASSERT_EQ(bytes.size(), size_t{3} * width * height);
    const std::vector<uint32_t> expected =
        zubo::render::text_test::ComposeText(width, height, 2, {{100, 80, 0xFFFF0000, "Zubo sample"}});
    const int differing = zubo::render::text_test::CountDifferences(expected, width, height, 0, [&](int x, int y) {
        const auto* pixel = reinterpret_cast<const unsigned char*>(bytes.data()) + (size_t{3} * (y * width + x));
        return uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
    });
    EXPECT_EQ(differing, 0);
}

pid_t Launch(const std::filesystem::path& folder) {
    // The program counts the running clients of its scratch folder: clients of other runs are not its business.
    return winapi::LaunchProcess({"env", "-C", folder.string(), "TMPDIR=" + folder.string(),
                                  std::string("LSAN_OPTIONS=suppressions=") + ZUBO_LSAN_SUPPRESSIONS, ZUBO_PROGRAM});
}

// The sample with the render thread on and a script that asks for a 640 x 400 window at frame 30 and
// asks whether the sample's post-process stage runs on the device.
std::filesystem::path PrepareSample() {
    const std::filesystem::path folder =
        CopySample("zubo-render-program-test", "UseD3D9='False'", " EnableRenderThread='True'");
    WriteFile(folder / "script" / "frame_counter.py",
              "import game3d\n"
              "import render\n"
              "frames = 0\n"
              "def logic():\n"
              "    global frames\n"
              "    frames += 1\n"
              "    if frames == 30:\n"
              "        print 'sample: resize %r' % game3d.set_window_size(640, 400, 32, 1)\n"
              "        print 'sample: copy stage %r' % bool(render.is_support_post_process('copy'))\n"
              "    if frames == 60:\n"
              "        print 'sample: resized'\n");
    return folder;
}

TEST(RenderProgramTest, TheRenderThreadDrawsAndAWindowSizeChangeReachesThePresentedFrame) {
    ZUBO_REQUIRE_DISPLAY();
    const std::filesystem::path folder = PrepareSample();
    const pid_t program = Launch(folder);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForLine(log, "sample: resized")) << ReadFile(log);

    // The text drawn before the reset of the window-size change still shows after it.
    ExpectTheSampleText(window, folder, 640, 400);

    CloseAndExpectCleanExit(program, window);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Driver: GL"), std::string::npos) << text;
    EXPECT_NE(text.find("Width: 960, Height: 600, BitDepth: 32"), std::string::npos) << text;
    EXPECT_NE(text.find("Set render mode: 640 400 32 1 0"), std::string::npos) << text;
    EXPECT_NE(text.find("sample: resize True"), std::string::npos) << text;
    EXPECT_NE(text.find("sample: copy stage True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

// Captures from frame 100, every 10 frames, 3 in all: snap0000.bmp to snap0002.bmp in the sample's
// folder, each a whole opaque 960 x 600 frame as ImageMagick reads it, and no fourth; the window shows
// the script's text.
TEST(RenderProgramTest, TheGamesAutomaticCapturesLeaveThreeOpaqueFrames) {
    ZUBO_REQUIRE_DISPLAY();
    const std::filesystem::path folder =
        CopySample("zubo-capture-program-test", "<client", " CaptureStart='100' CaptureInterval='10' CaptureCount='3'");
    WriteFile(folder / "script" / "frame_counter.py",
              "frames = 0\n"
              "def logic():\n"
              "    global frames\n"
              "    frames += 1\n"
              "    if frames == 200:\n"
              "        print 'sample: frame 200'\n");
    const pid_t program = Launch(folder);
    ASSERT_GT(program, 0);
    const unsigned long window = zubo::testing::FindWindowByTitle("Zubo Sample");
    ASSERT_NE(window, 0u);
    const std::filesystem::path log = folder / "log" / "log.txt";
    EXPECT_TRUE(WaitForLine(log, "sample: frame 200")) << ReadFile(log);
    const std::string last = (folder / "snap0002.bmp").string();
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            return RunCommand({"identify", "-format", "%w", last}) == "960";
        },
        Pause));
    // The script's text is drawn through the sample's text technique, and only it.
    ExpectTheSampleText(window, folder, 960, 600);
    CloseAndExpectCleanExit(program, window);

    for (const char* name : {"snap0000.bmp", "snap0001.bmp", "snap0002.bmp"}) {
        int code = -1;
        EXPECT_EQ(RunCommand({"identify", "-format", "%m %wx%h %[opaque]", (folder / name).string()}, &code),
                  "BMP3 960x600 true")
            << name;
        EXPECT_EQ(code, 0) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "snap0003.bmp"));
    const std::string text = ReadFile(log);
    EXPECT_EQ(text.find("Failed"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

}  // namespace
