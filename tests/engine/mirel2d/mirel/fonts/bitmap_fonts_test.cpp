// Bitmap-font descriptions in their text and binary forms, read from one Python table
// (tests/fixtures/mirel2d/make_font_fixtures.py), char maps, and their atlases of fixed letters.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/fonts/bm_font_configuration.h"
#include "engine/mirel2d/mirel/fonts/font_atlas.h"
#include "engine/mirel2d/mirel/fonts/font_char_map.h"
#include "engine/mirel2d/mirel/fonts/font_fnt.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/fonts/font_expectations.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using namespace fonttest;

using mirel2d::BMFontConfiguration;

// Loads font fixtures through the configuration, font, atlas and char-map classes and compares the
// results with shared tables and cell arithmetic worked by hand. A bitmap description goes from
// file to configuration to font to atlas, while a char map goes from a plist or an image to its
// font and atlas. The configuration cache, the current autorelease pool and the director's facts
// are process-wide, so the fixture clears them after each test. Tests release the atlases they
// create, but not the fonts or configurations.
class MirelBitmapFontTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Configurations are kept by name, so one parsed here would otherwise be handed to a later
        // test that asks for the same file.
        BMFontConfiguration::removeFNTCache();
        // gtest runs TearDown before it destroys the fixture's members, so pooled objects go while
        // the drawing scope still exists.
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::setDirectorFactsSource(nullptr);
    }
    zubo::testing::DrawingScope scope;
};

TEST_F(MirelBitmapFontTest, TextAndBinaryDescriptionsReadAlike) {
    // One set of expectations serves both forms, so any difference between the two parsers fails
    // under the traced file name.
    for (const char* file : {"probe.fnt", "probe_bin.fnt"}) {
        SCOPED_TRACE(file);
        BMFontConfiguration* configuration = BMFontConfiguration::create(kFixtures + file);
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(configuration->getCommonHeight(), 18);
        // The four sides have different values, so a parser that swaps two of them is caught.
        EXPECT_EQ(configuration->getPadding().top, 1);
        EXPECT_EQ(configuration->getPadding().right, 2);
        EXPECT_EQ(configuration->getPadding().bottom, 3);
        EXPECT_EQ(configuration->getPadding().left, 4);
        // The description's image name comes back joined to the folder of the description.
        EXPECT_EQ(configuration->getAtlasName(), kFixtures + "letters.png");
        std::set<uint32_t> ids;
        for (const FntLetter& letter : kFntLetters) {
            ids.insert(letter.id);
            const mirel2d::BMFontDef* definition = configuration->findFontDef(letter.id);
            ASSERT_NE(definition, nullptr) << letter.id;
            EXPECT_EQ(definition->rect.origin.x, letter.x);
            EXPECT_EQ(definition->rect.origin.y, letter.y);
            EXPECT_EQ(definition->rect.size.width, letter.width);
            EXPECT_EQ(definition->rect.size.height, letter.height);
            EXPECT_EQ(definition->xOffset, letter.xOffset);
            EXPECT_EQ(definition->yOffset, letter.yOffset);
            EXPECT_EQ(definition->xAdvance, letter.xAdvance);
        }
        // Comparing whole sets catches extra letters as well as missing ones, which the lookups
        // above could not.
        EXPECT_EQ(configuration->getCharacterSet(), ids)
            << "no 'chars count' letter, none past U+FFFF, the last line lost";
        for (const FntKerning& pair : kFntKernings) {
            EXPECT_EQ(configuration->getKerning(pair.first, pair.second), pair.amount);
        }
        // A pair with no kerning entry, here C followed by A, reads as 0.
        EXPECT_EQ(configuration->getKerning(67, 65), 0);
        EXPECT_EQ(BMFontConfiguration::create(kFixtures + file), configuration) << "one configuration per name";
    }
}

TEST_F(MirelBitmapFontTest, DamagedDescriptionsGiveNoFont) {
    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(BMFontConfiguration::create(kFixtures + "cut_bin.fnt"), nullptr) << "a block past the end";
    EXPECT_EQ(BMFontConfiguration::create(kFixtures + "zero.fnt"), nullptr);
    // Counted before the missing file is tried, so the two errors belong to the cut and the zero
    // description, one each.
    EXPECT_EQ(log.Count("mirel2d: Error parsing FNTfile "), 2u);
    EXPECT_EQ(mirel2d::FontFNT::create(kFixtures + "missing.fnt"), nullptr);
    EXPECT_TRUE(log.Contains("File not found: " + kFixtures + "missing.fnt"));
    // A line of 700 bytes and a quoted name of more than 256 are read whole.
    BMFontConfiguration* long_lines = BMFontConfiguration::create(kFixtures + "long.fnt");
    ASSERT_NE(long_lines, nullptr);
    // The name adds 120 + 1 + 120 + 1 + 40 + 4 = 286 characters to the fixture folder, so it
    // passes 256 whatever that folder is.
    EXPECT_EQ(long_lines->getAtlasName().size(), kFixtures.size() + 120 + 1 + 120 + 1 + 40 + 4);
    EXPECT_NE(long_lines->findFontDef(65), nullptr);
}

TEST_F(MirelBitmapFontTest, BitmapFontAtlasesHoldEveryLetterFixed) {
    // At scale 2 the pixel numbers of the description and the points of the atlas differ, so a
    // missed conversion shows.
    mirel2d::Director::getInstance()->setContentScaleFactor(2.0f);
    ASSERT_EQ(mirel2d::currentDirectorFacts().contentScaleFactor, 2.0f);
    mirel2d::FontFNT* font = mirel2d::FontFNT::create(kFixtures + "probe.fnt", mirel2d::Vec2(4, 6));
    ASSERT_NE(font, nullptr);
    mirel2d::FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    // The line height is the description's common height of 18, not halved by the scale of 2.
    EXPECT_EQ(atlas->getLineHeight(), 18.0f);
    ASSERT_NE(atlas->getTexture(0), nullptr);
    EXPECT_EQ(atlas->getTexture(0)->getPixelsWide(), 64);
    mirel2d::FontLetterDefinition letter;
    ASSERT_TRUE(atlas->getLetterDefinition(u'C', &letter));
    // C starts at pixel 20, which is 10 points; the offset of 4 pixels adds 2, giving 12.
    EXPECT_EQ(letter.U, 20 / 2.0f + 2) << "x in points plus the offset in points";
    // The vertical offset of 6 pixels is 3 points, added to a row that starts at 0.
    EXPECT_EQ(letter.V, 0 + 3.0f);
    EXPECT_EQ(letter.width, 4.0f);
    EXPECT_EQ(letter.offsetX, -1.0f);
    EXPECT_EQ(letter.xAdvance, 9);
    ASSERT_TRUE(atlas->getLetterDefinition(u'B', &letter));
    EXPECT_EQ(letter.xAdvance, 8) << "the later definition";
    // The struct was last filled for B, and the failed lookup must leave it marked as not valid.
    EXPECT_FALSE(atlas->getLetterDefinition(u'Z', &letter));
    EXPECT_FALSE(letter.validDefinition);
    // Fixed letters carry -1 in place of a count; counted letters in FreeType atlases stay at 0 or
    // above.
    EXPECT_EQ(atlas->getLetters().at(u'A').refCount, -1);
    EXPECT_FALSE(atlas->prepareLetterDefinitions(u"AB")) << "fixed letters are not rendered";

    int32_t count = 0;
    // The caller owns the array, which has one entry for each letter of the text.
    std::unique_ptr<int32_t[]> kerning(font->getHorizontalKerningForTextUTF16(u"ABC", &count));
    ASSERT_EQ(count, 3);
    // Entry i holds the kerning between letters i and i + 1, so A-B gives -2, B-C gives 3 and the
    // last letter, with nothing after it, gives 0. FreeType fonts store the pair before each
    // letter instead.
    EXPECT_EQ(kerning[0], -2) << "the pair (0, 1)";
    EXPECT_EQ(kerning[1], 3);
    EXPECT_EQ(kerning[2], 0);
    atlas->release();
    // The director is a singleton and TearDown does not reset its scale, so it is put back here
    // for the tests that follow.
    mirel2d::Director::getInstance()->setContentScaleFactor(1.0f);
}

TEST_F(MirelBitmapFontTest, CharMapsCutWholeCells) {
    mirel2d::FontCharMap* font = mirel2d::FontCharMap::create(kFixtures + "charmap.plist");
    ASSERT_NE(font, nullptr);
    mirel2d::FontAtlas* atlas = font->createFontAtlas();
    // The first code is 48, so 32 cells cover 48 to 79; the lookups below probe both ends and the
    // codes just outside.
    EXPECT_EQ(atlas->getLetters().size(), 32u);
    EXPECT_EQ(atlas->getLineHeight(), 32.0f);
    mirel2d::FontLetterDefinition letter;
    EXPECT_FALSE(atlas->getLetterDefinition(47, &letter));
    EXPECT_TRUE(atlas->getLetterDefinition(48, &letter));
    EXPECT_TRUE(atlas->getLetterDefinition(79, &letter));
    EXPECT_FALSE(atlas->getLetterDefinition(80, &letter));
    // Code 64 is cell 64 - 48 = 16. With 16 cells to a row it is the first cell of the second row,
    // so U is 0 and V is one cell height, 32.
    ASSERT_TRUE(atlas->getLetterDefinition(64, &letter));
    EXPECT_EQ(letter.U, 0.0f);
    EXPECT_EQ(letter.V, 32.0f);
    EXPECT_EQ(letter.xAdvance, 16);
    atlas->release();

    // 30 x 30 cells: 8 columns and 2 rows of whole cells.
    mirel2d::FontCharMap* partial = mirel2d::FontCharMap::create(kFixtures + "charmap.png", 30, 30, 65);
    ASSERT_NE(partial, nullptr);
    mirel2d::FontAtlas* cut = partial->createFontAtlas();
    // The sheet is 256 x 64 pixels: 256 / 30 gives 8 columns and 64 / 30 gives 2 rows, and the
    // strips left over make no letters.
    EXPECT_EQ(cut->getLetters().size(), 16u);
    cut->release();
    // A first code at the top of the range wraps into the 16-bit letters rather than overflowing.
    mirel2d::FontCharMap* top = mirel2d::FontCharMap::create(kFixtures + "charmap.png", 30, 30, INT32_MAX);
    ASSERT_NE(top, nullptr);
    mirel2d::FontAtlas* wrapped = top->createFontAtlas();
    EXPECT_EQ(wrapped->getLetters().size(), 16u);
    // The low 16 bits of INT32_MAX are 0xFFFF, so the first cell gets that code and the second
    // wraps to 0.
    EXPECT_TRUE(wrapped->getLetterDefinition(0xFFFF, &letter));
    EXPECT_TRUE(wrapped->getLetterDefinition(0, &letter));
    wrapped->release();
    zubo::testing::CapturedMirelLog log;
    EXPECT_EQ(mirel2d::FontCharMap::create(kFixtures + "missing.png", 16, 32, 48), nullptr);
    EXPECT_EQ(mirel2d::FontCharMap::create(kFixtures + "charmap.png", 0, 32, 48), nullptr) << "no cell to cut";
}

}  // namespace
