/*
 * Compares Font with reference numbers and pixels that RunReference obtains for the same
 * characters, sizes and effects. The tests build a font on the fixture's texture manager, ask it
 * for glyph records or text measures, and check advances, offsets and the alphas stored in the
 * font's atlas pages. Other tests cover the state a font keeps between calls: which setters drop
 * the cached glyphs, and what callers get when a family, size or glyph cannot be served. Glyphs
 * are made on request, so a setter that resets the font has to be followed by a new GetGlyph
 * before an image is examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/render/text/font.h"
#include "engine/render/text/font_image.h"
#include "engine/render/text/glyph_atlas.h"
#include "tests/engine/render/text/text_test_support.h"

namespace zubo::render {
namespace {

using text_test::CellAlphas;
using text_test::kUtf8;
using text_test::ReferenceFont;
using text_test::ReferenceGlyph;

class FontTest : public text_test::TextFixture {
protected:
    std::unique_ptr<Font> MakeFont(float size, bool smoothing) {
        FontParams params;
        params.name = "test";
        params.family = text_test::kDefaultFamilyGbk;
        params.size = size;
        params.smoothing = smoothing;
        return std::make_unique<Font>(textures, &toolkit::RenderSystemFonts::Instance(), params);
    }

    // The glyph's image and advance equal python3-freetype's drawing of the character.
    void ExpectGlyph(Font& font, const ReferenceGlyph& reference, bool effect) {
        // GetGlyph takes one 16-bit code unit, so reference codes must stay below 0x10000 or the
        // cast would ask for another character.
        const FontGlyphRecord* record = font.GetGlyph(static_cast<uint16_t>(reference.code));
        ASSERT_NE(record, nullptr) << reference.code;
        EXPECT_EQ(record->advance, static_cast<float>(reference.advance)) << reference.code;
        // With an effect, the reference's main numbers describe the effect image, and the plain
        // glyph is checked separately against plainAlphas further down.
        const FontImage* image = effect ? record->effectImage : record->image;
        ASSERT_NE(image, nullptr) << reference.code;
        EXPECT_EQ(image->Width(), reference.width) << reference.code;
        EXPECT_EQ(image->Height(), reference.height) << reference.code;
        EXPECT_EQ(image->Offset()[0], static_cast<float>(reference.left)) << reference.code;
        EXPECT_EQ(image->Offset()[1], static_cast<float>(reference.top)) << reference.code;
        EXPECT_EQ(CellAlphas(AtlasOf(font, *image), *image), reference.alphas) << reference.code;
        if (effect) {
            EXPECT_EQ(CellAlphas(AtlasOf(font, *record->image), *record->image), reference.plainAlphas)
                << reference.code;
        }
    }

    // An image knows its texture but not its atlas, so the page is found by comparing texture
    // pointers. With no match the first page is returned, which requires the font to have at least
    // one.
    static const GlyphAtlas& AtlasOf(const Font& font, const FontImage& image) {
        for (const auto& atlas : font.GetAtlases()) {
            if (atlas->GetTexture() == image.GetAtlas()) {
                return *atlas;
            }
        }
        return *font.GetAtlases().front();
    }
};

TEST_F(FontTest, TheDefaultFamilyOpensTheFaceFcMatchGivesWithItsMetricsAndGlyphs) {
    for (const bool smoothing : {false, true}) {
        std::unique_ptr<Font> font = MakeFont(9.0f, smoothing);
        // The arguments are family, size, mode (65 smoothed, 2 unsmoothed), effect, blur radius,
        // blur target and then the decimal character codes. 20013 is U+4E2D, 19968 is U+4E00 and
        // 21000 is U+5208.
        const ReferenceFont reference =
            text_test::RunReference(std::string("'") + text_test::kCjkFamily + "' 9 " + (smoothing ? "65" : "2") +
                                    " plain 0 0 65 103 49 32 20013 19968 21000");
        ASSERT_EQ(reference.glyphs.size(), 7u);
        EXPECT_EQ(font->GetAscent(1.0f), static_cast<float>(reference.ascent));
        // The descent is negative below the baseline, so subtracting it adds to the height: an
        // ascent of 8 and a descent of -2 give 10, or 20 at scale 2.
        EXPECT_EQ(font->GetHeight(2.0f), 2.0f * static_cast<float>(reference.ascent - reference.descent));
        EXPECT_EQ(font->GetLineSpacing(1.0f), static_cast<float>(reference.lineHeight));
        // U+4E00 and U+5208 have a zero low byte: each keeps a cell of its own.
        for (const ReferenceGlyph& glyph : reference.glyphs) {
            ExpectGlyph(*font, glyph, false);
        }
    }
}

TEST_F(FontTest, MeasuringFollowsTheAdvancesAndCellsOfTheReferenceGlyphs) {
    std::unique_ptr<Font> font = MakeFont(9.0f, false);
    const std::u16string text = u"Ag 中A\r\ngg";
    std::string codes;
    // Only the distinct printable characters are requested, giving " 65 103 32 20013". The later A
    // and g reuse those entries, and the line breaks need no glyph.
    for (const char16_t unit : std::u16string(u"Ag 中")) {
        codes += " " + std::to_string(static_cast<int>(unit));
    }
    const ReferenceFont reference =
        text_test::RunReference(std::string("'") + text_test::kCjkFamily + "' 9 2 plain 0 0" + codes);
    ASSERT_EQ(reference.glyphs.size(), 4u);
    const auto find = [&](char16_t unit) {
        // The search result is dereferenced without a check for the end, so unit must be one of
        // the four characters requested above.
        return *std::find_if(reference.glyphs.begin(), reference.glyphs.end(),
                             [unit](const ReferenceGlyph& glyph) { return glyph.code == unit; });
    };
    // The font's rules over python3-freetype's numbers: a wrap before a glyph whose cell would pass
    // the width, the widest extent of a glyph's cell, the line width of the advances.
    const auto expected = [&](float scale, float maxWidth, int* lines) {
        *lines = 1;
        // line is the pen position within the current line, and widest is the furthest right edge
        // of a cell on the lines so far.
        float line = 0.0f;
        float widest = 0.0f;
        for (const char16_t unit : text) {
            if (unit == u'\r' || unit == u'\n') {
                ++*lines;
                line = 0.0f;
                continue;
            }
            const ReferenceGlyph glyph = find(unit);
            // The cell's right edge relative to the pen is its left bearing plus its width, which
            // can differ from the advance.
            const float layout = static_cast<float>(glyph.width + glyph.left) * scale;
            // A limit of 0 turns wrapping off. The comparison is strict: with a limit of 20 and a
            // cell reaching 6, a pen at 14 stays on the line and a pen at 15 wraps. A cell wider
            // than the limit adds a line even when the pen is already at 0.
            if (maxWidth > 0.0f && line + layout > maxWidth) {
                ++*lines;
                line = 0.0f;
            }
            widest = std::max(widest, line + layout);
            line += static_cast<float>(glyph.advance) * scale;
        }
        // line was reset at every break, so only the last line's advances compete with the cells.
        // They win when the text ends in a glyph whose advance passes its cell.
        return std::max(widest, line);
    };
    // The literal is split because a hex escape takes as many hex digits as follow it: "\xADA"
    // would be read as one escape that swallows the letter A.
    const std::string utf8 =
        "Ag \xE4\xB8\xAD"
        "A\r\ngg";
    for (const float maxWidth : {0.0f, 20.0f, 9.0f}) {
        for (const float scale : {1.0f, 1.5f}) {
            int32_t lines = 0;
            int wanted = 0;
            const float width = font->MeasureText(utf8.c_str(), scale, kUtf8, maxWidth, &lines);
            // The widths are compared exactly, so the expectation works in float too and scales
            // each glyph before adding it. This call also fills wanted, which the next check
            // reads.
            EXPECT_EQ(width, expected(scale, maxWidth, &wanted)) << maxWidth << " " << scale;
            EXPECT_EQ(lines, wanted) << maxWidth << " " << scale;
        }
    }
    // "\r\n" is two line starts.
    int32_t lines = 0;
    font->MeasureText("a\r\nb", 1.0f, kUtf8, 0.0f, &lines);
    EXPECT_EQ(lines, 3);

    const int advanceA = find(u'A').advance;
    const int advanceG = find(u'g').advance;
    const float fits = static_cast<float>(advanceA + advanceG);
    // MeasureFit accepts a width that the advances fill exactly. Half a pixel less drops the
    // second character, and the result falls from 2 to 1.
    EXPECT_EQ(font->MeasureFit("Agg", 0, fits, 1.0f, kUtf8), 2);
    EXPECT_EQ(font->MeasureFit("Agg", 0, fits - 0.5f, 1.0f, kUtf8), 1);
    // The result is an index from the start of the string and not a count from the given position:
    // starting at 1 with ample room gives 3, not 2. Starting at the end returns the end.
    EXPECT_EQ(font->MeasureFit("Agg", 1, 100.0f, 1.0f, kUtf8), 3);
    EXPECT_EQ(font->MeasureFit("Agg", 3, 100.0f, 1.0f, kUtf8), 3);
    // Here a width of 0 means no room at all, unlike MeasureText, where 0 means no limit.
    EXPECT_EQ(font->MeasureFit("Agg", 0, 0.0f, 1.0f, kUtf8), 0);
}

TEST_F(FontTest, OutlineShadowAndBlurImagesFollowTheRulesAsNumpyAppliesThem) {
    struct Case {
        const char* effect;
        int32_t radius;
        int32_t target;
    };
    for (const Case& c : {Case{"outline", 0, 0}, Case{"outline", 1, 0}, Case{"outline", 2, 2}, Case{"outline", 1, 1},
                          Case{"shadow", 0, 0}, Case{"plain", 1, 0}}) {
        // A new font per case keeps the effect and blur settings of one case out of the next.
        std::unique_ptr<Font> font = MakeFont(12.0f, true);
        if (std::string(c.effect) == "outline") {
            font->SetOutline(true);
        } else if (std::string(c.effect) == "shadow") {
            font->SetShadow(true);
        }
        font->SetBlurRadius(c.radius);
        font->SetBlurTarget(c.target);
        const ReferenceFont reference =
            text_test::RunReference(std::string("'") + text_test::kCjkFamily + "' 12 65 " + c.effect + " " +
                                    std::to_string(c.radius) + " " + std::to_string(c.target) + " 65 20013");
        ASSERT_EQ(reference.glyphs.size(), 2u);
        for (const ReferenceGlyph& glyph : reference.glyphs) {
            SCOPED_TRACE(std::string(c.effect) + " " + std::to_string(c.radius) + " " + std::to_string(c.target));
            // The plain case has a blur radius but neither outline nor shadow, so its main image
            // is compared and no effect image is read.
            ExpectGlyph(*font, glyph, std::string(c.effect) != "plain");
        }
    }
}

TEST_F(FontTest, OutlineAndShadowExcludeEachOtherAndEachChangeResetsTheFont) {
    std::unique_ptr<Font> font = MakeFont(9.0f, false);
    // A cell marked in the first atlas: the atlas a reset makes holds none (a new atlas may well take the
    // old one's address).
    auto mark = [&font] { return font->GetAtlases().front()->Allocate("mark", 4, 4, {0.0f, 0.0f}) != nullptr; };
    // Finding the cell again proves that the cached page survived, since a reset leaves a page
    // without it.
    auto marked = [&font] { return font->GetAtlases().front()->Find("mark") != nullptr; };
    ASSERT_NE(font->GetGlyph(u'A'), nullptr);
    ASSERT_TRUE(mark());
    font->SetOutline(true);
    EXPECT_TRUE(font->GetOutline());
    EXPECT_FALSE(font->GetShadow());
    EXPECT_FALSE(marked());
    // The glyph cached before the change had no outline. Asking again must build a record that
    // carries an effect image.
    EXPECT_NE(font->GetGlyph(u'A')->effectImage, nullptr);

    // The previous reset removed the marked cell, so it is placed again before the next change is
    // observed.
    ASSERT_TRUE(mark());
    font->SetShadow(true);
    EXPECT_TRUE(font->GetShadow());
    EXPECT_FALSE(font->GetOutline());
    EXPECT_FALSE(marked());

    // Colours and smoothing change no glyph.
    ASSERT_TRUE(mark());
    font->SetShadowColor(0x80102030);
    font->SetOutlineColor(0x80405060);
    font->SetSmoothing(true);
    // Shadow is already on, so setting it to the same value must keep the cache.
    font->SetShadow(true);
    EXPECT_TRUE(marked());
}

TEST_F(FontTest, Weight550IsBoldAnd549Regular) {
    std::unique_ptr<Font> font = MakeFont(12.0f, true);
    const ReferenceFont regular =
        text_test::RunReference(std::string("'") + text_test::kCjkFamily + "' 12 65 plain 0 0 65");
    ASSERT_EQ(regular.glyphs.size(), 1u);
    font->SetWeight(549);
    EXPECT_FALSE(font->GetSettings().IsBold());
    ExpectGlyph(*font, regular.glyphs[0], false);
    font->SetWeight(550);
    EXPECT_TRUE(font->GetSettings().IsBold());
    // The glyph is requested again after the weight change, so that the image compared is the one
    // made at weight 550.
    const FontImage* bold = font->GetGlyph(u'A')->image;
    ASSERT_NE(bold, nullptr);
    // The face has no bold style: the service makes it heavier.
    EXPECT_NE(CellAlphas(AtlasOf(*font, *bold), *bold), regular.glyphs[0].alphas);
}

TEST_F(FontTest, TheSpaceGetsACellButNoPixelsAndControlCodesNoRecord) {
    std::unique_ptr<Font> font = MakeFont(9.0f, false);
    const FontGlyphRecord* space = font->GetGlyph(u' ');
    ASSERT_NE(space, nullptr);
    ASSERT_NE(space->image, nullptr);
    EXPECT_GT(space->advance, 0.0f);
    // Line feed and 0x1A give a null record, not a record without an image, so callers must test
    // the record before reading its fields.
    EXPECT_EQ(font->GetGlyph(10), nullptr);
    EXPECT_EQ(font->GetGlyph(0x1A), nullptr);
    // The line cell: 10 by 3 white pixels, offset (-1, -1).
    FontImage* line = font->GetLineImage();
    ASSERT_NE(line, nullptr);
    // The rectangle holds left, top, right and bottom, and lies one pixel inside the cell on each
    // side: a 10 by 3 cell spans x 2 to 10 and y 2 to 3. Starting at (2, 2) makes it the first
    // cell of its page, although the space was requested earlier.
    EXPECT_EQ(line->Rect(), (std::array<int32_t, 4>{2, 2, 10, 3}));
    EXPECT_EQ(line->Offset(), (std::array<float, 2>{-1.0f, -1.0f}));
}

TEST_F(FontTest, AFamilyTheServiceCannotOpenLogsAndGivesNoGlyphImages) {
    FontParams params;
    params.name = "none";
    params.family = "No Such Family";
    params.size = 0.0f;
    Font font(textures, &toolkit::RenderSystemFonts::Instance(), params);
    EXPECT_TRUE(log.Contains("font param not support: family:"));
    const FontGlyphRecord* record = font.GetGlyph(u'A');
    // Both outcomes are accepted: no record at all, or a record without an image.
    EXPECT_TRUE(record == nullptr || record->image == nullptr);
}

// A glyph whose cell no empty atlas holds gets no image, whatever asks for it and how often: its pixels are
// not made and no atlas is added for it.
TEST_F(FontTest, GlyphsNoAtlasCanHoldGetNoImageAndAddNoAtlas) {
    FontParams params;
    params.name = "small pages";
    params.family = text_test::kDefaultFamilyGbk;
    params.size = 96.0f;
    // A 64-pixel page is too small for a W at size 96 but still takes a full stop.
    params.atlasSize = 64;
    Font font(textures, &toolkit::RenderSystemFonts::Instance(), params);
    for (const bool outline : {false, true}) {
        font.SetOutline(outline);
        // The second pass starts with one page again, because switching the outline on resets the
        // font.
        ASSERT_EQ(font.GetAtlases().size(), 1u);
        // Repeated requests would reveal a failed glyph that adds a page on each attempt. The
        // record itself still exists, and only its images are null.
        for (int i = 0; i < 5; ++i) {
            const FontGlyphRecord* wide = font.GetGlyph(u'W');
            ASSERT_NE(wide, nullptr);
            EXPECT_EQ(wide->image, nullptr);
            EXPECT_EQ(wide->effectImage, nullptr);
        }
        EXPECT_EQ(font.GetAtlases().size(), 1u) << "outline " << outline;
        // A full stop is small enough for the page.
        const FontGlyphRecord* stop = font.GetGlyph(u'.');
        ASSERT_NE(stop, nullptr);
        EXPECT_NE(stop->image, nullptr);
        // The effect image must exist in the outline pass and be absent in the plain one, so its
        // presence is compared with the flag itself.
        EXPECT_EQ(stop->effectImage != nullptr, outline);
    }
}

// The service would draw every glyph whole at the size asked: a size beyond the device's largest side is
// refused before the face is opened, and the font gives no glyph images.
TEST_F(FontTest, SizesBeyondTheDevicesLargestSideAreRefused) {
    const uint32_t largest = device.GetCaps().maxTextureSize;
    FontParams params;
    params.name = "huge";
    params.family = text_test::kDefaultFamilyGbk;
    params.size = static_cast<float>(largest) + 1.0f;
    Font font(textures, &toolkit::RenderSystemFonts::Instance(), params);
    // std::to_string prints a float with six decimals, so a largest side of 4096 is expected as
    // "4097.000000" for the size and "4096" for the limit.
    EXPECT_TRUE(log.Contains("font size " + std::to_string(static_cast<float>(largest) + 1.0f) +
                             " is refused: the device's largest side is " + std::to_string(largest)));
    EXPECT_FALSE(log.Contains("font param not support"));
    const FontGlyphRecord* record = font.GetGlyph(u'A');
    EXPECT_TRUE(record == nullptr || record->image == nullptr);
    // A refusal is not final: once a size within the limit is set, the same font object makes
    // glyph images.
    font.SetSize(12.0f);
    ASSERT_NE(font.GetGlyph(u'A'), nullptr);
    EXPECT_NE(font.GetGlyph(u'A')->image, nullptr);
}

}  // namespace
}  // namespace zubo::render
