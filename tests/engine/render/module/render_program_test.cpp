// The real program on the sample game with the render thread on: the renderer draws the sample's scene
// and text on the OpenGL device of its window, a script's window-size change reaches the presented
// frames, the game's automatic captures leave their screenshots, and closing the window ends the process
// cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

using zubo::testing::ProgramOutput;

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

// The sample's scene and its red line of text, without the game's stage: the window then holds what the
// checks compose, the scene's background picture under the text.
constexpr char kSceneAndTextInit[] = R"(import frame_counter
import game3d
import render

greeting = None


def init(name):
    render.logic = frame_counter.logic


def start():
    global greeting
    greeting = render.text('Zubo sample', 0xFFFF0000, 100.0, 80.0)
    game3d.load_plugin('world.dll')
    import world
    scene = world.scene('scene/sample.scn')
    scene.create_camera(True)
    world.set_active_scene(scene)
)";

// A copy of the sample showing only its scene and text, whose zubo.xml has the text after the first
// occurrence of anchor.
std::filesystem::path CopySample(const std::string& name, const std::string& anchor, const std::string& added) {
    const std::filesystem::path folder = zubo::testing::TempPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::copy(ZUBO_SAMPLES, folder, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder / "log");
    std::string config = ReadFile(folder / "zubo.xml");
    config.insert(config.find(anchor) + anchor.size(), added);
    WriteFile(folder / "zubo.xml", config);
    WriteFile(folder / "script" / "init.py", kSceneAndTextInit);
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

// The sample scene's background picture as the renderer samples it into a window of width x height: the
// texture that ImageMagick decodes, filtered bilinearly at the pixel centres with the edges clamped.
std::vector<uint32_t> SampledBackground(const std::filesystem::path& folder, int width, int height) {
    constexpr int kTextureWidth = 960;
    constexpr int kTextureHeight = 600;
    const std::string rgb = (folder / "background.rgb").string();
    ProgramOutput(
        {"convert", (folder / "res" / "scene" / "sample_background.dds").string(), "-depth", "8", "rgb:" + rgb});
    const std::string texels = ReadFile(rgb);
    EXPECT_EQ(texels.size(), size_t{3} * kTextureWidth * kTextureHeight);
    if (texels.size() != size_t{3} * kTextureWidth * kTextureHeight)
        return {};
    auto texel = [&](int x, int y, int channel) {
        x = std::clamp(x, 0, kTextureWidth - 1);
        y = std::clamp(y, 0, kTextureHeight - 1);
        return static_cast<float>(static_cast<unsigned char>(texels[size_t{3} * (y * kTextureWidth + x) + channel]));
    };
    std::vector<uint32_t> picture(size_t{1} * width * height);
    for (int y = 0; y < height; ++y) {
        const float v = (y + 0.5f) * kTextureHeight / height - 0.5f;
        const int y0 = static_cast<int>(std::floor(v));
        const float fy = v - y0;
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) * kTextureWidth / width - 0.5f;
            const int x0 = static_cast<int>(std::floor(u));
            const float fx = u - x0;
            uint32_t argb = 0xFF000000;
            for (int channel = 0; channel < 3; ++channel) {
                const float top = texel(x0, y0, channel) * (1 - fx) + texel(x0 + 1, y0, channel) * fx;
                const float bottom = texel(x0, y0 + 1, channel) * (1 - fx) + texel(x0 + 1, y0 + 1, channel) * fx;
                const auto level = static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
                argb |= level << (16 - 8 * channel);
            }
            picture[size_t{1} * y * width + x] = argb;
        }
    }
    return picture;
}

// The window as ImageMagick's import grabs it holds the sample scene's background picture, within one
// level per channel, under the sample script's red text at (100, 80), blended by the coverage with which
// python3-freetype draws it in the default font.
void ExpectTheSampleText(unsigned long window, const std::filesystem::path& folder, int width, int height) {
    const std::string shot = (folder / "shot.png").string();
    const std::string rgb = (folder / "shot.rgb").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ASSERT_EQ(ProgramOutput({"identify", "-format", "%w %h", shot}),
              std::to_string(width) + " " + std::to_string(height));
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
    const std::string bytes = ReadFile(rgb);
    ASSERT_EQ(bytes.size(), size_t{3} * width * height);
    std::vector<uint32_t> expected =
        zubo::render::text_test::ComposeText(width, height, 2, {{100, 80, 0xFFFF0000, "Zubo sample"}});
    const std::vector<uint32_t> background = SampledBackground(folder, width, height);
    ASSERT_EQ(background.size(), expected.size());
    // The text is red blended over the picture by its coverage, which the composition over black shows.
    for (size_t i = 0; i < expected.size(); ++i) {
        const float coverage = static_cast<float>((expected[i] >> 16) & 0xFF) / 255.0f;
        uint32_t argb = 0xFF000000;
        for (int shift : {16, 8, 0}) {
            const float under = static_cast<float>((background[i] >> shift) & 0xFF);
            const float text = shift == 16 ? 255.0f : 0.0f;
            argb |= static_cast<uint32_t>(std::lround(coverage * text + (1.0f - coverage) * under)) << shift;
        }
        expected[i] = argb;
    }
    const int differing = zubo::render::text_test::CountDifferences(expected, width, height, 1, [&](int x, int y) {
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
            return ProgramOutput({"identify", "-format", "%w", last}) == "960";
        },
        Pause));
    // The script's text is drawn through the sample's text technique over the scene's background.
    ExpectTheSampleText(window, folder, 960, 600);
    CloseAndExpectCleanExit(program, window);

    for (const char* name : {"snap0000.bmp", "snap0001.bmp", "snap0002.bmp"}) {
        int code = -1;
        EXPECT_EQ(ProgramOutput({"identify", "-format", "%m %wx%h %[opaque]", (folder / name).string()}, &code),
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
