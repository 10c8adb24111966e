// FreeType atlases on the shared glyph pages: counted letters, idle letters and their eviction (in
// the pages' pixels, also at content scale 2), the page pixels against python3-freetype's letters
// (tests/fixtures/mirel2d/make_font_fixtures.py), and the atlas cache's names and releases.
#include "engine/mirel2d/mirel/fonts/font_atlas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/fonts/font_char_map.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/fonts/font_expectations.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace {

using namespace fonttest;

using mirel2d::FontAtlas;
using mirel2d::FontAtlasCache;
using mirel2d::FontFreeType;
using mirel2d::GlyphCollection;
using mirel2d::SharedFontTexture;

// Prepares, releases and purges letters in FreeType atlases and compares their counts, flags and
// page space, then checks how the cache shares atlases by name. Preparing a text counts each
// occurrence and renders letters that are not in the pages; releasing it counts down, and a letter
// with an image becomes idle at 0. Purging evicts idle letters only and returns their space to the
// shared pages. Those pages, the UI switches, the director's facts and the atlas cache are
// process-wide, so each atlas has to be released by the test that took it.
FontAtlas* MakeAtlas(const std::string& file, int size, GlyphCollection glyphs = GlyphCollection::DYNAMIC) {
    FontFreeType* font = FontFreeType::create(file, size, glyphs, nullptr);
    return font != nullptr ? font->createFontAtlas() : nullptr;
}

class MirelFontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { mirel2d::uiSwitches().ttfFontCacheHotFrames = 0; }
    void TearDown() override {
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        mirel2d::setDirectorFactsSource(nullptr);
        // Assigning a fresh object restores every switch at once, including the one SetUp changed.
        mirel2d::uiSwitches() = mirel2d::UISwitches();
    }
    zubo::testing::DrawingScope scope;
};

TEST_F(MirelFontAtlasTest, LettersAreCountedWhileUsedAndIdleAfter) {
    FontAtlas* atlas = MakeAtlas(kDejaVu, 20);
    ASSERT_NE(atlas, nullptr);
    FontFreeType* same = FontFreeType::create(kDejaVu, 20, GlyphCollection::DYNAMIC, nullptr);
    EXPECT_EQ(atlas->getLineHeight(), static_cast<float>(same->getFontMaxHeight()));
    same->release();
    // Letters are counted by occurrence but rendered once: this text adds 2 to A and 1 to b, so
    // two calls leave them at 4 and 2 after three renders.
    ASSERT_TRUE(atlas->prepareLetterDefinitions(u"Ab A"));
    EXPECT_EQ(atlas->getRenderCount(), 3) << "A, b and the space";
    ASSERT_TRUE(atlas->prepareLetterDefinitions(u"Ab A"));
    EXPECT_EQ(atlas->getRenderCount(), 3) << "nothing is rendered twice";
    EXPECT_EQ(atlas->getLetters().at(u'b').refCount, 2);
    EXPECT_EQ(atlas->getLetters().at(u'A').refCount, 4);

    const FontAtlas::LetterEntry& space = atlas->getLetters().at(u' ');
    EXPECT_TRUE(space.definition.validDefinition) << "it advances";
    // The missing image flag is what keeps the space out of the idle set checked below, although
    // its count also falls to 0.
    EXPECT_EQ(space.flags & FontAtlas::kHasImage, 0);
    EXPECT_GT(space.definition.xAdvance, 0);

    // The first release takes A from 4 to 2 and b from 2 to 1, so nothing is idle until the second
    // one brings both to 0.
    atlas->releaseLetterDefinitions(u"Ab A");
    EXPECT_TRUE(atlas->getIdleLetters().empty());
    atlas->releaseLetterDefinitions(u"Ab A");
    EXPECT_EQ(atlas->getIdleLetters(), (std::set<char16_t>{u'A', u'b'})) << "the space has no image";
    // A release without its prepare stops at 0.
    atlas->releaseLetterDefinitions(u"AAA");
    // Going on to -3 would make the next prepare leave the letter unused, and -1 is the mark of
    // fixed letters in bitmap atlases.
    EXPECT_EQ(atlas->getLetters().at(u'A').refCount, 0);
    // Preparing an idle letter takes it out of the idle set, so a purge can no longer evict it
    // while it is in use.
    atlas->prepareLetterDefinitions(u"A");
    EXPECT_EQ(atlas->getLetters().at(u'A').refCount, 1);
    EXPECT_EQ(atlas->getIdleLetters(), (std::set<char16_t>{u'b'}));
    atlas->release();
}

// The director's end drops the shared pages while a label may still hold its atlas: the atlas must
// then neither free its letters' regions in the dropped pages nor in the pages made after.
TEST_F(MirelFontAtlasTest, AnAtlasOutlivingTheSharedPagesLeavesTheNewPagesAlone) {
    FontAtlas* atlas = MakeAtlas(kDejaVu, 20);
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->prepareLetterDefinitions(u"Ab"));
    // The atlas still counts A and b as used, but from here on it has neither shared pages nor a
    // texture.
    SharedFontTexture::destroyAll();
    EXPECT_EQ(atlas->getSharedTexture(), nullptr);
    EXPECT_EQ(atlas->getTexture(0), nullptr);
    // The new atlas puts the same two letters into new pages, so a region freed with the old
    // atlas's positions could hit letters that are in use.
    FontAtlas* fresh = MakeAtlas(kDejaVu, 21);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->prepareLetterDefinitions(u"Ab"));
    SharedFontTexture* pages = fresh->getSharedTexture();
    ASSERT_NE(pages, nullptr);
    // Taken before the old atlas goes, so that a page lost or added by its release shows in the
    // comparison below.
    const int32_t pageCount = SharedFontTexture::pageCount(false, true);
    // Both letters fall to 0 here with no pages behind them, and the atlas itself is then
    // destroyed in the same state.
    atlas->releaseLetterDefinitions(u"Ab");
    atlas->release();
    EXPECT_EQ(fresh->getSharedTexture(), pages);
    EXPECT_EQ(SharedFontTexture::pageCount(false, true), pageCount);
    EXPECT_TRUE(fresh->getLetters().at(u'A').definition.validDefinition);
    fresh->release();
}

TEST_F(MirelFontAtlasTest, EvictionTakesTheLeastUsedIdleLetters) {
    FontAtlas* atlas = MakeAtlas(kDejaVu, 16);
    SharedFontTexture* shared = atlas->getSharedTexture();
    // The used area before any letter is rendered is the level the page must return to at the end
    // of the test.
    const int32_t area = shared->getPageStats()[0].usedArea;
    atlas->prepareLetterDefinitions(u"abcdefghij");
    // Five letters used more often than the rest, then everything idle but five.
    for (int round = 0; round < 3; ++round) {
        // Each round releases before it prepares, so f to j keep a count of 1 while their use
        // count rises from 1 to 4.
        atlas->releaseLetterDefinitions(u"fghij");
        atlas->prepareLetterDefinitions(u"fghij");
    }
    atlas->releaseLetterDefinitions(u"abcde");
    ASSERT_EQ(atlas->getIdleLetters().size(), 5u);
    // Using a and b once more gives them a use count of 2 against 1 for c, d and e, which decides
    // who stays in the purge.
    atlas->prepareLetterDefinitions(u"ab");
    atlas->releaseLetterDefinitions(u"ab");
    // Ten letters are rendered, so 0.2 allows two idle ones. Of the five idle letters a and b are
    // kept and c, d and e go; f to j are still in use and cannot be evicted.
    atlas->purgeIdleLetters(0.2f);
    EXPECT_EQ(atlas->getIdleLetters(), (std::set<char16_t>{u'a', u'b'})) << "10 letters at 0.2 keep 2, the most used";
    // Eviction clears the resident flag but keeps the letter's entry, which is how its use count
    // survives.
    EXPECT_EQ(atlas->getLetters().at(u'c').flags & FontAtlas::kResident, 0);

    // An evicted letter comes back rendered again, its use counted on.
    const int32_t used = atlas->getLetters().at(u'c').useCount;
    const int32_t renders = atlas->getRenderCount();
    atlas->prepareLetterDefinitions(u"c");
    EXPECT_EQ(atlas->getRenderCount(), renders + 1);
    EXPECT_EQ(atlas->getLetters().at(u'c').useCount, used + 1);
    // Some of these letters are already at 0 and stay there; the rest become idle, so the purge
    // that follows can take everything.
    atlas->releaseLetterDefinitions(u"abcdefghij");
    atlas->purgeTexturesAtlas();
    EXPECT_EQ(atlas->getRenderedCount(), 0);
    EXPECT_EQ(shared->getPageStats()[0].usedArea, area) << "every letter's space came back";
    atlas->release();
}

TEST_F(MirelFontAtlasTest, PagesHoldFreeTypesLettersAndGiveThemBackInPixels) {
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The scale is captured by value because the source stays installed after this turn of the
        // loop has ended.
        mirel2d::setDirectorFactsSource([scale] {
            mirel2d::DirectorFacts facts;
            facts.contentScaleFactor = scale;
            return facts;
        });
        // DejaVu 20 at scale 1 is the python3-freetype case; at scale 2 a font of 10 draws at 20.
        FontAtlas* atlas = MakeAtlas(kDejaVu, static_cast<int>(20 / scale));
        SharedFontTexture* shared = atlas->getSharedTexture();
        const int32_t area = shared->getPageStats()[0].usedArea;
        ASSERT_TRUE(atlas->prepareLetterDefinitions(u"A"));
        const GlyphCase& expected = kGlyphCases[0];
        ASSERT_EQ(expected.code, u'A');
        const FontAtlas::LetterEntry& entry = atlas->getLetters().at(u'A');
        // The entry keeps its place in page pixels and the definition gives it in points: at scale
        // 2 a pixel column of 8 would be a U of 4.
        EXPECT_EQ(entry.definition.U, static_cast<float>(entry.pixelX) / scale);
        EXPECT_EQ(entry.definition.V, static_cast<float>(entry.pixelY) / scale);
        EXPECT_EQ(entry.definition.width, expected.rect[2] / scale);
        // The width is divided by the scale, but the offset and the advance are compared with the
        // expected pixel values unchanged.
        EXPECT_EQ(entry.definition.offsetX, expected.rect[0]);
        EXPECT_EQ(entry.definition.xAdvance, expected.advance);
        auto* device = zubo::testing::RecordedDevice(atlas->getTexture(entry.definition.textureID));
        ASSERT_NE(device, nullptr);
        std::string placed;
        for (int row = 0; row < expected.height; ++row) {
            // The page has one byte for each pixel and its rows are a page width apart, so the
            // letter has to be gathered row by row.
            const size_t at = static_cast<size_t>(entry.pixelY + row) * shared->getPageWidth() + entry.pixelX;
            placed.append(reinterpret_cast<const char*>(device->pixels.data() + at), expected.width);
        }
        EXPECT_EQ(placed, expected.bytes) << "the page holds python3-freetype's letter";
        atlas->releaseLetterDefinitions(u"A");
        // A share of 0 keeps no idle letter, so A is evicted at once.
        atlas->purgeIdleLetters(0.0f);
        // Freeing by the size in points would return only a quarter of the letter's area at scale
        // 2, half in each direction.
        EXPECT_EQ(shared->getPageStats()[0].usedArea, area) << "freed by its pixels";
        EXPECT_TRUE(shared->getShelves().empty());
        atlas->release();
    }
}

TEST_F(MirelFontAtlasTest, PreparedCollectionsGiveTheirSpaceBackWithTheAtlas) {
    FontAtlas* atlas = MakeAtlas(kDejaVu, 12, GlyphCollection::NEHE);
    ASSERT_NE(atlas, nullptr);
    SharedFontTexture* shared = atlas->getSharedTexture();
    // A named collection is rendered while the atlas is made, without a call to prepare its
    // letters.
    EXPECT_EQ(atlas->getLetters().size(), 95u);
    EXPECT_EQ(shared->getPageStats()[0].glyphCount, 94) << "all but the space";
    atlas->release();
    // The letters were not released one by one, so the atlas itself has to give back all 94
    // regions.
    EXPECT_EQ(shared->getPageStats()[0].glyphCount, 0);
    EXPECT_EQ(shared->getPageStats()[0].usedArea, 0);
}

TEST_F(MirelFontAtlasTest, LettersTheFontLacksComeFromTheSystemFont) {
    // The fontTools font has four letters; the rest are drawn by the face fc-match names for it.
    FontAtlas* atlas = MakeAtlas(kKernFont, 20);
    // A is one of the font's own letters and x is not, so one call goes through both sources.
    ASSERT_TRUE(atlas->prepareLetterDefinitions(u"Ax"));
    const FontAtlas::LetterEntry& x = atlas->getLetters().at(u'x');
    EXPECT_NE(x.flags & FontAtlas::kHasImage, 0);
    EXPECT_TRUE(x.definition.validDefinition);
    EXPECT_EQ(x.definition.xAdvance, x.pixelWidth) << "as wide as its inked pixels";
    atlas->release();
}

TEST_F(MirelFontAtlasTest, TheCacheSharesAtlasesByName) {
    mirel2d::TTFConfig config;
    config.fontFilePath = kDejaVu;
    config.fontSize = 18;
    // Each call that returns an atlas takes one hold on it, also when the atlas already exists,
    // and needs its own release.
    FontAtlas* first = FontAtlasCache::getFontAtlasTTF(config);
    config.glyphs = GlyphCollection::NEHE;
    FontAtlas* second = FontAtlasCache::getFontAtlasTTF(config);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "the name keeps DYNAMIC whatever the collection";
    EXPECT_EQ(FontAtlasCache::getAtlasMap().count(kDejaVu + "_DYNAMIC_18_outline_0"), 1u);
    // The return value says that the atlas belongs to the cache, not that it was destroyed; it
    // leaves the map with the second release.
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(second));
    EXPECT_EQ(FontAtlasCache::getAtlasMap().size(), 1u) << "still held once";
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    EXPECT_TRUE(FontAtlasCache::getAtlasMap().empty());

    config.glyphs = GlyphCollection::DYNAMIC;
    config.distanceFieldEnabled = true;
    // With an outline the request for a distance field has no effect, and the name is that of an
    // ordinary outlined atlas.
    config.outlineSize = 1;
    FontAtlas* outlined = FontAtlasCache::getFontAtlasTTF(config);
    EXPECT_EQ(FontAtlasCache::getAtlasMap().count(kDejaVu + "_DYNAMIC_18_outline_1"), 1u) << "no distance field";
    mirel2d::setDirectorFactsSource([] {
        mirel2d::DirectorFacts facts;
        facts.contentScaleFactor = 2.0f;
        return facts;
    });
    config.outlineSize = 0;
    FontAtlas* field = FontAtlasCache::getFontAtlasTTF(config);
    // Without the outline the distance field takes effect, and the requested size of 18 is no
    // longer part of the name.
    EXPECT_EQ(FontAtlasCache::getAtlasMap().count(kDejaVu + "_DYNAMIC_df25_outline_0"), 1u);
    mirel2d::setDirectorFactsSource(nullptr);

    FontAtlas* bitmap = FontAtlasCache::getFontAtlasFNT(kFixtures + "probe.fnt", mirel2d::Vec2(1, 1));
    // The second caller gets the atlas made with offset (1, 1); its own offset of (9, 9) has no
    // effect while that atlas is cached.
    FontAtlas* again = FontAtlasCache::getFontAtlasFNT(kFixtures + "probe.fnt", mirel2d::Vec2(9, 9));
    EXPECT_EQ(bitmap, again) << "the offset is no part of the name";
    EXPECT_EQ(FontAtlasCache::getAtlasMap().count(kFixtures + "probe.fnt_CUSTOM_0"), 1u);

    // Char-map names are whole, however long.
    const std::string image = kFixtures + "charmap.png";
    FontAtlas* cells = FontAtlasCache::getFontAtlasCharMap(image, 16, 32, 48);
    EXPECT_EQ(FontAtlasCache::getAtlasMap().count("name:" + image + "_16_32_48_CUSTOM_0"), 1u);
    // The folders of the long-named bitmap-font image make a path of more than 249 characters.
    const std::string longImage =
        kFixtures + std::string(120, 'a') + "/" + std::string(120, 'b') + "/../../charmap.png";
    ASSERT_GT(longImage.size(), 249u);
    FontAtlas* longA = FontAtlasCache::getFontAtlasCharMap(longImage, 16, 32, 48);
    // The names differ only in the first code, near their end, so a name cut short would give both
    // callers one atlas.
    FontAtlas* longB = FontAtlasCache::getFontAtlasCharMap(longImage, 16, 32, 49);
    ASSERT_NE(longA, nullptr);
    ASSERT_NE(longB, nullptr);
    EXPECT_NE(longA, longB);

    // This atlas is made directly and is not in the cache's map, so the cache refuses it and the
    // test releases it by hand.
    auto* stranger = new FontAtlas(mirel2d::FontCharMap::create(scope.makeTexture(37, 64, 64), 16, 16, 48));
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(stranger));
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
    stranger->release();
    // bitmap and again are the same atlas, listed twice because it was taken twice; the map
    // empties only when holds and releases match.
    for (FontAtlas* atlas : {outlined, field, bitmap, again, cells, longA, longB}) {
        EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(atlas));
    }
    EXPECT_TRUE(FontAtlasCache::getAtlasMap().empty());
}

}  // namespace
