// FreeType fonts against python3-freetype's own letters, blends and kernings
// (tests/fixtures/mirel2d/make_font_fixtures.py), and the sharing of their files' bytes.
#include "engine/mirel2d/mirel/fonts/font_free_type.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font_data_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "tests/engine/mirel2d/mirel/fonts/font_expectations.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/temp_path.h"

namespace {

using namespace fonttest;

using mirel2d::FontFreeType;
using mirel2d::GlyphCollection;

// Compares the letters, kernings and metrics of FreeType fonts with recorded values, and follows
// the cached file bytes that fonts of one path share. Fonts are reference counted, so the smart
// pointer used throughout calls release instead of delete. A font takes its outline and size from
// the content scale when it is opened, and later changes reach it when all fonts are reopened. The
// data cache, the UI switches, the director's facts and the FreeType library are process-wide, so
// the order of resets matters within a test.
struct FontDeleter {
    void operator()(FontFreeType* font) const { font->release(); }
};
using FontPtr = std::unique_ptr<FontFreeType, FontDeleter>;

// Returns a null pointer when the font cannot be opened, so callers check it before use; the
// pointer owns the font's one reference.
FontPtr Make(const std::string& path, int size, float outline = 0.0f) {
    return FontPtr(FontFreeType::create(path, size, GlyphCollection::DYNAMIC, nullptr, false, outline));
}

// Whether the address lies in a mapping of the file, as the kernel lists the process's mappings.
bool MappedFrom(const void* address, const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    const auto where = reinterpret_cast<uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
        uintptr_t first = 0, last = 0;
        char dash = 0;
        std::istringstream fields(line);
        // A line starts with two hexadecimal addresses joined by a dash, which the char takes up.
        // The second address is the first one past the mapping, so the test below excludes it.
        fields >> std::hex >> first >> dash >> last;
        if (where >= first && where < last && line.find(path) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class MirelFontFreeTypeTest : public ::testing::Test {
protected:
    void SetUp() override { mirel2d::uiSwitches() = mirel2d::UISwitches(); }
    void TearDown() override {
        mirel2d::uiSwitches() = mirel2d::UISwitches();
        mirel2d::setDirectorFactsSource(nullptr);
        mirel2d::FileUtils::destroyInstance();
    }
};

TEST_F(MirelFontFreeTypeTest, LettersAreFreeTypesOwnInBothFileForms) {
    // The switch is set before each font is opened, so each letter is checked once from a mapped
    // file and once from bytes read into memory.
    for (const bool mapped : {true, false}) {
        mirel2d::uiSwitches().fontFileMapping = mapped;
        for (const GlyphCase& c : kGlyphCases) {
            SCOPED_TRACE(c.font + " " + std::to_string(c.size) + " outline " + std::to_string(c.outline) + " U+" +
                         std::to_string(c.code) + (mapped ? " mapped" : " read"));
            FontPtr font = Make(c.font, c.size, static_cast<float>(c.outline));
            ASSERT_NE(font, nullptr);
            // The outputs start with values that a missing letter must not return, so a call that
            // leaves them untouched fails.
            int32_t width = -1, height = -1, advance = -1;
            mirel2d::Rect rect(9, 9, 9, 9);
            bool needsFree = true;
            unsigned char* bitmap = font->getGlyphBitmap(c.code, &width, &height, &rect, &advance, &needsFree);
            if (!c.found) {
                EXPECT_EQ(bitmap, nullptr);
                EXPECT_EQ(advance, 0);
                EXPECT_EQ(rect.size.width, 0.0f);
                EXPECT_EQ(rect.size.height, 0.0f);
                continue;
            }
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(rect.origin.x, c.rect[0]);
            EXPECT_EQ(rect.origin.y, c.rect[1]);
            EXPECT_EQ(rect.size.width, c.rect[2]);
            EXPECT_EQ(rect.size.height, c.rect[3]);
            EXPECT_EQ(advance, c.advance);
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
            // An outlined letter has two bytes a pixel and a plain one has one: 10 x 12 pixels
            // make 240 or 120 bytes.
            const size_t bytes = static_cast<size_t>(width) * height * (c.outline > 0 ? 2 : 1);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap), bytes), c.bytes);
            // 1-bit strikes and blends are the font's own copies; the rest FreeType's buffer.
            EXPECT_EQ(needsFree, c.outline > 0 || c.font == kKernFont);
            // A buffer that belongs to FreeType must not be deleted here, and it holds the letter
            // only until the face loads another, so the bytes are compared first.
            if (needsFree) {
                delete[] bitmap;
            }
        }
    }
}

TEST_F(MirelFontFreeTypeTest, KerningArraysHoldThePairsBeforeEachLetter) {
    for (const KerningCase& c : kKerningCases) {
        SCOPED_TRACE(c.font + " " + std::to_string(c.size));
        FontPtr font = Make(c.font, c.size);
        ASSERT_NE(font, nullptr);
        int32_t count = 0;
        std::unique_ptr<int32_t[]> kerning(font->getHorizontalKerningForTextUTF16(c.text, &count));
        ASSERT_NE(kerning, nullptr);
        // There is one entry for each UTF-16 unit, the first letter included although nothing
        // stands before it.
        ASSERT_EQ(count, static_cast<int32_t>(c.text.size()));
        EXPECT_EQ(std::vector<int32_t>(kerning.get(), kerning.get() + count), c.kerning);
    }
    FontPtr font = Make(kKernFont, 20);
    int32_t count = 7;
    // An empty text gives no array at all, so callers must allow for null.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"", &count), nullptr);
    EXPECT_EQ(font->getHorizontalKerningForChars(u'A', u'x'), 0) << "a letter the font lacks";
    EXPECT_NE(font->getHorizontalKerningForChars(u'T', u'o'), 0);
}

TEST_F(MirelFontFreeTypeTest, ALongTextsKerningsAreThoseOfItsPairs) {
    // Long texts keep their pairs in tables: first letters by code, the others by glyph.
    FontPtr font = Make(kKernFont, 20);
    ASSERT_NE(font, nullptr);
    std::u16string text;
    // Whole phrases of 16 units are added, so the text ends at 208. It mixes ASCII with accented
    // and Chinese letters and a control character, so that both kinds of table lookup are used.
    while (text.size() < 200) {
        text += u"To AV\u00e9T\u00c5Vx\u4e2dAWo\u007f ";
    }
    // The tables are kept with the face: a second text asks other pairs of the same table, and a
    // face opened again at another size must not answer from the old one.
    const std::u16string reversed(text.rbegin(), text.rend());
    // The reversed text asks for o-T where the first asked for T-o, and the third pass repeats the
    // first text after the scale has changed.
    const std::u16string* texts[] = {&text, &reversed, &text};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 2) {
            mirel2d::setDirectorFactsSource([] {
                mirel2d::DirectorFacts facts;
                facts.contentScaleFactor = 3.0f;
                return facts;
            });
            // The new scale reaches the open font only through this call, which opens its face
            // again at three times the size.
            FontFreeType::reopenAllFontObjects();
        }
        const std::u16string& asked = *texts[pass];
        int32_t count = 0;
        std::unique_ptr<int32_t[]> kerning(font->getHorizontalKerningForTextUTF16(asked, &count));
        ASSERT_EQ(count, static_cast<int32_t>(asked.size()));
        EXPECT_EQ(kerning[0], 0);
        int nonZero = 0;
        for (size_t i = 1; i < asked.size(); ++i) {
            // The pair lookup is the reference: each entry must equal the kerning of its letter
            // with the one before it.
            EXPECT_EQ(kerning[i], font->getHorizontalKerningForChars(asked[i - 1], asked[i])) << i;
            nonZero += kerning[i] != 0 ? 1 : 0;
        }
        // Without this, a font that returned 0 for every pair would pass the loop above.
        EXPECT_GT(nonZero, 0);
    }
}

TEST_F(MirelFontFreeTypeTest, SizesOfOneFileShareOneEntryOfItsBytes) {
    // A copy of its own gives the test a path that no other font uses, so the reference counts
    // below are exact.
    const std::string copy = zubo::testing::TempPath("shared.ttf");
    std::filesystem::copy_file(kDejaVu, copy, std::filesystem::copy_options::overwrite_existing);
    const size_t before = FontFreeType::getFontDataMemorySize();
    FontPtr small = Make(copy, 12);
    FontPtr large = Make(copy, 30);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    const mirel2d::FontData* entry = mirel2d::FontDataCache::find(copy);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->refCount, 2);
    EXPECT_EQ(entry->size, static_cast<int32_t>(std::filesystem::file_size(kDejaVu)));
    EXPECT_TRUE(MappedFrom(entry->bytes.get(), copy)) << "mapped while the switch is on";
    // The key is a copy of the path, as large as it.
    EXPECT_EQ(FontFreeType::getFontDataMemorySize() - before,
              40 + static_cast<size_t>(entry->size) + std::string(copy).capacity());
    EXPECT_GT(large->getFontMaxHeight(), small->getFontMaxHeight());
    EXPECT_GT(large->getFontAscender(), small->getFontAscender());

    // Closing one size lowers the count from 2 to 1 and leaves the bytes in place; closing the
    // last one removes the entry.
    small.reset();
    ASSERT_NE(mirel2d::FontDataCache::find(copy), nullptr) << "the other size keeps the bytes";
    EXPECT_EQ(mirel2d::FontDataCache::find(copy)->refCount, 1);
    large.reset();
    EXPECT_EQ(mirel2d::FontDataCache::find(copy), nullptr);
    EXPECT_FALSE(MappedFrom(entry, copy));
}

TEST_F(MirelFontFreeTypeTest, ReopeningTakesEachFileInTheCurrentForm) {
    const std::string copy = zubo::testing::TempPath("reopened.ttf");
    const std::string doomed = zubo::testing::TempPath("doomed.ttf");
    std::filesystem::copy_file(kDejaVu, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(kDejaVu, doomed, std::filesystem::copy_options::overwrite_existing);
    FontPtr font = Make(copy, 20);
    FontPtr orphan = Make(doomed, 20);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(orphan, nullptr);
    EXPECT_TRUE(MappedFrom(mirel2d::FontDataCache::find(copy)->bytes.get(), copy));

    // The open font still has its mapping at this point; the missing file matters when the fonts
    // are reopened.
    std::filesystem::remove(doomed);
    mirel2d::uiSwitches().fontFileMapping = false;
    // Changing the switch alone does not touch open fonts; this call loads each file again in the
    // form the switch now asks for.
    FontFreeType::reopenAllFontObjects();
    const mirel2d::FontData* entry = mirel2d::FontDataCache::find(copy);
    ASSERT_NE(entry, nullptr);
    // Reopening must replace the old hold rather than add one, or the entry would stay after the
    // font is gone.
    EXPECT_EQ(entry->refCount, 1);
    EXPECT_FALSE(MappedFrom(entry->bytes.get(), copy)) << "read into memory now";
    ASSERT_NE(font->getFace(), nullptr);
    int32_t width = 0, height = 0, advance = 0;
    mirel2d::Rect rect;
    bool needsFree = false;
    EXPECT_NE(font->getGlyphBitmap(u'A', &width, &height, &rect, &advance, &needsFree), nullptr);
    // The first glyph case is the A of this font at size 20, so the reopened face must give the
    // same advance.
    EXPECT_EQ(advance, kGlyphCases[0].advance);

    EXPECT_EQ(orphan->getFace(), nullptr) << "its file is gone";
    // A font that lost its face stays a valid object: it returns no bitmap and an advance of 0,
    // and can still be released.
    EXPECT_EQ(orphan->getGlyphBitmap(u'A', &width, &height, &rect, &advance, &needsFree), nullptr);
    EXPECT_EQ(advance, 0);
    orphan.reset();
    EXPECT_EQ(mirel2d::FontDataCache::find(doomed), nullptr);
}

TEST_F(MirelFontFreeTypeTest, FontsThatCannotOpenAreRefused) {
    const std::string garbage = zubo::testing::TempPath("garbage.ttf");
    // The temporary stream closes with this statement, so the text is on disk before the font is
    // opened.
    std::ofstream(garbage) << "not a font";
    EXPECT_EQ(Make(garbage, 20), nullptr);
    EXPECT_EQ(Make(zubo::testing::TempPath("missing.ttf"), 20), nullptr);
    // The file could be read but not opened as a font, so its bytes must not stay cached without
    // an owner.
    EXPECT_EQ(mirel2d::FontDataCache::find(garbage), nullptr) << "the failed font's entry goes with it";
}

TEST_F(MirelFontFreeTypeTest, LettersLargerThanASharedPageAreRefusedBeforeRasterising) {
    mirel2d::uiSwitches().sharedTextureSize = 256;
    zubo::testing::CapturedMirelLog log;
    int32_t width = 0, height = 0, advance = 0;
    mirel2d::Rect rect;
    bool needsFree = false;
    // The font itself opens at this size; the refusal comes for each letter, when its bitmap is
    // asked for.
    FontPtr huge = Make(kDejaVu, 400);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getGlyphBitmap(u'W', &width, &height, &rect, &advance, &needsFree), nullptr);
    EXPECT_EQ(advance, 0);
    // The letter alone would fit at size 20, but the outline counts towards its size and makes it
    // too large for the page.
    FontPtr wide = Make(kDejaVu, 20, 100000.0f);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getGlyphBitmap(u'W', &width, &height, &rect, &advance, &needsFree), nullptr);
    EXPECT_EQ(log.Count("is larger than a 256-pixel font page"), 2u);
    // At size 200 the same letter fits into the 256 pixels, so the limit does not refuse large
    // letters that have room.
    FontPtr fitting = Make(kDejaVu, 200);
    EXPECT_NE(fitting->getGlyphBitmap(u'W', &width, &height, &rect, &advance, &needsFree), nullptr);
}

TEST_F(MirelFontFreeTypeTest, OutlinesAndSizesFollowTheContentScale) {
    mirel2d::setDirectorFactsSource([] {
        mirel2d::DirectorFacts facts;
        facts.contentScaleFactor = 2.0f;
        return facts;
    });
    FontPtr outlined = Make(kDejaVu, 10, 1.0f);
    ASSERT_NE(outlined, nullptr);
    // The outline is scaled like the size: 1 at scale 2 is 2 pixels.
    EXPECT_EQ(outlined->getOutlineSize(), 2.0f);
    // The outlined font keeps the measures it was opened with, so the scale can go back to its
    // default before the plain font is made.
    mirel2d::setDirectorFactsSource(nullptr);
    FontPtr plain = Make(kDejaVu, 20);
    EXPECT_EQ(outlined->getFontMaxHeight(), plain->getFontMaxHeight()) << "10 at scale 2 draws as 20";
}

TEST_F(MirelFontFreeTypeTest, GlyphCollectionsNameTheirLetters) {
    // The custom text counts only for the CUSTOM collection, so it does not show in the letters
    // returned below.
    FontPtr font(FontFreeType::create(kDejaVu, 12, GlyphCollection::NEHE, "ignored"));
    ASSERT_NE(font, nullptr);
    const std::string nehe = font->getCurrentGlyphCollection();
    // The 94 printable characters from ! to ~ and the space, which comes last, make 95.
    EXPECT_EQ(nehe.size(), 95u);
    EXPECT_EQ(nehe.front(), '!');
    EXPECT_EQ(nehe.substr(nehe.size() - 2), "~ ");
    const size_t plainSize = font->GetMemSize();

    font->setCurrentGlyphCollection(GlyphCollection::ASCII);
    const std::string ascii = font->getCurrentGlyphCollection();
    // The first two characters are not in code order: the quotation mark comes before the
    // exclamation mark.
    EXPECT_EQ(ascii.substr(0, 3), "\"!#");
    EXPECT_EQ(ascii.substr(ascii.size() - 3), "\xc3\xbe ") << "ends at U+00FE and a space";
    // The 94 ASCII characters take one byte each, the 94 from U+00A1 to U+00FE take two in UTF-8,
    // and the space adds one: 94 + 188 + 1 = 283.
    EXPECT_EQ(ascii.size(), 94u + 2u * (0xFE - 0xA1 + 1) + 1u);

    font->setCurrentGlyphCollection(GlyphCollection::CUSTOM, "abc");
    EXPECT_STREQ(font->getCurrentGlyphCollection(), "abc");
    EXPECT_EQ(font->GetMemSize(), plainSize + 5);
    // CUSTOM without a text leaves no collection, which reads as null just as DYNAMIC does.
    font->setCurrentGlyphCollection(GlyphCollection::CUSTOM);
    EXPECT_EQ(font->getCurrentGlyphCollection(), nullptr);
    font->setCurrentGlyphCollection(GlyphCollection::DYNAMIC);
    EXPECT_EQ(font->getCurrentGlyphCollection(), nullptr);
}

TEST_F(MirelFontFreeTypeTest, ShuttingFreeTypeDownLeavesFontsWithoutFaces) {
    FontPtr outlined = Make(kDejaVu, 20, 1.0f);
    ASSERT_NE(outlined, nullptr);
    // The font outlives the library here, so it must lose its face rather than keep one that
    // belongs to a library already closed.
    FontFreeType::shutdownFreeType();
    EXPECT_EQ(outlined->getFace(), nullptr);
    int32_t width = 0, height = 0, advance = 0;
    mirel2d::Rect rect;
    bool needsFree = false;
    EXPECT_EQ(outlined->getGlyphBitmap(u'A', &width, &height, &rect, &advance, &needsFree), nullptr);
    // Opening a font starts the library when it is not running; the older font is then released
    // without a face.
    FontPtr later = Make(kDejaVu, 20);
    EXPECT_NE(later, nullptr) << "FreeType starts again";
}

}  // namespace
