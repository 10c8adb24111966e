// System-font text against python3-freetype's drawing of the face fc-match names
// (tests/fixtures/mirel2d/compose_system_text.py): sizes, word breaks, alignment, clipping, the
// literal ampersand, alpha, an added ".ttf" file and the kept font.
#include "engine/mirel2d/mirel/fonts/bitmap_dc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/fonts/device.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/host_fonts.h"
#include "tests/support/command_run.h"
#include "tests/support/hex_text.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace {

// Pixels take four bytes each with alpha last. The zero sizes remain if the composer's output
// can't be read, so a failed run compares as an empty picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::string rgba;
};

// python3-freetype's picture of the lines in the face fc-match names for the font.
Picture Composed(const std::string& font, int size, int width, int height, int alignment,
                 const mirel2d::Color3B& colour, int alpha, const std::vector<std::string>& lines) {
    const std::string out = zubo::testing::TempPath("system_text.rgba");
    // The arguments are positional, so their order has to match what the composer script reads;
    // the lines follow at the end, however many there are.
    std::vector<std::string> command = {ZUBO_SYSTEM_PYTHON3,
                                        ZUBO_SYSTEM_TEXT_COMPOSER,
                                        out,
                                        font,
                                        std::to_string(size),
                                        std::to_string(width),
                                        std::to_string(height),
                                        std::to_string(alignment),
                                        std::to_string(colour.r),
                                        std::to_string(colour.g),
                                        std::to_string(colour.b),
                                        std::to_string(alpha)};
    for (const std::string& line : lines) {
        // As hex digits, text outside ASCII reaches the script unchanged by any argument or locale
        // handling.
        command.push_back(zubo::testing::HexOf(line));
    }
    const zubo::testing::CommandRun run = zubo::testing::RunCommand(command);
    // A failed run is reported but does not stop the function, which then returns whatever the
    // file holds.
    EXPECT_EQ(run.status, 0) << run.err;
    Picture picture;
    std::ifstream in(out, std::ios::binary);
    in >> picture.width >> picture.height;
    // Reading the height stops at the separator after it. Exactly one byte is taken here; leaving
    // it in would shift every pixel byte by one.
    in.get();
    // Stream buffer iterators pass on every byte, whereas formatted reading would skip pixel bytes
    // that happen to equal a space or a line break.
    picture.rgba.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return picture;
}

Picture Drawn(mirel2d::BitmapDC& dc, const std::string& text, const mirel2d::FontDefinition& definition,
              int alignment) {
    Picture picture;
    // Starts as true, so the check after the call proves that the call itself set it to false.
    bool premultiplied = true;
    const mirel2d::Data data =
        dc.getTextureDataForText(text, definition, alignment, &picture.width, &picture.height, &premultiplied);
    EXPECT_FALSE(premultiplied);
    picture.rgba.assign(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    return picture;
}

// A width or height of 0 sets no limit on that side: the picture grows to the size the text needs.
mirel2d::FontDefinition Definition(const std::string& font, int size, float width = 0, float height = 0) {
    mirel2d::FontDefinition definition;
    definition.fontName = font;
    definition.fontSize = size;
    definition.dimensions = mirel2d::Size(width, height);
    return definition;
}

class MirelBitmapDCTest : public ::testing::Test {
protected:
    // Drops the shared file utilities after each test, so no state in them carries over to the
    // next.
    void TearDown() override { mirel2d::FileUtils::destroyInstance(); }
    // The framework builds a new fixture for every test, so no test starts with a font set by
    // another.
    mirel2d::BitmapDC dc;
};

// Each text is drawn by the BitmapDC and by the composer, and size and pixels must match exactly.
// The composer is given lines that are already broken, so a wrong word break in the BitmapDC shows
// up as a different picture.
TEST_F(MirelBitmapDCTest, TextsShowAsPythonFreetypeDrawsThem) {
    const mirel2d::Color3B white(255, 255, 255);
    const struct {
        const char* what;
        std::string text;
        std::string font;
        int size;
        float width, height;
        // The case names show how to read it: the high hex digit places the text vertically and
        // the low one horizontally. 0x23 is bottom and centred, 0x32 is vertically centred and
        // right.
        int alignment;
        mirel2d::Color3B colour;
        int alpha;
        // The line breaks expected, written out by hand. A case with a smaller height still lists
        // all its lines, because clipping cuts pixels and not lines.
        std::vector<std::string> lines;
    } cases[] = {
        {"one line, as large as the text", "Hello", "DejaVu Sans", 20, 0, 0, 0x11, white, 255, {"Hello"}},
        {"the ampersand is drawn", "a&b", "DejaVu Sans", 20, 0, 0, 0x11, white, 255, {"a&b"}},
        {"line breaks", "ab\ncd", "DejaVu Sans", 16, 0, 0, 0x11, white, 255, {"ab", "cd"}},
        {"words wrap within the width",
         "hello world wide",
         "DejaVu Sans",
         20,
         80,
         0,
         0x11,
         white,
         255,
         {"hello", "world", "wide"}},
        {"a word wider than the width stays whole",
         "abcdefghij",
         "DejaVu Sans",
         20,
         40,
         0,
         0x11,
         white,
         255,
         {"abcdefghij"}},
        {"centred lines at the bottom", "ab\nabcdef", "DejaVu Sans", 18, 120, 80, 0x23, white, 255, {"ab", "abcdef"}},
        {"right and vertically centred", "xy", "DejaVu Sans", 18, 100, 50, 0x32, white, 255, {"xy"}},
        {"a smaller height clips", "ab\ncd\nef", "DejaVu Sans", 20, 60, 30, 0x11, white, 255, {"ab", "cd", "ef"}},
        {"colour with alpha 128", "Ag", "DejaVu Sans", 24, 0, 0, 0x11, mirel2d::Color3B(200, 40, 10), 128, {"Ag"}},
        {"the Chinese desktop font", "中文字", "微软雅黑", 20, 0, 0, 0x11, white, 255, {"中文字"}},
        {"CJK letters wrap one by one",
         "中文字体",
         "WenQuanYi Micro Hei",
         20,
         50,
         0,
         0x11,
         white,
         255,
         {"中文", "字体"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mirel2d::FontDefinition definition = Definition(c.font, c.size, c.width, c.height);
        definition.fontFillColor = c.colour;
        definition.fontAlpha = static_cast<uint8_t>(c.alpha);
        const Picture drawn = Drawn(dc, c.text, definition, c.alignment);
        // The BitmapDC is asked for the Chinese name and has to find this face by itself, while
        // the composer is told the face directly.
        const std::string face = c.font == "微软雅黑" ? "WenQuanYi Micro Hei" : c.font;
        const Picture expected = Composed(face, c.size, static_cast<int>(c.width), static_cast<int>(c.height),
                                          c.alignment, c.colour, c.alpha, c.lines);
        EXPECT_EQ(drawn.width, expected.width);
        EXPECT_EQ(drawn.height, expected.height);
        // Compared as a boolean, because an equality check would print both pixel strings in full
        // on a failure.
        EXPECT_TRUE(drawn.rgba == expected.rgba) << "the pixels differ";
    }
}

TEST_F(MirelBitmapDCTest, AnAlphaOf128HalvesEveryCoverage) {
    mirel2d::FontDefinition definition = Definition("DejaVu Sans", 20);
    const Picture full = Drawn(dc, "W", definition, 0x11);
    definition.fontAlpha = 128;
    const Picture half = Drawn(dc, "W", definition, 0x11);
    // Stops the test when the sizes differ, since the loop below indexes both pictures by the
    // length of one.
    ASSERT_EQ(full.rgba.size(), half.rgba.size());
    // Starts at the fourth byte and goes on by four, so only alpha bytes are visited.
    for (size_t i = 3; i < full.rgba.size(); i += 4) {
        // The product is cut off and not rounded: a coverage of 255 becomes 128, and 100 becomes
        // 50 from 50.2. The cast to uint8_t comes first because char may be signed, and 255 would
        // then count as -1.
        ASSERT_EQ(static_cast<uint8_t>(half.rgba[i]),
                  static_cast<int>(static_cast<uint8_t>(full.rgba[i]) * 128 / 255.0));
    }
}

TEST_F(MirelBitmapDCTest, ATtfFontNameAddsItsFileForTheProcess) {
    // The file's title names the family it holds.
    const zubo::testing::ScratchFolder folder("zubo-bitmap-dc");
    const std::string file = (folder.Path() / "ZuboKern.ttf").string();
    std::filesystem::copy_file(ZUBO_FONT_FIXTURES "kern.ttf", file, std::filesystem::copy_options::overwrite_existing);
    // A lookup for an unknown family may still name some other font, so the test asks only that
    // the path is not this file.
    EXPECT_NE(mirel2d::HostFonts::matchFace("ZuboKern").path, file) << "unknown before it is added";
    // The whole path is given as the font name. The BitmapDC adds the file and then uses its
    // title, without folder and extension, as the face name.
    const Picture drawn = Drawn(dc, "AVTo", Definition(file, 20), 0x11);
    EXPECT_EQ(dc.getFaceName(), "ZuboKern");
    EXPECT_EQ(dc.getCustomFontPath(), file);
    const Picture expected = Composed(file, 20, 0, 0, 0x11, mirel2d::Color3B(255, 255, 255), 255, {"AVTo"});
    EXPECT_EQ(drawn.width, expected.width);
    EXPECT_TRUE(drawn.rgba == expected.rgba);

    // Choosing another font takes the added file out again: the custom path is empty and the
    // family no longer leads to it.
    EXPECT_TRUE(dc.setFont("DejaVu Sans", 20));
    EXPECT_EQ(dc.getCustomFontPath(), "");
    EXPECT_NE(mirel2d::HostFonts::matchFace("ZuboKern").path, file) << "removed with the font";
}

TEST_F(MirelBitmapDCTest, TheSameNameAndSizeKeepTheFont) {
    ASSERT_TRUE(dc.setFont("DejaVu Sans", 20));
    const void* face = dc.getFace();
    EXPECT_TRUE(dc.setFont("DejaVu Sans", 20));
    // The same pointer shows that the second call kept the face and did not open it again.
    EXPECT_EQ(dc.getFace(), face);
    EXPECT_TRUE(dc.setFont("fonts/DejaVu Sans", 0)) << "the part after the last slash, the height kept";
    // A size of 0 sets no height of its own, and the font ends up with the default one.
    EXPECT_EQ(dc.getFontHeight(), mirel2d::BitmapDC::kDefaultFontHeight);
    EXPECT_TRUE(dc.setFont("DejaVu Sans", 21));
    // Not compared with the earlier pointer: a new face may be allocated at the address of the one
    // just released, so a difference can't be relied on.
    EXPECT_NE(dc.getFace(), nullptr);
    EXPECT_EQ(dc.getFontHeight(), 21);
}

TEST_F(MirelBitmapDCTest, MeasuresAndEmptyTexts) {
    ASSERT_TRUE(dc.setFont("DejaVu Sans", 20));
    const mirel2d::BitmapDC::Extent none = dc.sizeWithText(u"", 0, 0);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    const mirel2d::BitmapDC::Extent one = dc.sizeWithText(u"ab", 0, 0);
    const mirel2d::BitmapDC::Extent two = dc.sizeWithText(u"ab\nab", 0, 0);
    // The width is that of the widest line, so a second equal line adds only height.
    EXPECT_EQ(two.cx, one.cx);
    EXPECT_EQ(two.cy, 2 * one.cy);
    // Two points more than one word needs, which is too narrow for both words and forces the break
    // at the space.
    const mirel2d::BitmapDC::Extent wrapped = dc.sizeWithText(u"ab ab", 0, one.cx + 2);
    EXPECT_EQ(wrapped.cx, one.cx) << "the space where the line broke takes no room";
    EXPECT_EQ(wrapped.cy, two.cy);

    zubo::testing::CapturedMirelLog log;
    int width = 0, height = 0;
    bool premultiplied = false;
    EXPECT_TRUE(
        dc.getTextureDataForText("", Definition("DejaVu Sans", 20), 0x11, &width, &height, &premultiplied).isNull());
}

TEST_F(MirelBitmapDCTest, DimensionsBeyondATextureGiveNoPixels) {
    zubo::testing::CapturedMirelLog log;
    // 100000 fits an int, but 100000 * 100000 * 4 bytes goes far beyond 32 bits. 3.0e38 is near
    // the largest float and outside the range of int, where a conversion is undefined in C++.
    for (const float side : {100000.0f, 3.0e38f}) {
        int width = 0, height = 0;
        bool premultiplied = false;
        EXPECT_TRUE(dc.getTextureDataForText("a", Definition("DejaVu Sans", 20, side, side), 0x11, &width, &height,
                                             &premultiplied)
                        .isNull());
    }
    // One message for each of the two sides tried.
    EXPECT_EQ(log.Count("is larger than a texture"), 2u);
}

TEST(MirelDeviceTest, AScreenWithoutADisplayHasTheDefaultDpi) {
    // Has to come before the first question for the dpi. It changes the environment of the whole
    // process, so tests that run later have no display either.
    unsetenv("DISPLAY");
    EXPECT_EQ(mirel2d::Device::getScreenDpi(), mirel2d::Device::kDefaultDpi);
    EXPECT_EQ(mirel2d::BitmapDC::sharedInstance().getDPI(), mirel2d::Device::kDefaultDpi);
}

}  // namespace
