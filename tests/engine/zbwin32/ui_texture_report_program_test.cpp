// The UI's texture reports in the running client: a game script (tests/fixtures/pymirel/ui_texture_report,
// copied over the UI script of a copy of the sample whose zubo.xml packs two pictures into two merged-sprite
// groups) shows the two packed sprites and a text field, and logs the texture cache's report and the debug
// console's answer to "texture". Both list one page of each group before the total, which counts them; the
// window shows each sprite as ImageMagick decodes its picture, and each page, shown whole, the picture in
// the region its sprite shows. Typed "é€😀" (one of them in no GBK
// table) reaches the field whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

const std::string kReport = "sample: texture report ";

// The pictures and the groups that pack them, each on a page of its own.
bool GivePicturesAndGroups(const fs::path& folder) {
    const fs::path pictures = folder / "res" / "ui_merged";
    fs::create_directories(pictures);
    const zubo::testing::CommandResult made = zubo::testing::RunShell(
        "convert -size 40x24 gradient:'#ff2000-#0040ff' PNG32:" + (pictures / "icon_a.png").string() +
        " && convert -size 64x48 radial-gradient:'#20ff60-#400080' PNG32:" + (pictures / "big_b.png").string());
    if (made.status != 0) {
        return false;
    }
    const fs::path config = folder / "zubo.xml";
    std::string text = ReadTextFile(config.string());
    const size_t end = text.rfind("</lmq3d>");
    if (end == std::string::npos) {
        return false;
    }
    text.insert(end,
                "\t<mirelui><MergeSprite Enabled='True'>"
                "<Group Name='icons' Regex='.*ui_merged/icon.*' Algorithm='MaxRects' TextureSize='256'/>"
                "<Group Name='big' Regex='.*ui_merged/big.*' Algorithm='MaxRects' TextureSize='128'/>"
                "</MergeSprite></mirelui>\n");
    std::ofstream(config) << text;
    return true;
}

// The report's lines: both pages, each once, before the total that counts them with the cache's own.
void ExpectPagesBeforeTheTotal(const std::vector<std::string>& lines, const std::string& what) {
    int icons = -1;
    int big = -1;
    int total = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find("_1\""), std::string::npos) << what << ": one page a group: " << line;
        if (line.rfind("\"icons_0\" rc=", 0) == 0) {
            icons = i;
        } else if (line.rfind("\"big_0\" rc=", 0) == 0) {
            big = i;
            EXPECT_NE(line.find(" 128 x 128 @ "), std::string::npos) << line;
        } else if (line.rfind("TextureCache dumpDebugInfo: ", 0) == 0) {
            total = i;
            int counted = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "TextureCache dumpDebugInfo: %d textures", &counted), 1) << line;
            // Each line before the pages is one of the cache's own textures.
            EXPECT_EQ(counted, icons + 2) << what;
        }
    }
    EXPECT_GE(icons, 0) << what;
    EXPECT_EQ(big, icons + 1) << what;
    EXPECT_EQ(total, big + 1) << what;
}

TEST(UiTextureReportProgramTest, ReportsListTheMergedPagesAndTypedTextReachesTheField) {
    ZUBO_REQUIRE_DISPLAY();
    const zubo::testing::ScratchFolder scratch("zubo-ui-texture-report-program-test");
    ASSERT_FALSE(scratch.Path().empty());
    const zubo::testing::ClientRunningElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.Holds());
    const fs::path folder =
        zubo::testing::CopySampleWithScripts(scratch, fs::path(ZUBO_PYMIREL_FIXTURES) / "ui_texture_report", {"ui.py"});
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(GivePicturesAndGroups(folder));
    const pid_t program = zubo::testing::LaunchSample(folder, scratch, {"XDG_DATA_HOME=" + scratch.Path().string()});
    ASSERT_GT(program, 0);
    const zubo::testing::ProgramGuard guard{program};
    const unsigned long window = zubo::testing::FindWindowOfProcess(program, "Zubo Sample");
    const std::string log = (folder / "log" / "log.txt").string();
    ASSERT_NE(window, 0u) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kReport + "shown")) << ReadTextFile(log);
    ASSERT_TRUE(WaitForLine(log, kReport + "console TextureCache dumpDebugInfo")) << ReadTextFile(log);
    std::map<std::string, std::vector<int>> boxes;
    for (const std::string& line : LinesAfter(ReadTextFile(log), kReport + "box ")) {
        char name[64] = {};
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%63s %d %d %d %d", name, &x, &y, &width, &height), 5) << line;
        boxes[name] = {x, y, width, height};
    }
    ASSERT_EQ(boxes.size(), 3u) << ReadTextFile(log);

    const std::string shot = (scratch.Path() / "shot.png").string();
    const std::string rgb = (scratch.Path() / "shot.rgb").string();
    ProgramOutput({"import", "-window", std::to_string(window), shot});
    ProgramOutput({"convert", shot, "-depth", "8", "rgb:" + rgb});
    std::string compare = std::string(ZUBO_NUMPY_PYTHON " " ZUBO_ZBWIN32_FIXTURES "/merged_sprite_pixels.py ") + rgb +
                          " " + std::to_string(zubo::testing::kSampleWindowWidth) + " " +
                          std::to_string(zubo::testing::kSampleWindowHeight);
    for (const char* picture : {"ui_merged/icon_a.png", "ui_merged/big_b.png"}) {
        const std::vector<int>& box = boxes[picture];
        compare +=
            " " + (folder / "res" / picture).string() + " " + std::to_string(box[0]) + " " + std::to_string(box[1]);
    }
    // Each page, shown whole, holds the picture in the region its sprite shows (the region's y runs down
    // the page, the window's up).
    const std::map<std::string, std::vector<int>> pages = {{"ui_merged/icon_a.png", {640, 320}},
                                                           {"ui_merged/big_b.png", {640, 100}}};
    int regions = 0;
    for (const std::string& line : LinesAfter(ReadTextFile(log), kReport + "page ")) {
        char name[64] = {};
        char rotated[8] = {};
        int x = 0, y = 0, width = 0, height = 0, pageWidth = 0, pageHeight = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%63s %d %d %d %d %d %d rotated %7s", name, &x, &y, &width, &height,
                              &pageWidth, &pageHeight, rotated),
                  8)
            << line;
        EXPECT_STREQ(rotated, "False") << line;
        ASSERT_EQ(pages.count(name), 1u) << line;
        EXPECT_EQ(std::vector<int>({width, height}), std::vector<int>(boxes[name].begin() + 2, boxes[name].end()))
            << line;
        compare += " " + (folder / "res" / name).string() + " " + std::to_string(pages.at(name)[0] + x) + " " +
                   std::to_string(pages.at(name)[1] + pageHeight - y - height);
        ++regions;
    }
    EXPECT_EQ(regions, 2) << ReadTextFile(log);
    const zubo::testing::CommandResult pixels = zubo::testing::RunShell(compare);
    EXPECT_EQ(pixels.status, 0) << pixels.output;
    RecordProperty("pixels", pixels.output);

    const std::vector<int>& field = boxes["field"];
    PointerAt(window, "click", field[0] + field[2] / 2, zubo::testing::kSampleWindowHeight - (field[1] + field[3] / 2));
    ASSERT_TRUE(WaitForLine(log, kReport + "field 0 ''")) << ReadTextFile(log);
    // A character at a time, each on a spare key of the map while it is typed.
    const struct {
        const char* keysym;
        const char* typed;
        const char* logged;
    } characters[] = {
        {"eacute", "\xc3\xa9", "'\\xc3\\xa9'"},
        {"EuroSign", "\xe2\x82\xac", "'\\xc3\\xa9\\xe2\\x82\\xac'"},
        {"U1F600", "\xf0\x9f\x98\x80", "'\\xc3\\xa9\\xe2\\x82\\xac\\xf0\\x9f\\x98\\x80'"},
    };
    for (const auto& character : characters) {
        const zubo::testing::KeysymOnSpareKey key(character.keysym);
        ASSERT_TRUE(key.Holds()) << character.keysym;
        ProgramOutput({"env", "LC_ALL=C.UTF-8", "xdotool", "type", character.typed});
        ASSERT_TRUE(WaitForLine(log, kReport + "field 2 " + character.logged)) << ReadTextFile(log);
    }

    zubo::testing::SendCloseRequest(window);
    const int status = zubo::testing::WaitForProgram(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = ReadTextFile(log);
    ExpectPagesBeforeTheTotal(LinesAfter(text, kReport + "cache "), "the cache's report");
    ExpectPagesBeforeTheTotal(LinesAfter(text, kReport + "console "), "the console's answer");
    EXPECT_EQ(text.find("Traceback"), std::string::npos) << text;
}

}  // namespace
