// The UI module in the running client: the test copy of the client (zubo_probe) runs a copy of the
// sample whose scripts show a UI scene through mirelui_probe over the sample's world scene. The
// window shows numpy's composition of the scene over the frame before it; a click on the second
// item, keys and typed text reach the scene through the game's input layers; the scripts' mock
// touches activate the first item; and the window's close ends the program with code 0. A skeleton
// animation of the probe shows numpy's picture of its pose; with "LoadSeparateAlphaFile" on, a DXT1
// sprite beside its ".alpha" file and a sprite of an asynchronously loaded picture show numpy's
// composition of them; a widget inside a clipping layout takes the window's mouse only inside the clip;
// nine-slice sprites show numpy's stretch of their pieces, and a dragged slider logs the pointer's
// percentages.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/engine/mirelui/frame_differences.h"
#include "tests/engine/mirelui/nine_slice_steps.h"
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

// How many times the line is in the text.
size_t Count(const std::string& text, const std::string& line) {
    size_t seen = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        ++seen;
    }
    return seen;
}

// The line's count in the log once it has appeared that many times (30 seconds at most).
bool WaitForLines(const std::string& log, const std::string& line, size_t count) {
    return zubo::testing::WaitFor([&] { return Count(ReadTextFile(log), line) >= count; },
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
                      const std::string& options = "", const std::string& elements = "") {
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
        if (!options.empty() || !elements.empty()) {
            std::ifstream in(folder / "zubo.xml");
            std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const std::string section = elements.empty() ? "\t<mirelui " + options + "/>\n"
                                                         : "\t<mirelui " + options + ">" + elements + "</mirelui>\n";
            config.insert(config.rfind("</lmq3d>"), section);
            std::ofstream(folder / "zubo.xml") << config;
        }
        if (!elsewhere.Holds()) {
            return;
        }
        program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()},
                                              ZUBO_PROBE_PROGRAM);
        // A program another test left behind may show a window of the same title.
        window = program > 0 ? zubo::testing::FindWindowOfProcess(program, "Zubo Sample") : 0;
        log = (folder / "log" / "log.txt").string();
        started = window != 0 && WaitForLine(log, "probe: before");
    }

    // A test that stops before the program's end takes the program with it: a window left behind
    // would take the keys of the tests after it.
    ~ProbeRun() {
        if (program > 0 && waitpid(program, nullptr, WNOHANG) == 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }
    ProbeRun(const ProbeRun&) = delete;
    ProbeRun& operator=(const ProbeRun&) = delete;

    const zubo::testing::ScratchFolder scratch{"zubo-ui-program-test"};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    std::filesystem::path folder;
    pid_t program = -1;
    unsigned long window = 0;
    std::string log;
    bool started = false;
};

// The window against numpy's composition of the items over the frame grabbed before, within 1.
void ExpectComposedWindow(const ProbeRun& run, const std::string& before, const std::vector<std::string>& items) {
    const std::string composed = (run.scratch.Path() / "numpy.rgb").string();
    std::vector<std::string> command = {ZUBO_NUMPY_PYTHON,      ZUBO_UI_SCENE_COMPOSER,  composed,
                                        std::to_string(kWidth), std::to_string(kHeight), "@" + before};
    command.insert(command.end(), items.begin(), items.end());
    int status = -1;
    const std::string output = ProgramOutput(command, &status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(zubo::mirelui::Differences(Grab(run.window, (run.scratch.Path() / "shown.rgb").string()),
                                         ReadBytes(composed), 1, kWidth),
              "");
}

// The window's close ends the program with code 0 and no error line.
void ExpectCleanClose(const ProbeRun& run) {
    zubo::testing::SendCloseRequest(run.window);
    const int exit = zubo::testing::WaitForProgram(run.program);
    EXPECT_TRUE(WIFEXITED(exit)) << exit;
    EXPECT_EQ(WEXITSTATUS(exit), 0);
    EXPECT_EQ(ReadTextFile(run.log).find("[ERROR]"), std::string::npos) << ReadTextFile(run.log);
}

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
    ExpectCleanClose(run);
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
    ExpectComposedWindow(run, before,
                         {"image," + kPictures + "split_composed.png,100,120,255,0,0,0",
                          "image," + kPictures + "async.png,300,140,255,0,0,0"});
    ExpectCleanClose(run);
}

// Grabs the frame before the probe's scene, shows the scene and waits for it to settle; the grab's
// path, empty (with a failure) when the scene does not show.
std::string ShowScene(const ProbeRun& run) {
    const std::string before = (run.scratch.Path() / "before.rgb").string();
    if (!run.started || Grab(run.window, before).size() != static_cast<size_t>(kWidth * kHeight * 3)) {
        ADD_FAILURE() << "the probe did not start\n" << ReadTextFile(run.log);
        return {};
    }
    Key(run.window, "F5");
    if (!WaitForLine(run.log, "probe: settled") ||
        ReadTextFile(run.log).find("probe: scene shown True") == std::string::npos) {
        ADD_FAILURE() << ReadTextFile(run.log);
        return {};
    }
    return before;
}

// A sprite of a texture made from text in a system font shows python3-freetype's drawing of the text
// in the face fc-match names (tests/fixtures/mirel2d/compose_system_text.py) over the frame before.
TEST(UiProgramTest, TheTestClientShowsSystemFontText) {
    ZUBO_REQUIRE_DISPLAY();
    // "Hello, 世界" in UTF-8.
    const std::string hex = "48656c6c6f2c20e4b896e7958c";
    const ProbeRun run("text DejaVu_Sans 24 300 200 " + hex + ";text WenQuanYi_Micro_Hei 30 300 300 " + hex);
    const std::string before = ShowScene(run);
    ASSERT_FALSE(before.empty());
    std::vector<std::string> items;
    for (const auto& [font, size, y] : {std::tuple<std::string, int, int>{"DejaVu Sans", 24, 200},
                                        std::tuple<std::string, int, int>{"WenQuanYi Micro Hei", 30, 300}}) {
        const std::string png = (run.scratch.Path() / (std::to_string(size) + ".png")).string();
        int status = -1;
        const std::string output =
            ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_SYSTEM_TEXT_COMPOSER, png, font, std::to_string(size), "0", "0",
                           "17", "255", "255", "255", "255", hex},
                          &status);
        ASSERT_EQ(status, 0) << output;
        items.push_back("image," + png + ",300," + std::to_string(y) + ",255,0,0,0");
    }
    ExpectComposedWindow(run, before, items);
    ExpectCleanClose(run);
}

// A sprite of the first shared glyph page, after the probe's atlas of DejaVu Sans 20 prepared a text,
// shows numpy's placement of python3-freetype's letters on the page
// (tests/fixtures/mirel2d/compose_font_page.py) over the frame before; the scripts'
// mirelui.get_shared_font_texs_count() counts one page.
TEST(UiProgramTest, TheTestClientShowsASharedGlyphPage) {
    ZUBO_REQUIRE_DISPLAY();
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font among the sample's resources, named as the resource files look names up.
    const zubo::testing::ScratchFolder fonts("zubo-ui-program-font");
    const std::string copy = (fonts.Path() / "dejavusans.ttf").string();
    std::filesystem::copy_file(font, copy);
    // "Glyph pages" in UTF-8.
    const std::string hex = "476c797068207061676573";
    const ProbeRun run("page ui/dejavusans.ttf 20 120 380 320 48 " + hex, {copy});
    const std::string before = ShowScene(run);
    ASSERT_FALSE(before.empty());
    // The scripts count the pages.
    EXPECT_NE(ReadTextFile(run.log).find("probe: shared font textures 1"), std::string::npos) << ReadTextFile(run.log);
    const std::string png = (run.scratch.Path() / "page.png").string();
    int status = -1;
    const std::string output =
        ProgramOutput({ZUBO_NUMPY_PYTHON, ZUBO_FONT_PAGE_COMPOSER, png, font, "20", "1024", "320", "48", hex}, &status);
    ASSERT_EQ(status, 0) << output;
    ExpectComposedWindow(run, before, {"image," + png + ",120,380,255,0,0,0"});
    ExpectCleanClose(run);
}

// A "MergeSprite" group packs the probe's sprites of its pictures into one page (the log's match
// lines); they draw what they draw unpacked, numpy's composition of the pictures over the frame before.
TEST(UiProgramTest, TheTestClientShowsPackedSpritesAsTheirPictures) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run("sprite ui/tile.png 100 120;sprite ui/normal.png 300 140", {}, "LogLevel='0'",
                       "<MergeSprite Enabled='True' RegexDebug='True'><Group Name='probe' Regex='.*ui/.*' "
                       "Algorithm='Lines_ForIcon' TextureSize='512'/></MergeSprite>");
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const std::string before = (run.scratch.Path() / "before.rgb").string();
    ASSERT_EQ(Grab(run.window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    const std::string text = ReadTextFile(run.log);
    EXPECT_NE(text.find("probe: scene shown True"), std::string::npos) << text;
    EXPECT_NE(text.find("ui/tile.png match regex group probe"), std::string::npos) << text;
    EXPECT_NE(text.find("ui/normal.png match regex group probe"), std::string::npos) << text;
    EXPECT_EQ(text.find("addSpriteFrame failed"), std::string::npos) << text;
    ExpectComposedWindow(
        run, before,
        {"image," + kPictures + "tile.png,100,120,255,0,0,0", "image," + kPictures + "normal.png,300,140,255,0,0,0"});
    ExpectCleanClose(run);
}

// The window is 600 pixels high, the UI's points equal to its pixels with y up. The layout covers
// (100, 100)-(300, 250), the widget (150, 150)-(450, 210) of which the layout clips the right part.
const char* const kWidgetScene = "layout 100 100 200 150 scissor 40 120 200;widget pad 50 50 300 60";

// One xdotool run of the steps, so their order and spacing hold.
void Mouse(const std::vector<std::string>& steps) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), steps.begin(), steps.end());
    ProgramOutput(command);
}

std::vector<std::string> MoveTo(unsigned long window, int x, int uiY) {
    return {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(600 - uiY)};
}

// Pressed inside the clip, dragged off the widget and released: BEGAN, MOVED, CANCELED and no
// click. A press on the widget's part outside the clip is not taken; a press released inside
// clicks.
TEST(UiProgramTest, AWidgetInsideAClippingLayoutTakesTheWindowsMouse) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run(kWidgetScene);
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const unsigned long window = run.window;
    const std::string& log = run.log;
    Key(window, "F5");
    ASSERT_TRUE(WaitForLine(log, "probe: settled")) << ReadTextFile(log);
    ASSERT_NE(ReadTextFile(log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(log);

    std::vector<std::string> drag = MoveTo(window, 200, 180);
    for (const std::vector<std::string>& step : {std::vector<std::string>{"mousedown", "1"}, MoveTo(window, 200, 300),
                                                 MoveTo(window, 200, 400), std::vector<std::string>{"mouseup", "1"}}) {
        drag.insert(drag.end(), step.begin(), step.end());
        drag.insert(drag.end(), {"sleep", "0.2"});
    }
    Mouse(drag);
    ASSERT_TRUE(WaitForLine(log, "probe: widget pad CANCELED")) << ReadTextFile(log);

    std::vector<std::string> outside = MoveTo(window, 350, 180);
    for (const char* step : {"mousedown", "mouseup"}) {
        outside.insert(outside.end(), {"sleep", "0.2", step, "1"});
    }
    Mouse(outside);
    std::vector<std::string> inside = MoveTo(window, 250, 160);
    for (const char* step : {"mousedown", "mouseup"}) {
        inside.insert(inside.end(), {"sleep", "0.2", step, "1"});
    }
    Mouse(inside);
    ASSERT_TRUE(WaitForLine(log, "probe: widget pad click")) << ReadTextFile(log);

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(run.program);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadTextFile(log);
    size_t at = 0;
    for (const char* line : {"probe: widget pad BEGAN", "probe: widget pad MOVED", "probe: widget pad CANCELED",
                             "probe: widget pad BEGAN", "probe: widget pad ENDED", "probe: widget pad click"}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        ++at;
    }
    EXPECT_EQ(Count(text, "probe: widget pad BEGAN"), 2u) << "the press outside the clip is not taken\n" << text;
    EXPECT_EQ(Count(text, "probe: widget pad click"), 1u) << text;
    EXPECT_EQ(text.find("[ERROR]"), std::string::npos) << text;
}

// Starts the probe on the scene, shows it and expects numpy's composition of the items over the
// frame before, then closes the window.
void ExpectSceneComposed(const std::string& scene, const std::vector<std::string>& files,
                         const std::vector<std::string>& items) {
    const ProbeRun run(scene, files);
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    const std::string before = (run.scratch.Path() / "before.rgb").string();
    ASSERT_EQ(Grab(run.window, before).size(), static_cast<size_t>(kWidth * kHeight * 3));
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    EXPECT_NE(ReadTextFile(run.log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(run.log);
    ExpectComposedWindow(run, before, items);
    ExpectCleanClose(run);
}

// Nine-slice sprites of one picture at its own size and two larger ones: the corners keep their
// pixels, the edges and the centre stretch; each piece shows numpy's bilinear stretch of its part
// of the picture over the frame before.
TEST(UiProgramTest, NineSliceSpritesShowTheirPiecesStretched) {
    ZUBO_REQUIRE_DISPLAY();
    struct Placed {
        int x, y, width, height;
    };
    std::string scene;
    std::vector<std::string> items;
    for (const Placed& p : {Placed{100, 100, 30, 24}, Placed{200, 120, 90, 40}, Placed{400, 150, 160, 100}}) {
        scene += (scene.empty() ? "" : ";") + std::string("nine ui/frame9.png ") + std::to_string(p.x) + " " +
                 std::to_string(p.y) + " " + std::to_string(p.width) + " " + std::to_string(p.height) + " 8 6 14 12";
        const std::vector<std::string> pieces =
            zubo::mirelui::NineSlicePieces(kPictures + "frame9.png", p.x, p.y, p.width, p.height);
        items.insert(items.end(), pieces.begin(), pieces.end());
    }
    ExpectSceneComposed(scene, {kPictures + "frame9.png"}, items);
}

// A clipping layout's background image, nine-sliced to the layout's size over its colour.
TEST(UiProgramTest, ALayoutsBackgroundImageIsNineSlicedToItsSize) {
    ZUBO_REQUIRE_DISPLAY();
    std::vector<std::string> items = {"rect,100,100,300,250,287828FF"};
    const std::vector<std::string> pieces =
        zubo::mirelui::NineSlicePieces(kPictures + "frame9.png", 100, 100, 200, 150);
    items.insert(items.end(), pieces.begin(), pieces.end());
    ExpectSceneComposed("layout 100 100 200 150 scissor 40 120 40;backimage ui/frame9.png 8 6 14 12",
                        {kPictures + "frame9.png"}, items);
}

// The percentages a slider's lines give, in order.
std::vector<float> SliderPercents(const std::string& text, const std::string& name) {
    std::vector<float> percents;
    const std::string line = "probe: slider " + name + " changed ";
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        percents.push_back(std::stof(text.substr(at + line.size())));
    }
    return percents;
}

// The slider's bar runs from x 100 to 300 at y 300, 16 high; its ball, 20 x 20, starts at the bar's
// left end. Pressed on the ball and dragged (off the ball, the bar and past its end), the slider
// logs the percentage of the pointer's x along the bar, clamped to 0..100, and the release.
TEST(UiProgramTest, DraggingTheSliderLogsThePointersPercentages) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run("slider ui/bar.png ui/ball.png 100 300 s", {kPictures + "bar.png", kPictures + "ball.png"});
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    ASSERT_NE(ReadTextFile(run.log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(run.log);

    // A press on the bar beside the ball is not the slider's.
    std::vector<std::string> beside = MoveTo(run.window, 200, 308);
    for (const char* step : {"mousedown", "mouseup"}) {
        beside.insert(beside.end(), {"sleep", "0.2", step, "1"});
    }
    Mouse(beside);
    const std::pair<int, int> pointer[] = {{104, 308}, {150, 308}, {250, 200}, {400, 308}, {180, 320}};
    std::vector<std::string> drag = MoveTo(run.window, pointer[0].first, pointer[0].second);
    drag.insert(drag.end(), {"sleep", "0.2", "mousedown", "1"});
    for (size_t i = 1; i < std::size(pointer); ++i) {
        drag.insert(drag.end(), {"sleep", "0.2"});
        const std::vector<std::string> move = MoveTo(run.window, pointer[i].first, pointer[i].second);
        drag.insert(drag.end(), move.begin(), move.end());
    }
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    Mouse(drag);
    ASSERT_TRUE(WaitForLine(run.log, "probe: slider s released")) << ReadTextFile(run.log);

    const std::vector<float> logged = SliderPercents(ReadTextFile(run.log), "s");
    size_t next = 0;
    for (const auto& [x, y] : pointer) {
        const float predicted = std::clamp((static_cast<float>(x) - 100.0f) / 200.0f * 100.0f, 0.0f, 100.0f);
        // The pointer's motion may come as more than one event; each lands on a predicted value.
        while (next < logged.size() && std::abs(logged[next] - predicted) > 0.5f) {
            ++next;
        }
        ASSERT_LT(next, logged.size()) << "no line near " << predicted << " at x " << x;
    }
    EXPECT_NEAR(logged.front(), 2.0f, 0.5f) << "the press jumps to the pointer";
    ExpectCleanClose(run);
}

// A scroll view's content pulled past its top by the mouse is held a third of the view past it and
// springs back to the top on release.
TEST(UiProgramTest, DraggingAScrollViewPastItsTopSpringsBack) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run("scroll list 100 200 200 200 10 40");
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    ASSERT_NE(ReadTextFile(run.log).find("probe: scene shown True"), std::string::npos) << ReadTextFile(run.log);

    std::vector<std::string> drag = MoveTo(run.window, 200, 250);
    drag.insert(drag.end(), {"sleep", "0.2", "mousedown", "1"});
    for (int y = 240; y >= 120; y -= 20) {
        drag.insert(drag.end(), {"sleep", "0.05"});
        const std::vector<std::string> move = MoveTo(run.window, 200, y);
        drag.insert(drag.end(), move.begin(), move.end());
    }
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    Mouse(drag);
    ASSERT_TRUE(WaitForLine(run.log, "probe: scroll list BOUNCE_TOP")) << ReadTextFile(run.log);
    // Each event logs the content's y before the step that sent it.
    const std::string text = ReadTextFile(run.log);
    const size_t pulled = text.find("probe: scroll list SCROLL_TO_TOP -266.7");
    ASSERT_NE(pulled, std::string::npos) << "held a third of the view past the top\n" << text;
    const size_t back = text.find("probe: scroll list BOUNCE_TOP -", pulled);
    ASSERT_NE(back, std::string::npos) << text;
    const float lastStep = std::stof(text.substr(back + std::string("probe: scroll list BOUNCE_TOP ").size()));
    EXPECT_GT(lastStep, -266.7f);
    EXPECT_LE(lastStep, -200.0f);
    ExpectCleanClose(run);
}

// A table dragged by the mouse coasts to a stop; the rows with cells then are those the last
// logged offset places in view (within a row: a step logs the rows before its update).
TEST(UiProgramTest, DraggingATableShowsTheRowsAtItsOffset) {
    ZUBO_REQUIRE_DISPLAY();
    const ProbeRun run("table t 100 100 200 220 100 44");
    ASSERT_TRUE(run.started) << ReadTextFile(run.log);
    Key(run.window, "F5");
    ASSERT_TRUE(WaitForLine(run.log, "probe: settled")) << ReadTextFile(run.log);
    // Each step logs the rows that had cells before it; the halving search gives the boundary
    // at the view's bottom to row 5.
    ASSERT_NE(ReadTextFile(run.log).find("probe: table t at -4180.0 rows 0 5"), std::string::npos)
        << "row 0 at the top\n"
        << ReadTextFile(run.log);

    std::vector<std::string> drag = MoveTo(run.window, 200, 130);
    drag.insert(drag.end(), {"sleep", "0.2", "mousedown", "1"});
    for (int y = 150; y <= 290; y += 20) {
        drag.insert(drag.end(), {"sleep", "0.03"});
        const std::vector<std::string> move = MoveTo(run.window, 200, y);
        drag.insert(drag.end(), move.begin(), move.end());
    }
    drag.insert(drag.end(), {"mouseup", "1", "sleep", "3"});
    Mouse(drag);
    const std::string text = ReadTextFile(run.log);
    const size_t last = text.rfind("probe: table t at ");
    ASSERT_NE(last, std::string::npos) << text;
    float offset = 0.0f;
    long first = -1;
    long lastRow = -1;
    ASSERT_EQ(std::sscanf(text.c_str() + last, "probe: table t at %f rows %ld %ld", &offset, &first, &lastRow), 3);
    EXPECT_GT(offset, -4180.0f + 160.0f) << "moved further than the drag: it coasted\n" << text;
    // Row i spans 4400 - 44 (i + 1) .. 4400 - 44 i of the content; the view shows -offset .. -offset + 220.
    const float top = -offset + 220.0f;
    const float bottom = -offset;
    EXPECT_NEAR(static_cast<float>(first), std::floor((4400.0f - top) / 44.0f), 1.0f) << text;
    EXPECT_NEAR(static_cast<float>(lastRow), std::floor((4400.0f - bottom) / 44.0f), 1.0f) << text;
    ExpectCleanClose(run);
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
