// The shared glyph pages on the recording device layer: shelves, padding, placement from the end of
// the free span, pages added and dropped, immediate uploads without copies and one upload per dirty
// page with them.
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/cold_cache.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/recording_hal.h"

namespace {

using mirel2d::SharedFontTexture;
using zubo::testing::RecordingHalTexture;

// Places letters on 64 x 64 pages and checks two sides of the result: the bookkeeping in
// SharedFontTexture, such as shelves, page statistics and dirty spans, and the bytes that reached
// the recorded device texture. The fixture sets the page size before a test asks for a shared
// texture by its pair of flags. Tests that depend on the upload path set ttfFontCacheHotFrames
// before that request too: zero means direct uploads, a positive number gives each page a copy
// that flush uploads and later lets go cold. Expected positions follow from the page size and the
// padding.
constexpr int32_t kPage = 64;

// A letter of w x h bytes per pixel whose every byte is value.
std::vector<unsigned char> Letter(int32_t w, int32_t h, int32_t bytesPerPixel, unsigned char value) {
    // Widening w first makes the whole product a size_t. Letter(3, 2, 2, v) gives 12 bytes.
    return std::vector<unsigned char>(static_cast<size_t>(w) * h * bytesPerPixel, value);
}

// The cast is unchecked, so the page's texture must come from the recording layer, and the page
// must exist, since getPageTexture answers null past the last one. The returned reference is good
// only while the page keeps its texture.
RecordingHalTexture& Device(const SharedFontTexture& shared, int32_t page) {
    return *std::static_pointer_cast<RecordingHalTexture>(shared.getPageTexture(page)->getHalTexture());
}

// Every object lives to the end of its test's process; each test takes keys of its own.
class MirelSharedFontTextureTest : public ::testing::Test {
protected:
    // Runs before the test body, so the small page size is in place before the first get of a key
    // makes page 0.
    void SetUp() override {
        mirel2d::uiSwitches().sharedTextureSize = kPage;
        // The source reads frame anew at each call, so a test moves time on by assigning to frame.
        // It captures the fixture, which is why TearDown has to take it away again.
        mirel2d::setDirectorFactsSource([this] {
            mirel2d::DirectorFacts facts;
            facts.totalFrames = frame;
            return facts;
        });
    }
    void TearDown() override {
        mirel2d::uiSwitches() = mirel2d::UISwitches();
        mirel2d::setDirectorFactsSource(nullptr);
    }
    zubo::testing::RecordingHalRenderer hal;
    uint32_t frame = 0;
};

TEST_F(MirelSharedFontTextureTest, ShelvesFillFromTheEndOfTheirSpansSixPixelsApart) {
    SharedFontTexture* shared = SharedFontTexture::get(false, true);
    EXPECT_TRUE(SharedFontTexture::exists(false, true));
    EXPECT_FALSE(SharedFontTexture::exists(true, true));
    EXPECT_EQ(SharedFontTexture::pageCount(false, true), 1);
    EXPECT_EQ(SharedFontTexture::pageCount(true, false), 0);
    const std::vector<unsigned char> letter = Letter(10, 10, 1, 200);
    // With a padding of 6 the numbers are: first.x = 64 - 10 - 6 = 48, second.x = 48 - 10 - 6 = 32
    // and first.y = 64 - 12 - 6 = 46. The shelf is keyed by the line height 12, not by the
    // letter's height 10.
    SharedFontTexture::Placement first, second;
    ASSERT_TRUE(shared->placeGlyph(12, 10, 10, letter.data(), &first));
    ASSERT_TRUE(shared->placeGlyph(12, 10, 10, letter.data(), &second));
    EXPECT_EQ(first.page, 0);
    EXPECT_EQ(first.x, kPage - 10 - SharedFontTexture::kPadding) << "cut from the end of the free span";
    EXPECT_EQ(second.x, first.x - 10 - SharedFontTexture::kPadding) << "to the left, six pixels apart";
    EXPECT_EQ(first.y, kPage - 12 - SharedFontTexture::kPadding) << "the first shelf lies at the bottom";
    EXPECT_EQ(second.y, first.y);
    ASSERT_EQ(shared->getShelves().count(12), 1u);
    EXPECT_EQ(shared->getPageStats()[0].glyphCount, 2);
    // Two letters of 10 x 10; padding is not counted as used area.
    EXPECT_EQ(shared->getPageStats()[0].usedArea, 200);

    // A letter taller than the line opens a shelf of its own height rounded up to 4.
    SharedFontTexture::Placement tall;
    // Height 17 does not fit the line of 12, so the shelf is 20 high and starts at 46 - 20 - 6 =
    // 20.
    ASSERT_TRUE(shared->placeGlyph(12, 5, 17, Letter(5, 17, 1, 9).data(), &tall));
    EXPECT_EQ(shared->getShelves().count(20), 1u);
    EXPECT_EQ(tall.y, first.y - 20 - SharedFontTexture::kPadding);
    // The caller passes the line height it placed with, 12, although the letter lies on the shelf
    // of 20. Freeing must therefore derive the shelf from the letter's height as placing did, and
    // an emptied shelf disappears.
    shared->freeRegion(12, tall.page, tall.x, tall.y, 5, 17);
    EXPECT_EQ(shared->getShelves().count(20), 0u) << "found again by its own height";
    EXPECT_EQ(shared->getPageStats()[0].glyphCount, 2);
    EXPECT_EQ(shared->getPageStats()[0].usedArea, 200);
    EXPECT_EQ(shared->getPageTexture(0)->getPixelFormat(), mirel2d::TexturePixelFormat::A8);
    EXPECT_EQ(shared->getPageTexture(1), nullptr);
}

TEST_F(MirelSharedFontTextureTest, WithoutHotFramesEveryLetterIsUploadedAtOnce) {
    // Must come before get, because page 0 is made there, with or without a copy.
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
    SharedFontTexture* shared = SharedFontTexture::get(true, false);
    ASSERT_EQ(shared->getPages()[0].buffer, nullptr);
    EXPECT_EQ(shared->getPageTexture(0)->getPixelFormat(), mirel2d::TexturePixelFormat::AI88);
    RecordingHalTexture& device = Device(*shared, 0);
    const int before = device.uploads;
    SharedFontTexture::Placement placed;
    ASSERT_TRUE(shared->placeGlyph(8, 3, 2, Letter(3, 2, 2, 0xAB).data(), &placed));
    ASSERT_EQ(device.uploads, before + 1);
    EXPECT_EQ(device.uploadedRegions.back(), (std::array<int32_t, 4>{placed.x, placed.y, 3, 2}));
    // AI88 holds two bytes per pixel, hence the pixel index is doubled.
    EXPECT_EQ(device.pixels[(static_cast<size_t>(placed.y) * kPage + placed.x) * 2], 0xAB);
    SharedFontTexture::flush();
    EXPECT_EQ(device.uploads, before + 1) << "flush does nothing";
    shared->freeRegion(8, placed.page, placed.x, placed.y, 3, 2);
    EXPECT_EQ(device.uploads, before + 2) << "the cleared region goes up at once too";
    EXPECT_EQ(device.pixels[(static_cast<size_t>(placed.y) * kPage + placed.x) * 2], 0);
}

TEST_F(MirelSharedFontTextureTest, CopiesGatherTheFramesWritesIntoOneUploadPerDirtyPage) {
    // Three hot frames give the page a copy, which takes the writes until flush.
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 3;
    SharedFontTexture* shared = SharedFontTexture::get(false, false);
    ASSERT_NE(shared->getPages()[0].buffer, nullptr);
    RecordingHalTexture& device = Device(*shared, 0);
    const int before = device.uploads;
    SharedFontTexture::Placement a, b;
    ASSERT_TRUE(shared->placeGlyph(10, 4, 4, Letter(4, 4, 1, 50).data(), &a));
    ASSERT_TRUE(shared->placeGlyph(10, 6, 3, Letter(6, 3, 1, 90).data(), &b));
    EXPECT_EQ(device.uploads, before) << "the copy takes the writes";
    EXPECT_TRUE(shared->getPages()[0].dirty);
    EXPECT_EQ(shared->getPages()[0].dirtyX0, b.x);
    // The dirty span runs from the left edge of b, placed further left, to one past the last
    // column of a. With a.x = 64 - 4 - 6 = 54 and b.x = 54 - 6 - 6 = 42 that is 42 to 58.
    EXPECT_EQ(shared->getPages()[0].dirtyX1, a.x + 4);
    SharedFontTexture::flush();
    ASSERT_EQ(device.uploads, before + 1);
    // The dirty span only decides that the page goes up; the upload itself covers the whole page.
    EXPECT_EQ(device.uploadedRegions.back(), (std::array<int32_t, 4>{0, 0, kPage, kPage}));
    // The last column of a's first row and the last pixel of b, so a letter copied with a wrong
    // width or row stride shows up here.
    EXPECT_EQ(device.pixels[static_cast<size_t>(a.y) * kPage + a.x + 3], 50);
    EXPECT_EQ(device.pixels[static_cast<size_t>(b.y + 2) * kPage + b.x + 5], 90);
    SharedFontTexture::flush();
    EXPECT_EQ(device.uploads, before + 1) << "a clean page is not uploaded";

    // Idle for more than the hot frames, the copy goes cold; a write brings it back.
    frame = 10;
    // The last write was at frame 0, and a gap of 10 exceeds the 3 hot frames. Going cold happens
    // inside flush, not when the counter moves.
    SharedFontTexture::flush();
    EXPECT_EQ(shared->getPages()[0].buffer->getState(), mirel2d::ColdCache::State::COLD);
    SharedFontTexture::Placement c;
    ASSERT_TRUE(shared->placeGlyph(10, 2, 2, Letter(2, 2, 1, 70).data(), &c));
    EXPECT_EQ(shared->getPages()[0].buffer->getState(), mirel2d::ColdCache::State::HOT);
    SharedFontTexture::flush();
    // The whole page is uploaded from the copy, so a letter lost while the copy was cold would now
    // be overwritten on the device as well.
    EXPECT_EQ(device.pixels[static_cast<size_t>(a.y) * kPage + a.x], 50) << "the earlier letters came back";
    EXPECT_EQ(device.pixels[static_cast<size_t>(c.y) * kPage + c.x], 70);
}

TEST_F(MirelSharedFontTextureTest, ACopyThatDoesNotInflateIsDroppedForDirectUploads) {
    zubo::testing::CapturedMirelLog log;
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 1;
    SharedFontTexture* shared = SharedFontTexture::get(true, true);
    // Page 0 was made at frame 0, so at frame 5 its copy is past its single hot frame without ever
    // having been written.
    frame = 5;
    SharedFontTexture::flush();
    mirel2d::ColdCache* copy = shared->getPages()[0].buffer;
    ASSERT_EQ(copy->getState(), mirel2d::ColdCache::State::COLD);
    auto* stream = const_cast<unsigned char*>(copy->getStoredBytes());
    // Flipping a byte at the end and one in the middle spoils the stored stream, so inflating it
    // fails. The two flips hit different bytes only if the stream is longer than two bytes;
    // otherwise they would cancel out.
    stream[copy->getCompressedSize() - 1] ^= 0xFF;
    stream[copy->getCompressedSize() / 2] ^= 0xFF;
    RecordingHalTexture& device = Device(*shared, 0);
    const int before = device.uploads;
    SharedFontTexture::Placement placed;
    ASSERT_TRUE(shared->placeGlyph(8, 2, 2, Letter(2, 2, 2, 33).data(), &placed));
    // From here the copy pointer is not used again, since the page has let go of it.
    EXPECT_EQ(shared->getPages()[0].buffer, nullptr);
    EXPECT_EQ(device.uploads, before + 1) << "written straight to the texture";
    EXPECT_TRUE(log.Contains("ColdCache MakeHot error."));
}

TEST_F(MirelSharedFontTextureTest, PagesComeAndGoButTheFirstStays) {
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
    SharedFontTexture* shared = SharedFontTexture::get(false, true);
    const std::vector<unsigned char> letter = Letter(40, 40, 1, 1);
    SharedFontTexture::Placement first, second;
    // A letter takes 40 + 6 = 46 pixels each way. Two would need 92 of the 64 available, beside or
    // above each other, so the second opens page 1.
    ASSERT_TRUE(shared->placeGlyph(40, 40, 40, letter.data(), &first));
    ASSERT_TRUE(shared->placeGlyph(40, 40, 40, letter.data(), &second));
    EXPECT_EQ(first.page, 0);
    EXPECT_EQ(second.page, 1);
    EXPECT_EQ(SharedFontTexture::allPageCount(), 2);
    const size_t twoPages = SharedFontTexture::memory();
    shared->freeRegion(40, second.page, second.x, second.y, 40, 40);
    EXPECT_EQ(SharedFontTexture::pageCount(false, true), 1) << "the second page goes with its last letter";
    EXPECT_LT(SharedFontTexture::memory(), twoPages);
    // Frees the last letter of the first page: the shelf goes and the page's vertical span is
    // whole again, ready for shelves of another height.
    shared->freeRegion(40, first.page, first.x, first.y, 40, 40);
    EXPECT_EQ(SharedFontTexture::pageCount(false, true), 1) << "page 0 stays";
    EXPECT_TRUE(shared->getShelves().empty());
    EXPECT_TRUE(shared->getPageStats()[0].vertical.isAllFree());
    // Freeing what is not there changes nothing.
    shared->freeRegion(40, 0, 3, 3, 40, 40);
    EXPECT_EQ(shared->getPageStats()[0].glyphCount, 0);

    // The shared pointer is not used after this; the texture is asked for again by its key.
    SharedFontTexture::destroyAll();
    EXPECT_FALSE(SharedFontTexture::exists(false, true));
    EXPECT_EQ(SharedFontTexture::allPageCount(), 0);
    EXPECT_EQ(SharedFontTexture::get(false, true)->getPages().size(), 1u) << "made again on request";
}

TEST_F(MirelSharedFontTextureTest, ALetterLargerThanAPageIsRefusedBeforeAPageIsAdded) {
    zubo::testing::CapturedMirelLog log;
    mirel2d::uiSwitches().ttfFontCacheHotFrames = 0;
    SharedFontTexture* shared = SharedFontTexture::get(true, false);
    const std::vector<unsigned char> wide = Letter(kPage, 4, 2, 1);
    SharedFontTexture::Placement placed;
    // The padding counts too: 64 + 6 exceeds the page, and a new page would be no larger, so none
    // is added.
    EXPECT_FALSE(shared->placeGlyph(10, kPage, 4, wide.data(), &placed));
    EXPECT_FALSE(shared->placeGlyph(kPage, 4, 4, wide.data(), &placed)) << "a line taller than a page";
    EXPECT_EQ(SharedFontTexture::pageCount(true, false), 1);
    EXPECT_EQ(log.Count("is larger than a 64 x 64 page"), 1u) << "logged once";
    // 58 + 6 = 64 is the widest letter that still fits, and it shows that the refusals left the
    // page usable. The buffer made for 64 columns is more than long enough.
    EXPECT_TRUE(shared->placeGlyph(10, kPage - SharedFontTexture::kPadding, 4, wide.data(), &placed));
}

}  // namespace
