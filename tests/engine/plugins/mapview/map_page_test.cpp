// The map page: its length around the key, its structure as Python's html.parser reads it
// (tests/fixtures/mapview/check_page.py), and how the view reads the page's answers and hands it texts.
#include "engine/plugins/mapview/map_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/plugins/mapview/map_view_win32.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::mapview {
namespace {

// The page is built from a head, the encoded key and a tail, and these tests pin each of them
// along with the text that passes between page and view. Exact sizes and a parsed outline catch
// any change to the page's wording or functions. ReadNumbers is checked for answers coming from
// the page and ScriptString for texts going into it. No web view is started, so none of this needs
// a display.
constexpr char kDefaultService[] = "https://api.map.baidu.com";
constexpr char kKey[] = "0123456789abcdefABCDEF0123456789";

TEST(MapPageTest, TheKeyFollowsTheInterfacesQueryBetweenTheTwoParts) {
    EXPECT_EQ(ServiceAddress(), kDefaultService);
    EXPECT_EQ(PageHead(kDefaultService).size(), 378u);
    EXPECT_EQ(PageTail().size(), 4319u);
    const std::string page = MakePage(kKey, kDefaultService);
    // 378 bytes of head, 32 of key and 4319 of tail make 4729; this key has no character that
    // encoding would lengthen.
    EXPECT_EQ(page.size(), 4729u);
    const std::string source = std::string(kDefaultService) + "/api?v=3.0&ak=" + kKey + "\"></script>";
    EXPECT_NE(page.find(source), std::string::npos);
    // A part measured together with its literal's terminating zero would leave a NUL in the middle
    // of the page.
    EXPECT_EQ(page.find('\0'), std::string::npos);
}

TEST(MapPageTest, KeysAreEncodedAndOverlongOnesRefused) {
    struct Case {
        std::string key;
        std::string inPage;
    };
    // A quote or angle bracket would end the script's address and an ampersand would start another
    // query parameter, so they are percent-encoded; bytes outside ASCII are encoded one by one.
    // The closing quote in each expected text proves that the key ends there.
    const Case cases[] = {
        {"abcXYZ019", "ak=abcXYZ019\""},
        {"a\"><script>x", "ak=a%22%3E%3Cscript%3Ex\""},
        {"k&ip=1", "ak=k%26ip%3D1\""},
        {"\xe4\xbd\xa0", "ak=%E4%BD%A0\""},
    };
    for (const Case& c : cases) {
        const std::string page = MakePage(c.key, kDefaultService);
        EXPECT_NE(page.find(c.inPage), std::string::npos) << c.key;
        EXPECT_EQ(page.find("<script>x"), std::string::npos);
    }
    // Each slash becomes %2F, so 341 of them fill 1023 bytes. The 342 letters below are refused
    // although they would stay 342 bytes long: the limit counts the key before encoding.
    EXPECT_EQ(MakePage(std::string(341, '/'), kDefaultService).size(), 378u + 341u * 3 + 4319u);
    EXPECT_TRUE(MakePage(std::string(342, 'a'), kDefaultService).empty());
}

TEST(MapPageTest, HtmlParserSeesTheDocumentsParts) {
    const std::string path = testing::TempPath("mapview-page.html");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script reads it.
    std::ofstream(path, std::ios::binary) << MakePage(kKey, kDefaultService);
    const std::string report = testing::CommandOutput(std::string(ZUBO_MAPVIEW_PYTHON3) + " " + ZUBO_MAPVIEW_FIXTURES +
                                                      "/check_page.py " + path);
    // The report is compared whole, so adding, renaming or dropping a page function means changing
    // the list here too.
    EXPECT_EQ(report,
              "doctype html\n"
              "meta content-type text/html; charset=utf-8\n"
              "meta viewport initial-scale=1.0, user-scalable=no\n"
              "style body, html,#allmap width: 100%;height: 100%;overflow: hidden;margin:0;"
              "font-family:\"微软雅黑\";\n"
              "script src https://api.map.baidu.com/api?v=3.0&ak=0123456789abcdefABCDEF0123456789\n"
              "title 地图展示\n"
              "body div allmap empty\n"
              "after html: style .anchorBL display:none;\n"
              "after html: script initialize(23.132282, 113.379792, 15) enableMapClick: false\n"
              "functions addCircle bd_decrypt convertCoordinate convertToBaiduCoord convertToLatLng getAltitude "
              "getLatLngBounds getLocation getMaxZoom getMinZoom getZoom initialize moveMark outOfChina "
              "removeMark setAltitude setControlEnabled setLocation setMapStyle setScrollEnabled "
              "setZoom setZoomEnabled transformLat transformLon\n");
}

TEST(MapPageTest, AnswersAreReadPieceByPiece) {
    struct Case {
        const char* text;
        double first;
        double second;
    };
    // Runs of commas count as one separator, and each piece belongs to the next output. A piece
    // that is not a number to its last character leaves its output alone but still uses it up:
    // "x,113.25" keeps the first at -1 and sets the second. A leading space spoils a piece, and a
    // third piece is ignored.
    const Case cases[] = {
        {"23.5,113.25", 23.5, 113.25},
        {"23.5", 23.5, -1.0},
        {"23.5,,,113.25", 23.5, 113.25},
        {",,23.5,113.25", 23.5, 113.25},
        {"x,113.25", -1.0, 113.25},
        {"23.5x,1e-7", -1.0, 1e-7},
        {"", -1.0, -1.0},
        {"NaN,2", std::nan(""), 2.0},
        {"1,2,3", 1.0, 2.0},
        {" 1,2", -1.0, 2.0},
    };
    for (const Case& c : cases) {
        double first = -1.0;
        double second = -1.0;
        double* const outputs[] = {&first, &second};
        ReadNumbers(c.text, outputs);
        // NaN is unequal to itself, so that row cannot go through the equality check.
        if (std::isnan(c.first)) {
            EXPECT_TRUE(std::isnan(first)) << c.text;
        } else {
            EXPECT_EQ(first, c.first) << c.text;
        }
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(MapPageTest, TextsBecomeSingleQuotedScriptStrings) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The backslash has to be escaped as well as the quote. If the quote alone were, the input \'
    // would become \\', an escaped backslash followed by a quote that ends the string. Line
    // breaks, which may not stand in a quoted script string, become \x0a and \x0d, and UTF-8 bytes
    // pass unchanged.
    const Case cases[] = {
        {"style-1", "style-1"},
        {"a'b", "a\\'b"},
        {"a\\'); alert(1); ('", "a\\\\\\'); alert(1); (\\'"},
        {"line\nfeed\r", "line\\x0afeed\\x0d"},
        {"\xe4\xbd\xa0", "\xe4\xbd\xa0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptString(c.text), c.escaped) << c.text;
    }
}

}  // namespace
}  // namespace zubo::mapview
