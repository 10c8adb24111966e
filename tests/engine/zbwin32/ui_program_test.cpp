// The UI module in the running client: the test copy of the client (zubo_probe) runs a copy of the
// sample whose scripts show a UI scene through mirelui_probe over the sample's world scene. The
// window shows numpy's composition of the scene over the frame before it; a click on the second
// item, keys and typed text reach the scene through the game's input layers; the scripts' mock
// touches activate the first item; and the window's close ends the program with code 0. A skeleton
// animation of the probe shows numpy's picture of its pose; with "LoadSeparateAlphaFile" on, a DXT1
// sprite beside its ".alpha" file and a sprite of an asynchronously loaded picture show numpy's
// composition of them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/mirelui/frame_differences.h"
#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

constexpr int kWidth = 960;
constexpr int kHeight = 600;
const std::string kPictures = ZUBO_UI_SCENE_PICTURES;

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The window's picture as ImageMagick's import grabs it, RGB top row first, kept in the file.
std::vector<uint8_t> Grab(unsigned long window, const std::string& path) {
    int status = -1;
    ProgramOutput({"/usr/bin/import", "-window", std::to_string(window), "-depth", "8", "rgb:" + path}, &status);
    EXPECT_EQ(status, 0);
    return ReadBytes(path);
}

// numpy's picture of the probe script's scene over the frame before it, the label showing the
// digits (tests/fixtures/mirel2d/compose_ui_scene.py).
std::vector<uint8_t> Composed(const std::string& before, const std::string& digits, const std::string& out) {
    std::vector<std::string> command = {ZUBO_NUMPY_PYTHON,
                                        ZUBO_UI_SCENE_COMPOSER,
                                        out,
                                        std::to_string(kWidth),
                                        std::to_string(kHeight),
                                        "@" + before,
                                        "rect,100,100,400,300,283CC8B4",
                                        "vgradient,500,80,700,240,FAC828FF,1478F0FF",
                                        "image," + kPictures + "tile.png,420,300,255,0,0,0"};
    for (size_t i = 0; i < digits.size(); ++i) {
        command.push_back("image," + kPictures + "digits.png," + std::to_string(600 + 8 * i) + ",400,255,0,0,0," +
                          std::to_string(8 * (digits[i] - '0')) + ",0,8,12");
    }
    command.push_back("image," + kPictures + "normal.png,150,450,255,0,0,0");
    command.push_back("image," + kPictures + "normal.png,250,450,255,0,0,0");
    int status = -1;
    const std::string output = ProgramOutput(command, &status);
    EXPECT_EQ(status, 0) << output;
    return ReadBytes(out);
}

// The line's count in the log once it has appeared that many times (30 seconds at most).
bool WaitForLines(const std::string& log, const std::string& line, size_t count) {
    return zubo::testing::WaitFor(
        [&] {
            const std::string text = ReadTextFile(log);
            size_t seen = 0;
            for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
                ++seen;
            }
            return seen >= count;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
}

void Key(unsigned long window, const std::string& key) {
    ProgramOutput({"xdotool", "key", "--window", std::to_string(window), key});
}

// The sample copied with the probe's scripts and the UI pictures (and a scene of the test's own
// and "mirelui" options when given), started in the test copy of the client, and its window and log
// once the scripts say the frame before the scene is there.
struct ProbeRun {
    explicit ProbeRun(const std::string& scene = "", const std::vector<std::string>& extraFiles = {},
                      const std::string& options = "") {
        if (scratch.Path().empty()) {
            return;
        }
        folder = zubo::testing::CopySample(scratch);
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        for (const char* script : {"init.py", "game.py"}) {
            std::filesystem::copy_file(std::string(ZUBO_MIRELUI_FIXTURES "probe_script/") + script,
                                       folder / "script" / script, overwrite);
        }
        if (!scene.empty()) {
            std::ofstream(folder / "script" / "probe_scene.txt") << scene;
        }
        std::filesystem::create_directories(folder / "res" / "ui");
        for (const char* picture : {"tile.png", "digits.png", "normal.png", "selected.png"}) {
            std::filesystem::copy_file(kPictures + picture, folder / "res" / "ui" / picture, overwrite);
        }
        for (const std::string& file : extraFiles) {
            std::filesystem::copy_file(file, folder / "res" / "ui" / std::filesystem::path(file).filename(), overwrite);
        }
        if (!options.empty()) {
            std::ifstream in(folder / "zubo.xml");
            std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            config.insert(config.rfind("</lmq3d>"), "\t<mirelui " + options + "/>\n");
            std::ofstream(folder / "zubo.xml") << config;
        }
        if (!elsewhere.Holds()) {
            return;
        }
        program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()},
                                              ZUBO_PROBE_PROGRAM);
        window = program > 0 ? zubo::testing::FindWindowByTitle("Zubo Sample") : 0;
        log = (folder / "log" / "log.txt").string();
        started = window != 0 && WaitForLine(log, "probe: before");
    }

    const zubo::testing::ScratchFolder scratch{"zubo-ui-program-test"};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    std::filesystem::path folder;
    pid_t program = -1;
    unsigned long window = 0;
    std::string log;
    bool started = false;
};

TEST(UiProgramTest, TheTestClientShowsAUiSceneThatTakesTheWindowsInput) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run;
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const zubo::testing::ScratchFolder& scratch = run.scratch;
    const pid_t program = run.program;
    const unsigned long window = run.window;
    const std::string& log = run.log;

    // The scene over the frame before it, drawn in the 2D projection: numpy's picture within a step.
    const std::string before = (scratch.Path() / "before.rgb").string();
    ASSERT_EQ(Grab(window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    Key(window, "F5");
    ASSERT_TRUE(WaitForLine(log, "probe: settled")) << ReadTextFile(log);
    EXPECT_NE(ReadTextFile(log).find("probe: scene shown True"), std::string::npos);
    const std::string shown = (scratch.Path() / "shown.rgb").string();
    EXPECT_EQ(zubo::mirelui::Differences(Grab(window, shown),
                                         Composed(before, "0123", (scratch.Path() / "numpy.rgb").string()), 1, kWidth),
              "");

    // A click on the second item (window pixels, y down) logs its line; its label text shows.
    ProgramOutput({"xdotool", "mousemove", "--window", std::to_string(window), "274", "140", "click", "1"});
    ASSERT_TRUE(WaitForLine(log, "probe: item second")) << ReadTextFile(log);
    Key(window, "F7");
    ASSERT_TRUE(WaitForLines(log, "probe: settled", 2)) << ReadTextFile(log);
    EXPECT_EQ(zubo::mirelui::Differences(Grab(window, (scratch.Path() / "clicked.rgb").string()),
                                         Composed(before, "3210", (scratch.Path() / "numpy2.rgb").string()), 1, kWidth),
              "");

    // Keys as the toolkit's codes, typed text as its UTF-8 bytes, backspace as a deletion.
    Key(window, "F1");
    ProgramOutput({"xdotool", "type", "--delay", "200", "--window", std::to_string(window), "a\u00e9"});
    Key(window, "BackSpace");
    ASSERT_TRUE(WaitForLine(log, "probe: delete")) << ReadTextFile(log);

    // The scripts' mock touches on the first item.
    Key(window, "F6");
    ASSERT_TRUE(WaitForLine(log, "probe: item first")) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadTextFile(log);
    size_t at = 0;
    for (const char* line : {"probe: key 47", "probe: text 61", "probe: text c3 a9", "probe: delete", "probe: key 7",
                             "probe: item first", "probe: exit after"}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
    }
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
}

// A skeleton animation of the probe, stepped 0.4 s into its animation and paused, shows over the
// frame before it the picture numpy rasterises of the triangles numpy poses from the same file.
TEST(UiProgramTest, TheTestClientShowsAPausedSkeletonAnimation) {
    ZUBO_REQUIRE_DISPLAY();
    const std::string skeletons = ZUBO_SKELETON_FIXTURES;
    const ProbeRun run("skeleton ui/probe.json ui/rig.atlas probe 0.4 480 300",
                       {skeletons + "probe.json", skeletons + "rig.atlas", skeletons + "page.png"});
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const std::string before = (run.scratch.Path() / "before.rgb").string();
    ASSERT_EQ(Grab(run.window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    EXPECT_NE(ReadTextFile(run.log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(run.log);
    const std::string composed = (run.scratch.Path() / "numpy.rgb").string();
    int status = -1;
    const std::string output = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_UI_SCENE_COMPOSER, composed, std::to_string(kWidth), std::to_string(kHeight),
         "@" + before, "triangles," + skeletons + "page.png," + skeletons + "probe_pose.bin,480,300"},
        &status);
    ASSERT_EQ(status, 0) << output;
    const std::vector<uint8_t> shown = Grab(run.window, (run.scratch.Path() / "shown.rgb").string());
    EXPECT_NE(shown, ReadBytes(before)) << "the skeleton is drawn";
    EXPECT_EQ(zubo::mirelui::WithinAPixel(shown, ReadBytes(composed), kWidth, kHeight), "");
    zubo::testing::SendCloseRequest(run.window);
    const int exit = zubo::testing::WaitForProgram(run.program);
    EXPECT_TRUE(WIFEXITED(exit)) << exit;
    EXPECT_EQ(WEXITSTATUS(exit), 0);
    EXPECT_EQ(ReadTextFile(run.log).find("[ERROR]"), std::string::npos) << ReadTextFile(run.log);
}

// With the separate-alpha switch on, a DXT1 sprite takes its alpha from the ".alpha" file beside it
// (ImageMagick composes the two for numpy), and a picture the texture cache loads on its thread
// arrives as a sprite; both show over the frame before.
TEST(UiProgramTest, TheTestClientShowsAlphaFilesAndAsynchronousLoads) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run("sprite ui/split.dds 100 120;async ui/async.png 300 140",
                       {kPictures + "split.dds", kPictures + "split.alpha.dds", kPictures + "async.png"},
                       "LoadSeparateAlphaFile='True'");
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const std::string before = (run.scratch.Path() / "before.rgb").string();
    ASSERT_EQ(Grab(run.window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    Key(run.window, "F5");
    // The scene settles once after it is shown; a later wait settles again after the picture arrived.
    ASSERT_TRUE(WaitForLine(run.log, "probe: async ui/async.png loaded")) << ReadTextFile(run.log);
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    Key(run.window, "F7");
    ASSERT_TRUE(WaitForLines(run.log, "probe: settled", 2)) << ReadTextFile(run.log);
    EXPECT_NE(ReadTextFile(run.log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(run.log);
    const std::string composed = (run.scratch.Path() / "numpy.rgb").string();
    int status = -1;
    const std::string output = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, ZUBO_UI_SCENE_COMPOSER, composed, std::to_string(kWidth), std::to_string(kHeight),
         "@" + before, "image," + kPictures + "split_composed.png,100,120,255,0,0,0",
         "image," + kPictures + "async.png,300,140,255,0,0,0"},
        &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(zubo::mirelui::Differences(Grab(run.window, (run.scratch.Path() / "shown.rgb").string()),
                                         ReadBytes(composed), 1, kWidth),
              "");
    zubo::testing::SendCloseRequest(run.window);
    const int exit = zubo::testing::WaitForProgram(run.program);
    EXPECT_TRUE(WIFEXITED(exit)) << exit;
    EXPECT_EQ(WEXITSTATUS(exit), 0);
    EXPECT_EQ(ReadTextFile(run.log).find("[ERROR]"), std::string::npos) << ReadTextFile(run.log);
}

// The probe lives only in the test copy: nothing of it is in the program.
TEST(UiProgramTest, TheProgramHoldsNoPartOfTheProbe) {
    const auto count = [](const char* program, const char* pattern) {
        return zubo::testing::CommandOutput(std::string("nm -C ") + program + " | grep -c '" + pattern + "' || true");
    };
    EXPECT_NE(count(ZUBO_PROGRAM, "zubo::mirelui::MirelUI::Init"), "0\n") << "the program's own UI is there";
    EXPECT_EQ(count(ZUBO_PROGRAM, "mirelui_probe\\|ProbeField"), "0\n");
    EXPECT_NE(count(ZUBO_PROBE_PROGRAM, "initmirelui_probe"), "0\n");
}

}  // namespace
