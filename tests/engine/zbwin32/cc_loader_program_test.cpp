// The layout loader in the running client: a game script (tests/fixtures/pymirel/loader_scene,
// copied over the UI script of a copy of the sample, with the flatc-made layout of
// tests/fixtures/pymirel/loader) loads a layout and its timeline with `cc.CSLoader`, adds the tree
// to the running scene and plays the timeline to its last frame; the log shows the frame kinds, the
// values numpy's float32 arithmetic gives for the paused frames, the last-frame callback and the
// background load's delivery; the window then shows, as numpy composes them, the timeline paused
// at frames 0, 15 and 30, and the background load's tree paused at frame 15 in the place of the
// first; a JSON layout is read, its editor's progress boxes answered with Return. Then a layout of a
// tile map, a sprite, a particle system and an audio entry (written by
// tests/fixtures/mirel2d/make_layout_entry_fixtures.py) and an editor's XML source previewed with its
// timeline paused at a key frame stand alone on the board: the log shows their trees, the particles'
// grouping, the audio component and the preview's nested timeline, and the window shows the map as
// tmxrasterizer draws its file, the sprite, the still particles' square and the previewed square
// where numpy puts them. A background
// load started as the game exits, never finished, lets go of its callback while the interpreter
// still runs, and the program ends with 0 and no sanitizer report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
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

using zubo::testing::ExpectInOrder;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::filesystem::path kLoaderFixtures = std::filesystem::path(ZUBO_PYMIREL_FIXTURES);
const std::string kLoaderLogged = "sample: loader ";

TEST(CcLoaderProgramTest, AScriptLoadsALayoutAndPlaysItsTimelineInTheRunningScene) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-cc-loader-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::filesystem::path folder =
        zubo::testing::CopySampleWithScripts(scratch, kLoaderFixtures / "loader_scene", {"ui.py", "loader_board.py"});
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder / "res" / "ui" / "loader");
    for (const char* file : {"scene.csb", "images.csb", "nest.csb", "editor.json"}) {
        std::filesystem::copy_file(kLoaderFixtures / "loader" / file, folder / "res" / "ui" / "loader" / file);
    }
    int status = -1;
    const std::filesystem::path sources = kLoaderFixtures / ".." / "mirel2d";
    const std::string entries = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (sources / "make_layout_entry_fixtures.py").string(), ZUBO_FLATC, ZUBO_LAYOUT_SCHEMA,
         (folder / "res" / "ui" / "loader" / "entries").string(), "ui/loader/entries/"},
        &status);
    ASSERT_EQ(status, 0) << entries;
    // The preview resolves its nested source against the resource root, not the source's folder.
    std::string previewed = ReadTextFile((sources / "widget_readers" / "animated.csd").string());
    previewed.replace(previewed.find("Path=\"animated_part.csd\""), 24, "Path=\"ui/loader/animated_part.csd\"");
    std::ofstream((folder / "res" / "ui" / "loader" / "animated.csd").string(), std::ios::binary) << previewed;
    std::filesystem::copy_file(sources / "widget_readers" / "animated_part.csd",
                               folder / "res" / "ui" / "loader" / "animated_part.csd");
    const std::string preview = ProgramOutput(
        {ZUBO_NUMPY_PYTHON, (kLoaderFixtures / "loader_scene" / "loader_pictures.py").string(), "preview"}, &status);
    ASSERT_EQ(status, 0) << preview;
    const std::string pictures = (kLoaderFixtures / "loader_scene" / "loader_pictures.py").string();
    const std::string folderOfPictures = (folder / "res" / "ui" / "loader").string();
    const std::string made = ProgramOutput({ZUBO_NUMPY_PYTHON, pictures, "pictures", folderOfPictures}, &status);
    ASSERT_EQ(status, 0) << made;
    const std::string paused = ProgramOutput({ZUBO_NUMPY_PYTHON, pictures, "paused"}, &status);
    ASSERT_EQ(status, 0) << paused;
    std::vector<std::string> pausedLines;
    std::istringstream lines(paused);
    for (std::string line; std::getline(lines, line);) {
        pausedLines.push_back(line);
    }
    ASSERT_EQ(pausedLines.size(), 3u) << paused;

    zubo::testing::ProgramRun run{scratch.Path(), folder, {}};
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const pid_t program = zubo::testing::StartProgram(run);
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "last frame 30 reached")) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "background load delivered")) << ReadTextFile(log);
    const std::string tree = "Node root [Node mover [], Node still []]";
    std::vector<std::string> expected = {
        kLoaderLogged + "loader CSLoader, the same wrapper again True",
        kLoaderLogged + "tree " + tree,
        kLoaderLogged + "track 2 frames PositionFrame,PositionFrame",
        kLoaderLogged + "track 2 frames ColorFrame,ColorFrame",
        kLoaderLogged + "track 2 frames AlphaFrame,AlphaFrame",
        kLoaderLogged + "image views ImageView back [ImageView tile [], ImageView mark []]",
        kLoaderLogged + "nesting layout Node  [ImageView nested [ImageView tile [], ImageView mark []]]",
    };
    expected.insert(expected.end(), pausedLines.begin(), pausedLines.end());
    ExpectInOrder(ReadTextFile(log), expected);
    EXPECT_NE(ReadTextFile(log).find(kLoaderLogged + "background load delivered " + tree + " with ActionTimeline"),
              std::string::npos)
        << ReadTextFile(log);

    // Each picture is held for a while: the shot is taken again until it shows numpy's.
    const std::string shot = (scratch.Path() / "shot.png").string();
    auto shows = [&](const std::string& frame) {
        std::string differences;
        zubo::testing::WaitFor(
            [&] {
                ProgramOutput({"import", "-window", std::to_string(window), shot});
                differences = ProgramOutput({ZUBO_NUMPY_PYTHON, pictures, "check", shot, folderOfPictures, frame});
                return differences.empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        return differences;
    };
    for (const char* frame : {"0", "15", "30"}) {
        ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "showing frame " + frame)) << ReadTextFile(log);
        EXPECT_EQ(shows(frame), "") << "frame " << frame;
    }
    ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "showing the background load at frame 15")) << ReadTextFile(log);
    EXPECT_EQ(shows("15"), "") << "the background load";

    // The JSON layout's four progress boxes, each answered with Return as it shows.
    ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "reading the JSON layout")) << ReadTextFile(log);
    std::vector<std::string> answered;
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            // SDL's boxes are not seen by xdotool's search; the server's tree lists them.
            std::string caption;
            if (const unsigned long box = zubo::testing::FindWindowInTree("loadNode", &caption)) {
                answered.push_back(caption);
                ProgramOutput({"xdotool", "key", "--window", std::to_string(box), "Return"});
            }
            return ReadTextFile(log).find(kLoaderLogged + "JSON layout ") != std::string::npos;
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }))
        << ReadTextFile(log);
    // A box may be seen twice before it goes: each caption counts once in a row. Where no box can be
    // shown, its caption and text go to the standard error instead.
    std::vector<std::string> captions;
    for (std::string& name : answered) {
        name = name.substr(0, name.find('\n'));
        if (captions.empty() || captions.back() != name) {
            captions.push_back(name);
        }
    }
    std::istringstream written(ReadTextFile(run.StandardError().string()));
    for (std::string line; std::getline(written, line);) {
        if (line.rfind("loadNode", 0) == 0 && line.find(':') != std::string::npos) {
            captions.push_back(line.substr(0, line.find(':')));
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"loadNodeWithFile0", "loadNodeWithContent0", "loadNodeWithContent1",
                                                  "loadNodeWithFile1"}));
    EXPECT_NE(
        ReadTextFile(log).find(kLoaderLogged + "JSON layout Node 1 [Node 2 [], Button 3 [Text 4 []], Layout 5 []], "
                                               "its folder ui/loader/"),
        std::string::npos)
        << ReadTextFile(log);

    // The layout entries and the previewed source, alone on the board.
    ASSERT_TRUE(WaitForLine(log, kLoaderLogged + "showing the layout entries")) << ReadTextFile(log);
    ExpectInOrder(
        ReadTextFile(log),
        {kLoaderLogged + "entries Node root [Node map [Node  []], Sprite picture [], ParticleSystemQuad spark [], "
                         "Node sound [Node under []], Button button [], CheckBox check box [], LoadingBar "
                         "loading bar [], Slider slider [], TextAtlas text atlas []]",
         kLoaderLogged + "particles ParticleSystemQuad positioned 2, at most 20",
         kLoaderLogged + "tile map of 1 layers, the first 64.0 x 48.0",
         kLoaderLogged + "audio ComAudio audio/theme.ogg loop True",
         kLoaderLogged + "preview Node Node [Node mover [], Node part [Node inner []], Node sound []], 30 "
                         "frames, 5 tracks, ranges walk True stop True",
         kLoaderLogged + "nested timeline ActionTimeline of 8 frames, playing False",
         preview.substr(0, preview.find('\n')), kLoaderLogged + "showing the layout entries"});
    std::string differences;
    EXPECT_TRUE(zubo::testing::WaitFor(
        [&] {
            ProgramOutput({"import", "-window", std::to_string(window), shot});
            differences = ProgramOutput({ZUBO_NUMPY_PYTHON, pictures, "entries", shot,
                                         (folder / "res" / "ui" / "loader" / "entries").string()});
            return differences.empty();
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }))
        << differences;

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    ExpectInOrder(text, {"sample: exit after", kLoaderLogged + "pending load started",
                         kLoaderLogged + "pending load callback released"});
    EXPECT_EQ(text.find(kLoaderLogged + "the pending load finished after all"), std::string::npos) << text;
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
    EXPECT_EQ(zubo::testing::SanitizerReports(run), std::vector<std::string>{})
        << ReadTextFile(run.StandardError().string());
}

}  // namespace
