/*
 * Checks fonts from two sources: desktop fonts made by Win32FontContext, and fonts made by
 * FreeTypeFontManager from files added to it. Both are singletons, so what one test selects or
 * registers is still there for the next one in the same process. Rendering goes through
 * Win32FontContext for both sources: a test selects a font, asks for glyphs, and selects null at
 * the end so that no font stays current. The FontFileTest cases depend on their suite setup, which
 * turns the manager on and adds the files before the first of them runs.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/client/free_type_font.h"
#include "engine/client/free_type_font_manager.h"
#include "engine/client/system_font.h"
#include "engine/client/win32_font_context.h"
#include "engine/client/zubo_font.h"

// Expected bitmaps and metrics come from FreeType opened here on its own, on the packaged
// font files (fonts-wqy-microhei, fonts-dejavu-core).
namespace zubo::toolkit {
namespace {

// A collection with more than one face: index 0 is opened as the reference for the plain family,
// and index 1 is expected for the Mono one.
const std::string kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
// Written as byte escapes so that the name does not depend on the encoding of this source file. It
// serves both as the expected default name and as a family to ask for.
const char* const kHeiTiGbk = "\xBA\xDA\xCC\xE5";

// A face opened by FreeType directly at a pixel size.
class ReferenceFace {
public:
    // A width of 0 tells FreeType to use the pixel height for both directions. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    ReferenceFace(const std::string& file, int index, unsigned pixels) {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, file.c_str(), index, &face), 0);
        EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, pixels), 0);
    }
    // The face has to go before its library: FT_Done_FreeType also frees the faces that are still
    // open, so the other order would release the face twice.
    ~ReferenceFace() {
        if (face != nullptr)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    // The returned slot belongs to the face and is overwritten by the next call, so a caller must
    // finish comparing one glyph before it renders another.
    FT_GlyphSlot Render(uint32_t code, FT_Int32 flags) {
        EXPECT_EQ(FT_Load_Char(face, code, flags), 0);
        EXPECT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        return face->glyph;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Goes straight to the desktop context, past the font files; SystemFont further down is the
// counterpart that asks the manager first.
std::shared_ptr<ZuboFont> DesktopFont(const char* name, float size) {
    FontDesc desc;
    desc.name = name;
    desc.size = size;
    return Win32FontContext::Instance().CreateFont(desc);
}

// The expected lfHeight comes from 12 * 96 / 72 = 16. Its minus sign is the LOGFONT way of asking
// for a character height instead of a cell height.
TEST(DesktopFontTest, ChineseDefaultNameOpensTheCjkFamilyWithItsMetrics) {
    EXPECT_STREQ(Win32FontContext::GetDefaultFaceName(), kHeiTiGbk);
    std::shared_ptr<ZuboFont> font = DesktopFont(kHeiTiGbk, 12.0f);
    ASSERT_NE(font, nullptr);
    auto* desktop = foundation::QueryFace<Win32SystemFont>(font.get());
    ASSERT_NE(desktop, nullptr);
    // The font answers to the general system font type but not to the font-file type, so the two
    // sources can be told apart by type.
    EXPECT_TRUE(font->IsOfType(kSystemFontTypeId));
    EXPECT_FALSE(font->IsOfType(FreeTypeSystemFont::kTypeId));
    EXPECT_EQ(font->desc.kind, 5u);
    // 12 points at 96 pixels per inch.
    EXPECT_EQ(desktop->GetLogFont().lfHeight, -16);
    EXPECT_EQ(desktop->GetLogFont().lfWeight, 400);
    EXPECT_STREQ(desktop->GetFontHandle()->family_name, "WenQuanYi Micro Hei");

    // Opened at 16 pixels, the size that 12 points come to.
    ReferenceFace reference(kCjkFile, 0, 16);
    const FT_Size_Metrics& metrics = reference.face->size->metrics;
    // FreeType gives these metrics in 64ths of a pixel, with the descender below the baseline
    // negative. Both are rounded away from the baseline: a descender of -205 is -3.2 pixels, and
    // negating, rounding up and negating again gives -4, where a plain ceil would give -3 and cut
    // the glyph.
    EXPECT_EQ(font->ascender, std::ceil(metrics.ascender / 64.0f));
    EXPECT_EQ(font->descender, -std::ceil(-metrics.descender / 64.0f));
    EXPECT_EQ(font->height, font->ascender - font->descender);
    EXPECT_GE(font->lineHeight, font->height);
}

TEST(DesktopFontTest, GreyLevelsFollowTheQuality) {
    struct Case {
        int32_t quality;
        uint32_t levels;
    };
    // The values sit on both sides of each step: 5 still gives 5 levels and 6 gives 17, then 17
    // still gives 17 and 18 gives 65. The values 0 and 255 cover the ends.
    const Case cases[] = {{0, 5}, {2, 5}, {5, 5}, {6, 17}, {17, 17}, {18, 65}, {65, 65}, {255, 65}};
    std::shared_ptr<ZuboFont> font = DesktopFont(kHeiTiGbk, 12.0f);
    ASSERT_NE(font, nullptr);
    // RenderGlyph takes no font argument and draws with the selected one, so the loop cannot run
    // without this.
    ASSERT_TRUE(Win32FontContext::Instance().SelectFont(font));
    ReferenceFace reference(kCjkFile, 0, 16);
    // Rendered once and read in each pass, which works because nothing else is loaded into this
    // face. FT_LOAD_NO_BITMAP passes over bitmaps embedded in the font, so the outline is what
    // gets compared.
    FT_GlyphSlot expected = reference.Render(0x4E2D, FT_LOAD_NO_BITMAP);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        std::shared_ptr<FontGlyph> glyph = Win32FontContext::Instance().RenderGlyph(0x4E2D, c.quality);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->greyLevels, c.levels);
        ASSERT_EQ(glyph->width, expected->bitmap.width);
        ASSERT_EQ(glyph->rows, expected->bitmap.rows);
        EXPECT_EQ(glyph->left, expected->bitmap_left);
        EXPECT_EQ(glyph->top, expected->bitmap_top);
        // The advance is in 64ths of a pixel, so the shift leaves whole pixels: 1024 becomes 16.
        EXPECT_EQ(glyph->advanceX, expected->advance.x >> 6);
        EXPECT_EQ(glyph->advanceY, 0);
        EXPECT_EQ(glyph->pitch, static_cast<int32_t>((glyph->width + 3) / 4 * 4));
        EXPECT_EQ(glyph->bufferSize, static_cast<uint32_t>(glyph->pitch) * glyph->rows);
        uint8_t darkest = 0;
        for (uint32_t y = 0; y < glyph->rows; ++y) {
            for (uint32_t x = 0; x < static_cast<uint32_t>(glyph->pitch); ++x) {
                // The two buffers can have different pitches, so each is indexed with its own.
                const uint8_t value = glyph->buffer[y * glyph->pitch + x];
                // Coverage from 0 to 255 is scaled to 0 up to levels - 1 and rounded: 128 at 5
                // levels is 128 * 4 / 255 = 2.008, so 2, and 255 gives 4. Bytes between the width
                // and the pitch are padding and must be 0.
                const long want =
                    x < glyph->width
                        ? std::lround(expected->bitmap.buffer[y * expected->bitmap.pitch + x] * (c.levels - 1) / 255.0)
                        : 0;
                ASSERT_EQ(value, want) << "at " << x << "," << y;
                darkest = std::max(darkest, value);
            }
        }
        // At least one pixel has to reach the top level, so a blank glyph cannot pass.
        EXPECT_EQ(darkest, c.levels - 1);
    }
    EXPECT_TRUE(Win32FontContext::Instance().SelectFont(nullptr));
}

TEST(DesktopFontTest, PitchRoundsWidthUpToFourBytes) {
    // Zero stays zero and 4 is already a multiple of four, while 5 moves on to 8.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {13, 16}};
    for (const auto& [width, pitch] : cases)
        EXPECT_EQ(Win32SystemFont::PitchForWidth(width), pitch) << width;
}

TEST(DesktopFontTest, SelectingTwiceKeepsTheDeviceAndNullRestoresIt) {
    Win32FontContext& context = Win32FontContext::Instance();
    // Clears any earlier selection first, so that the object read next is the one in place when no
    // font is selected.
    ASSERT_TRUE(context.SelectFont(nullptr));
    FT_FaceRec_* before = context.GetSelectedObject();
    std::shared_ptr<ZuboFont> first = DesktopFont(kHeiTiGbk, 12.0f);
    std::shared_ptr<ZuboFont> second = DesktopFont("DejaVu Sans", 20.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const FT_FaceRec_* firstFace = foundation::QueryFace<Win32SystemFont>(first.get())->GetFontHandle();

    EXPECT_TRUE(context.SelectFont(first));
    EXPECT_EQ(context.GetSelectedObject(), firstFace);
    EXPECT_TRUE(context.SelectFont(first));
    EXPECT_EQ(context.GetSelectedObject(), firstFace);
    EXPECT_TRUE(context.SelectFont(second));
    // Going from one font to another without null in between must not replace the saved object. If
    // the first font's face were saved here, selecting null below would bring that face back
    // instead of the original.
    EXPECT_EQ(context.GetSavedObject(), before);
    EXPECT_EQ(context.GetCurrentFont(), second);
    EXPECT_TRUE(context.SelectFont(nullptr));
    EXPECT_EQ(context.GetSelectedObject(), before);
    EXPECT_EQ(context.GetCurrentFont(), nullptr);
    // With nothing selected there is no font to draw with, and the result is null.
    EXPECT_EQ(context.RenderGlyph('A', 65), nullptr);
}

// The gap is what the height leaves beyond the span from ascender to descender. In the first case
// 55 - (40 + 10) = 5, so the line is 55 + 5 = 60; in the second 16 - (12 + 4) = 0, so it stays 16.
TEST(FontLineHeightTest, IsTheHeightPlusTheLineGap) {
    EXPECT_EQ(FreeTypeFont::LineHeightOf(40.0f, -10.0f, 55.0f), 60.0f);
    EXPECT_EQ(FreeTypeFont::LineHeightOf(12.0f, -4.0f, 16.0f), 16.0f);
}

// The child process reports through its exit code: 0 when the manager is off, the file adds
// nothing and the family is unknown, otherwise 1.
TEST(FontFileOffTest, AddingWhileFreeTypeIsOffRegistersNothing) {
    // The threadsafe style starts the test program anew instead of only forking, so the child does
    // not inherit a manager that other tests have already turned on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, where nothing has turned FreeType on yet.
    EXPECT_EXIT(
        {
            FreeTypeFontManager& manager = FreeTypeFontManager::Instance();
            const bool off = !manager.IsEnabled() && manager.AddFontFile(kDejaVu + "DejaVuSerif.ttf") == 0 &&
                             manager.FindFamily("DejaVu Serif") == nullptr;
            std::exit(off ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Font files are added once per process: a family slot, once filled, stays filled.
class FontFileTest : public ::testing::Test {
protected:
    // Enabling comes first, since adding a file while the manager is off registers nothing. The
    // counts are kept for the tests because adding the same file later gives 0. The regular serif
    // file is added a second time for exactly that case.
    static void SetUpTestSuite() {
        FreeTypeFontManager& manager = FreeTypeFontManager::Instance();
        manager.SetEnabled(true);
        serifCount = manager.AddFontFile(kDejaVu + "DejaVuSerif.ttf");
        serifItalicCount = manager.AddFontFile(kDejaVu + "DejaVuSerif-Italic.ttf");
        serifAgainCount = manager.AddFontFile(kDejaVu + "DejaVuSerif.ttf");
        sansCount = manager.AddFontFile(kDejaVu + "DejaVuSans.ttf");
        cjkCount = manager.AddFontFile(kCjkFile);
        missingCount = manager.AddFontFile("/no/such/folder/font.ttf");
    }

    static std::shared_ptr<ZuboFont> SystemFont(const std::string& name, float size, bool bold = false,
                                                bool italic = false) {
        FontDesc desc;
        desc.name = name;
        desc.size = size;
        desc.bold = bold;
        desc.italic = italic;
        return FreeTypeFontManager::Instance().CreateSystemFont(desc);
    }

    // Null means that the font is not served by a font file, which is how the tests notice a
    // fallback to the desktop. The raw pointer adds no ownership, so callers keep the font while
    // they use it.
    static FreeTypeFont* FaceFontOf(const std::shared_ptr<ZuboFont>& font) {
        auto* system = foundation::QueryFace<FreeTypeSystemFont>(font.get());
        return system != nullptr ? system->GetFaceFont().get() : nullptr;
    }

    static inline uint32_t serifCount = 0, serifItalicCount = 0, serifAgainCount = 0, sansCount = 0, cjkCount = 0,
                           missingCount = 0;
};

TEST_F(FontFileTest, EachFreeSlotRegistersOnceAndPathsKeepBackslashes) {
    EXPECT_EQ(serifCount, 1u);
    EXPECT_EQ(serifItalicCount, 1u);
    EXPECT_EQ(serifAgainCount, 0u);
    EXPECT_EQ(sansCount, 1u);
    // Both faces of the collection register, each under its own family name.
    EXPECT_EQ(cjkCount, 2u);
    EXPECT_EQ(missingCount, 0u);
    const FontFamilyFaces* serif = FreeTypeFontManager::Instance().FindFamily("DejaVu Serif");
    ASSERT_NE(serif, nullptr);
    // A face id of 0 marks an empty slot. Only regular and italic files were added for this
    // family, so the two bold slots stay empty.
    EXPECT_NE(serif->regular, 0u);
    EXPECT_NE(serif->italic, 0u);
    EXPECT_EQ(serif->bold, 0u);
    EXPECT_EQ(serif->boldItalic, 0u);
    EXPECT_EQ(FreeTypeFontManager::GetFacePath(serif->regular),
              "\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSerif.ttf");
}

TEST_F(FontFileTest, StyleRequestsFallBackInTheirOrder) {
    const FontFamilyFaces* serif = FreeTypeFontManager::Instance().FindFamily("DejaVu Serif");
    ASSERT_NE(serif, nullptr);
    struct Case {
        bool bold;
        bool italic;
        uint32_t face;
        bool italicFace;
    };
    // With the bold slots empty, bold falls back to the regular face, while bold italic gives up
    // the weight and keeps the slant.
    const Case cases[] = {{false, false, serif->regular, false},
                          {true, false, serif->regular, false},
                          {false, true, serif->italic, true},
                          {true, true, serif->italic, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bold << c.italic);
        std::shared_ptr<ZuboFont> font = SystemFont("DejaVu Serif", 14.0f, c.bold, c.italic);
        FreeTypeFont* face = FaceFontOf(font);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetFaceId(), c.face);
        // The description tells the style of the face that serves it.
        EXPECT_FALSE(font->desc.bold);
        EXPECT_EQ(font->desc.italic, c.italicFace);
        EXPECT_EQ(font->desc.kind, 5u);
    }
}

TEST_F(FontFileTest, MetricsComeFromTheCachedSize) {
    // The size counts as pixels here, not points, and 17.6 is rounded to the nearest whole size,
    // hence the reference at 18.
    std::shared_ptr<ZuboFont> font = SystemFont("DejaVu Sans", 17.6f);
    ASSERT_NE(FaceFontOf(font), nullptr);
    ReferenceFace reference(kDejaVu + "DejaVuSans.ttf", 0, 18);
    const FT_Size_Metrics& metrics = reference.face->size->metrics;
    EXPECT_EQ(font->ascender, metrics.ascender / 64.0f);
    EXPECT_EQ(font->descender, metrics.descender / 64.0f);
    EXPECT_EQ(font->height, metrics.height / 64.0f);
    // The same rule as LineHeightOf: height plus the gap, height - (ascender - descender), written
    // out as one sum.
    EXPECT_EQ(font->lineHeight, 2 * font->height - font->ascender + font->descender);
}

TEST_F(FontFileTest, EachFaceOfACollectionOpensAtItsOwnIndex) {
    for (const auto& [family, index] : {std::pair<std::string, long>{"WenQuanYi Micro Hei", 0},
                                        std::pair<std::string, long>{"WenQuanYi Micro Hei Mono", 1}}) {
        std::shared_ptr<ZuboFont> font = SystemFont(family, 16.0f);
        FreeTypeFont* face = FaceFontOf(font);
        ASSERT_NE(face, nullptr) << family;
        FT_Size size = nullptr;
        // The size object belongs to the cache manager, so it is read at once and not released
        // here.
        ASSERT_EQ(FTC_Manager_LookupSize(face->GetCacheManager(), face->GetScaler(), &size), 0);
        EXPECT_EQ(size->face->face_index, index);
        EXPECT_STREQ(size->face->family_name, family.c_str());
    }
}

TEST_F(FontFileTest, GlyphsMatchFreeTypeAndMissingOnesDrawAStar) {
    std::shared_ptr<ZuboFont> font = SystemFont("DejaVu Sans", 24.0f);
    ASSERT_NE(FaceFontOf(font), nullptr);
    Win32FontContext& context = Win32FontContext::Instance();
    ASSERT_TRUE(context.SelectFont(font));
    // Selecting the system font makes its face font current on the font-file side.
    EXPECT_EQ(FreeTypeFontManager::Instance().GetCurrentFont().get(), FaceFontOf(font));
    ReferenceFace reference(kDejaVu + "DejaVuSans.ttf", 0, 24);
    // Each pair holds the code asked for and the code that should be drawn. The font has no glyph
    // for the last one, so a star stands in for it.
    const std::pair<uint32_t, uint32_t> cases[] = {{'A', 'A'}, {0xE9, 0xE9}, {0x10FFFD, '*'}};
    for (const auto& [code, drawn] : cases) {
        SCOPED_TRACE(code);
        std::shared_ptr<FontGlyph> glyph = context.RenderGlyph(code, 2);
        ASSERT_NE(glyph, nullptr);
        FT_GlyphSlot expected = reference.Render(drawn, FT_LOAD_DEFAULT);
        // The quality of 2 has no effect on a font-file glyph; a desktop glyph would have 5 levels
        // at that setting.
        EXPECT_EQ(glyph->greyLevels, 256u);
        ASSERT_EQ(glyph->width, expected->bitmap.width);
        ASSERT_EQ(glyph->rows, expected->bitmap.rows);
        // The pitch is FreeType's own, without the rounding to four bytes that desktop glyphs get,
        // so the whole buffer can be compared in one go below.
        ASSERT_EQ(glyph->pitch, expected->bitmap.pitch);
        EXPECT_EQ(glyph->left, expected->bitmap_left);
        EXPECT_EQ(glyph->top, expected->bitmap_top);
        // linearHoriAdvance is a 16.16 fixed-point number, so the shift drops the fraction: 16.4
        // pixels, stored as about 1074790, becomes 16.
        EXPECT_EQ(glyph->advanceX, expected->linearHoriAdvance >> 16);
        EXPECT_EQ(glyph->bufferSize, static_cast<uint32_t>(glyph->pitch) * glyph->rows);
        EXPECT_TRUE(std::equal(glyph->buffer.get(), glyph->buffer.get() + glyph->bufferSize, expected->bitmap.buffer));
    }
    EXPECT_TRUE(context.SelectFont(nullptr));
}

TEST_F(FontFileTest, FamiliesListAddedAndDesktopNamesOnce) {
    std::vector<std::string> names;
    FreeTypeFontManager::Instance().ListFamilies(names);
    // One name from an added file, one from the second face of the collection, and one that only
    // the desktop provides.
    for (const char* want : {"DejaVu Serif", "WenQuanYi Micro Hei Mono", kHeiTiGbk}) {
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    }
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST_F(FontFileTest, UnknownFamiliesFallBackToTheDesktop) {
    std::shared_ptr<ZuboFont> font = SystemFont(kHeiTiGbk, 12.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTypeId(), Win32SystemFont::kTypeId);
    FontDesc desc;
    desc.name = "DejaVu Sans";
    // The family is registered this time, but a negative size still gets no font-file face.
    desc.size = -3.0f;
    EXPECT_EQ(FaceFontOf(FreeTypeFontManager::Instance().CreateSystemFont(desc)), nullptr);
}

}  // namespace
}  // namespace zubo::toolkit
