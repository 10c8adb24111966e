// Results a game's UI got wrong, in the running client: a game script
// (tests/fixtures/pymirel/ui_wrong_results, copied over the UI script of a copy of the sample) shows a
// moved and scaled rich label whose two click ranges xdotool clicks where numpy's transform of the label
// puts them; saves a render texture while frames are drawn only every 200th logic frame (the file comes
// with the next drawn frame and equals the window's picture of the texture); loads a layout whose middle
// entry has no options above a white picture, which shows white; finds its writable folder (user
// defaults, saved pictures) in the user's folder, never the game's; and reads an armature file asked
// for by its lower-cased name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/zbwin32/sample_client.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using zubo::testing::LinesAfter;
using zubo::testing::PointerAt;
using zubo::testing::ProgramOutput;
using zubo::testing::ReadTextFile;
using zubo::testing::WaitForLine;

const std::string kSaid = "sample: wrong results ";

bool GiveTheFiles(const fs::path& folder) {
    const fs::path wrong = folder / "res" / "ui" / "wrong";
    fs::create_directories(wrong);
    fs::create_directories(folder / "res" / "armature");
    std::ofstream(folder / "res" / "armature" / "hero.exportjson")
        << R"({"armature_data": [{"arm_id": 0, "name": "hero", "bone_data": []}], "animation_data": [],)"
        << R"( "texture_data": []})";
    const zubo::testing::CommandResult made =
        zubo::testing::RunShell("convert -size 80x60 xc:'#808080' PNG32:" + (wrong / "back.png").string() +
                                " && convert -size 32x32 xc:white PNG32:" + (wrong / "white.png").string() +
                                " && " ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES
                                "/make_blank_options_layout.py " ZUBO_FLATC " " ZUBO_LAYOUT_SCHEMA " " +
                                (wrong / "blank_options.csb").string() +
                                " && " ZUBO_NUMPY_PYTHON " " ZUBO_PYMIREL_FIXTURES "label_scene.py fonts " +
                                (folder / "res" / "ui" / "labels").string());
    return made.status == 0;
}

// numpy's inverse of the label's transform: the window pixel under a point of the label's own space.
std::pair<int, int> PixelOfLabelPoint(const std::string& placement, float x, float y) {
    const zubo::testing::CommandResult pixel = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON) +
        " -c \"import numpy as np, sys; v = [float(t) for t in sys.argv[1:]]; "
        "px, py, s, ax, ay, w, h, x, y = v; m = np.array([[s, 0, px - s * ax * w], [0, s, py - s * ay * h], "
        "[0, 0, 1]]); u = m @ [x, y, 1]; back = np.linalg.inv(m) @ u; assert np.allclose(back[:2], [x, y]); "
        "print(int(np.floor(u[0])), " +
        std::to_string(zubo::testing::kSampleWindowHeight) + " - 1 - int(np.floor(u[1])))\" " + placement + " " +
        std::to_string(x) + " " + std::to_string(y));
    int column = -1;
    int row = -1;
    std::sscanf(pixel.output.c_str(), "%d %d", &column, &row);
    return {column, row};
}

TEST(UiWrongResultsProgramTest, ClicksSavesLayoutsDefaultsAndArmaturesComeOutRight) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-wrong-results-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const fs::path folder =
        zubo::testing::CopySampleWithScripts(scratch, fs::path(ZUBO_PYMIREL_FIXTURES) / "ui_wrong_results", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(GiveTheFiles(folder));
    const fs::path user = scratch.Path() / "data";
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + user.string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kSaid + "shown")) << ReadTextFile(log);

    // The save waits for the next drawn frame, however many logic frames come first.
    ASSERT_TRUE(WaitForLine(log, kSaid + "saved ")) << ReadTextFile(log);
    const std::vector<std::string> saves = LinesAfter(ReadTextFile(log), kSaid + "saved ");
    ASSERT_EQ(saves.size(), 1u);
    char path[512] = {};
    int draws = 0;
    ASSERT_EQ(std::sscanf(saves[0].c_str(), "%511s after %d draws", path, &draws), 2) << saves[0];
    EXPECT_EQ(fs::path(path), user / "zubo" / "saved_rt.png");
    EXPECT_EQ(draws, 0) << "the first drawn frame wrote it, before its after-draw event";

    // The picture saved and the picture shown: PIL reads the file, ImageMagick grabs the window. The
    // texture's centre is at (700, 150); the file's rows run top down like the window's.
    const std::string shot = (scratch.Path() / "shot.png").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    const zubo::testing::CommandResult same = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON) +
        " -c \"import numpy as np, sys; from PIL import Image; "
        "saved = np.asarray(Image.open(sys.argv[1]).convert('RGB'), int); "
        "shot = np.asarray(Image.open(sys.argv[2]).convert('RGB'), int); "
        "top = " +
        std::to_string(zubo::testing::kSampleWindowHeight) +
        " - 150 - 32; "
        "shown = shot[top:top + 64, 700 - 32:700 + 32]; d = np.abs(shown - saved).max(); print(d); "
        "sys.exit(0 if d <= 1 else 1)\" " +
        std::string(path) + " " + shot);
    EXPECT_EQ(same.status, 0) << same.output;

    // The layout's picture under the entry without options: white in its colour and on screen.
    EXPECT_NE(ReadTextFile(log).find(kSaid + "layout picture colour 255 255 255"), std::string::npos)
        << ReadTextFile(log);
    const zubo::testing::CommandResult white = zubo::testing::RunShell(
        std::string(ZUBO_NUMPY_PYTHON) +
        " -c \"import numpy as np, sys; from PIL import Image; "
        "shot = np.asarray(Image.open(sys.argv[1]).convert('RGB'), int); top = " +
        std::to_string(zubo::testing::kSampleWindowHeight) +
        " - 110 - 32; "
        "q = shot[top:top + 32, 110:142]; print(q.min(), q.max()); sys.exit(0 if q.min() >= 254 else 1)\" " +
        shot);
    EXPECT_EQ(white.status, 0) << white.output;

    // Each click range where numpy puts it: the first and the third quarter of the label's width.
    const std::vector<std::string> placed = LinesAfter(ReadTextFile(log), kSaid + "label at ");
    ASSERT_EQ(placed.size(), 1u);
    float px = 0, py = 0, scale = 0, ax = 0, ay = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(placed[0].c_str(), "%f %f scale %f anchor %f %f size %f %f", &px, &py, &scale, &ax, &ay,
                          &width, &height),
              7)
        << placed[0];
    std::string placement;
    for (const float value : {px, py, scale, ax, ay, width, height}) {
        placement += std::to_string(value) + " ";
    }
    for (const auto& [fraction, expected] : {std::pair<float, const char*>{0.25f, "'buy'"}, {0.75f, "'sell'"}}) {
        const auto [column, row] = PixelOfLabelPoint(placement, width * fraction, height / 2);
        ASSERT_GE(column, 0);
        PointerAt(window, "click", column, row);
        ASSERT_TRUE(WaitForLine(log, std::string(expected))) << ReadTextFile(log);
    }
    const std::vector<std::string> clicks = LinesAfter(ReadTextFile(log), kSaid + "click ");
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_NE(clicks[0].find("'buy'"), std::string::npos) << clicks[0];
    EXPECT_NE(clicks.back().find("'sell'"), std::string::npos) << clicks.back();

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_NE(text.find(kSaid + "writable at " + (user / "zubo").string() + "/"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder / "saved_rt.png")) << "nothing written into the game's folder";
    EXPECT_NE(text.find(kSaid + "armature read True"), std::string::npos) << text;
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
}

}  // namespace
