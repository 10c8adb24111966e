// UI pictures in the running client against numpy: a game script (tests/fixtures/pymirel/ui_pixels,
// copied over the UI script of a copy of the sample) shows the director's statistics, a sprite
// batch and an atlas label of a straight picture and a sprite and an atlas label of a premultiplied
// one at opacities 255, 128 and 0 over a coloured layer, a text atlas at scales 1 and 1.5, and a TrueType text on glyph
// pages made small enough that its letters fill several. ui_pixels_scene.py composes what the window must show: the
// statistics within a pixel of numpy's glyph composition, the blends, the cells with the device's
// filter, and the text as python3-freetype's glyphs laid out by tests/fixtures/mirel2d/ttf_text.py.
// A click purges the director's cached data: the text's listeners hear the font atlas's purge and
// reset (the toolkit's traces count them), and the window shows the same text at the same size.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

const fs::path kUiPixelsScene = fs::path(ZUBO_PYMIREL_FIXTURES) / "ui_pixels";
const std::string kSaid = "sample: ui pixels ";

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(UiPixelsProgramTest, StatisticsBlendsTextAtlasesAndAPurgedTextShowNumpysPictures) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-pixels-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const fs::path folder = zubo::testing::CopySampleWithScripts(scratch, kUiPixelsScene, {"ui.py"});
    ASSERT_FALSE(folder.empty());
    const std::string pictures = (folder / "res" / "ui" / "pixels").string();
    const std::string checker = (kUiPixelsScene / "ui_pixels_scene.py").string();
    int status = -1;
    const std::string made = ProgramOutput({ZUBO_NUMPY_PYTHON, checker, "pictures", pictures}, &status);
    ASSERT_EQ(status, 0) << made;
    // Glyph pages of 64 pixels: the text's eight letters of size 40 need several. Traces shown.
    const fs::path config = folder / "zubo.xml";
    std::string settings = ReadTextFile(config.string());
    const size_t end = settings.rfind("</lmq3d>");
    ASSERT_NE(end, std::string::npos);
    settings.insert(end, "\t<mirelui SharedTextureSize='64' LogLevel='-1'/>\n");
    std::ofstream(config) << settings;

    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kSaid + "shown")) << ReadTextFile(log);
    const std::vector<std::string> sized = LinesAfter(ReadTextFile(log), kSaid + "text size ");
    ASSERT_EQ(sized.size(), 1u) << ReadTextFile(log);

    const std::string shot = (scratch.Path() / "shot.png").string();
    auto shows = [&] {
        std::string differences;
        zubo::testing::WaitFor(
            [&] {
                ProgramOutput({"import", "-window", std::to_string(window), shot});
                differences = ProgramOutput({ZUBO_NUMPY_PYTHON, checker, "check", shot, pictures});
                return differences.empty();
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
        return differences;
    };
    EXPECT_EQ(shows(), "");

    // A click where nothing is drawn purges the cached data.
    PointerAt(window, "click", 850, 560);
    ASSERT_TRUE(WaitForLine(log, kSaid + "purged: ")) << ReadTextFile(log);
    const std::string purged = ReadTextFile(log);
    EXPECT_EQ(LinesAfter(purged, kSaid + "purged: "),
              (std::vector<std::string>{"heard 1 purge 1 reset, text size " + sized[0]}))
        << purged;
    // The text's label alone draws on those pages: its two listeners ran once each.
    EXPECT_EQ(CountOf(purged, ": font atlas purged, its letters given back"), 1u) << purged;
    EXPECT_EQ(CountOf(purged, ": font atlas reset, 8 letters laid out again"), 1u) << purged;
    EXPECT_EQ(shows(), "") << "after the purge";

    zubo::testing::SendCloseRequest(window);
    status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
    EXPECT_EQ(text.find("SCRIPT ERROR"), std::string::npos) << text;
}

}  // namespace
