/*
 * Checks how one page texture takes in pictures and when their bytes reach the device.
 * Block-compressed pictures are written into the page's own copy of its blocks and wait for
 * updateTexture, while plain pixels and separate alpha planes are uploaded during copyImage. The
 * tests build a page over a PageDevice, which records uploads, copy pictures in and compare the
 * recorded bytes with ones worked out from the source. Images and textures are autoreleased and
 * last until the fixture clears the pool, and the raw device pointers are good only as long.
 */
#include "engine/mirel2d/mirel/merged_sprites/packing_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/merged_sprites/page_blocks.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "tests/engine/mirel2d/mirel/merged_sprites/page_device.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace {

using mirel2d::BinPackRect;
using mirel2d::Image;
using mirel2d::PackingTexture;
using mirel2d::Texture2D;
using zubo::testing::CapturedMirelLog;
using zubo::testing::PageDevice;
using Format = zubo::image::PixelFormat;

// File names are appended with no separator, so the folder must end in one.
const std::string kPictures = ZUBO_IMAGE_FIXTURE_DIR;

// An image of the bytes in the format; autoreleased.
Image* ImageOf(const std::vector<uint8_t>& bytes, Format format, unsigned width, unsigned height) {
    // The buffer comes from new[], so the pointer needs the array deleter; a plain
    // shared_ptr<uint8_t> would call delete on it.
    std::shared_ptr<uint8_t> buffer(new uint8_t[bytes.size()], std::default_delete<uint8_t[]>());
    // The bytes are copied because callers often pass a temporary vector, while the image lives
    // until the pool is cleared.
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    auto surface = zubo::image::SurfaceDataSharedMemory::Create(std::move(buffer), 0, format, width, height, 0);
    auto* image = new Image();
    image->autorelease();
    // A pyramid with a single level. EXPECT is used because ASSERT returns without a value and
    // does not compile in a function that returns one.
    EXPECT_TRUE(image->initWithPyramid(std::make_shared<zubo::image::Pyramid>(
        std::vector<std::shared_ptr<zubo::image::Mipmap>>{std::make_shared<zubo::image::Surface>(surface)}, 0)));
    return image;
}

// Gives the levels in the order written. Comparing the result with a one-element list checks both
// the level and that nothing else was logged there.
std::vector<int32_t> LevelSinkLevels(const CapturedMirelLog& log) {
    std::vector<int32_t> levels;
    for (const CapturedMirelLog::Entry& entry : log.Entries()) {
        if (entry.sink == CapturedMirelLog::Sink::kLevelSink) {
            levels.push_back(entry.level);
        }
    }
    return levels;
}

Image* FileImage(const std::string& file) {
    auto* image = new Image();
    image->autorelease();
    EXPECT_TRUE(image->initWithImageFileThreadSafe(kPictures + file, false)) << file;
    return image;
}

class MirelPackingTextureTest : public ::testing::Test {
protected:
    void TearDown() override { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A page over a recording device texture, owned by the fixture.
    PackingTexture* Page(int32_t side, Format format, PageDevice** device) {
        // The page borrows nothing from the test but this texture; device points into it and must
        // not be used once the pool is cleared.
        Texture2D* texture = PageDevice::MakeTexture(side, format, device);
        texture->autorelease();
        // The last argument is the format of a separate alpha texture, and 0 means that the page
        // has none.
        return PackingTexture::create(texture, format.value, 0);
    }
};

TEST_F(MirelPackingTextureTest, PvrtcPagesAddressBlocksInMortonOrder) {
    const struct {
        uint32_t i, j;
        // The bits of the column and the row are interleaved, with the row's in the lower place of
        // each pair. For column 3 (binary 11) and row 2 (binary 10) the column gives 2 + 8 and the
        // row gives 4, together 14.
        uint64_t index;
    } cases[] = {{1, 0, 2}, {0, 1, 1}, {3, 2, 14}, {0, 0, 0}, {7, 7, 63}};
    for (const auto& c : cases) {
        EXPECT_EQ(mirel2d::mortonBlockIndex(c.i, c.j), c.index) << c.i << ", " << c.j;
    }
    const mirel2d::PageBlockGrid morton{16, 16, 8, true};
    // The same block lies at byte 14 * 8 = 112 in Morton order but at (2 * 16 + 3) * 8 = 280 row
    // by row, so mixing the two up would scatter a picture over the page.
    EXPECT_EQ(morton.offsetOf(3, 2), 14u * 8);
    const mirel2d::PageBlockGrid rows{16, 16, 8, false};
    EXPECT_EQ(rows.offsetOf(3, 2), (2u * 16 + 3) * 8);
    for (unsigned index = 1; index <= 12; ++index) {
        // The loop runs past both ends of the Morton range, so a bound that is off by one shows
        // up.
        EXPECT_EQ(mirel2d::isMortonOrderedFormat(index), index >= 7 && index <= 10) << index;
    }
}

// ImageMagick's DXT5 blocks: two copies in one frame cost one upload of the whole page, framed by
// transparent blocks; a page with nothing new uploads nothing.
TEST_F(MirelPackingTextureTest, BlockImagesGoUpOnceAFrameInsideTransparentBlocks) {
    PageDevice* device = nullptr;
    PackingTexture* page = Page(128, Format::DXT5, &device);
    // Nothing has been copied yet, so an update has nothing to send.
    page->updateTexture();
    EXPECT_TRUE(device->uploads.empty());
    Image* picture = FileImage("dxt5.dds");
    // The block arithmetic below counts 16 bytes a block, which holds only if the file really
    // loads as DXT5.
    ASSERT_EQ(zubo::image::PixelFormat(picture->getEnginePixelFormat()), Format::DXT5);
    const int32_t w = picture->getWidth();
    const int32_t h = picture->getHeight();
    // Blocks a row and block rows of the picture, its last ones partly outside it.
    const int columns = (w + 3) / 4;
    // Rounds up to whole blocks: a height of 10 gives (10 + 3) / 4 = 3 block rows.
    const int rows = (h + 3) / 4;
    // The second copy starts 64 texels, or 16 blocks, to the right of the first. The picture and a
    // frame block on either side must fit in that width, or the copies would overlap.
    ASSERT_LE(columns + 2, 16);
    // The rectangle is the picture without its border, so 4, 4 with a border of 4 places the frame
    // in block row and column 0 and the picture from block 1, 1.
    ASSERT_TRUE(page->copyImage(picture, nullptr, {4, 4, w, h}, 4, 4));
    ASSERT_TRUE(page->copyImage(picture, nullptr, {68, 4, w, h}, 4, 4));
    EXPECT_TRUE(device->uploads.empty());
    page->updateTexture();
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].width, 128);
    EXPECT_EQ(device->uploads[0].bytes, page->getColourBlocks());
    page->updateTexture();
    EXPECT_EQ(device->uploads.size(), 1u);

    const std::vector<uint8_t>& blocks = page->getColourBlocks();
    // 128 texels are 32 blocks a side, at 16 bytes a block.
    ASSERT_EQ(blocks.size(), 32u * 32 * 16);
    unsigned emptyBytes = 0;
    const uint8_t* empty = zubo::image::GetSolidColorBlock(6, 0, 0, 0, 0, &emptyBytes);
    ASSERT_EQ(emptyBytes, 16u);
    // Takes page positions in blocks, not texels, and steps 32 blocks for a row.
    auto block = [&blocks](int column, int row) {
        return std::vector<uint8_t>(&blocks[(row * 32 + column) * 16], &blocks[(row * 32 + column) * 16] + 16);
    };
    const std::vector<uint8_t> transparent(empty, empty + 16);
    // The rows above and below the picture run one block past it on both sides, so the corners of
    // the frame are covered here and the next loop needs only the sides.
    for (int column = 0; column <= columns + 1; ++column) {
        EXPECT_EQ(block(column, 0), transparent) << column;
        EXPECT_EQ(block(column, rows + 1), transparent) << column;
    }
    for (int row = 1; row <= rows; ++row) {
        EXPECT_EQ(block(0, row), transparent) << row;
        EXPECT_EQ(block(columns + 1, row), transparent) << row;
    }
    const uint8_t* source = picture->getData();
    const int perRow = columns;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const std::vector<uint8_t> expected(source + (row * perRow + column) * 16,
                                                source + (row * perRow + column) * 16 + 16);
            EXPECT_EQ(block(column + 1, row + 1), expected);
            // The second copy lies at texel 68, which is block 17.
            EXPECT_EQ(block(column + 17, row + 1), expected);
        }
    }
}

// A 10 x 10 picture with a 2-texel border goes up at once as 14 x 14 texels whose rings repeat the
// picture's edges.
TEST_F(MirelPackingTextureTest, PlainImagesGoUpAtOnceWithTheirEdgesRepeated) {
    PageDevice* device = nullptr;
    PackingTexture* page = Page(64, Format::A8B8G8R8, &device);
    std::vector<uint8_t> pixels(10 * 10 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Seven is odd, so the byte values repeat only after 256 bytes, or 64 pixels. Neighbouring
        // texels differ, and a copy shifted by a row or a column cannot pass by chance.
        pixels[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    ASSERT_TRUE(page->copyImage(ImageOf(pixels, Format::A8B8G8R8, 10, 10), nullptr, {22, 32, 10, 10}, 2, 2));
    ASSERT_EQ(device->uploads.size(), 1u);
    const PageDevice::Upload& upload = device->uploads[0];
    // The upload starts at the rectangle less its border, 22 - 2 and 32 - 2, and is 10 + 2 * 2 =
    // 14 texels a side.
    EXPECT_EQ(upload.x, 20);
    EXPECT_EQ(upload.y, 30);
    EXPECT_EQ(upload.width, 14);
    EXPECT_EQ(upload.height, 14);
    ASSERT_EQ(upload.bytes.size(), 14u * 14 * 4);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            // Maps a texel of the upload to the picture and holds it at the edge: x = 0 gives -2
            // and so 0, x = 13 gives 11 and so 9. The corners repeat the corner texels in the same
            // way.
            const int sx = std::clamp(x - 2, 0, 9);
            const int sy = std::clamp(y - 2, 0, 9);
            for (int c = 0; c < 4; ++c) {
                ASSERT_EQ(upload.bytes[(y * 14 + x) * 4 + c], pixels[(sy * 10 + sx) * 4 + c]) << x << ", " << y;
            }
        }
    }
    // The texels have already gone up, so the page is not marked for an update and the next one
    // sends nothing.
    EXPECT_FALSE(page->isDirty());
    page->updateTexture();
    EXPECT_EQ(device->uploads.size(), 1u);
}

// The separate alpha image scales the colour bytes and becomes the alpha: 0 clears them, 255 keeps
// them. An alpha image with more channels gives its alpha; one of another size fails the copy.
TEST_F(MirelPackingTextureTest, AlphaImagesCombineIntoThirtyTwoBitPages) {
    PageDevice* device = nullptr;
    PackingTexture* page = Page(16, Format::A8B8G8R8, &device);
    const std::vector<uint8_t> colour{200, 100, 50, 7, 200, 100, 50, 7, 10, 20, 30, 40};
    Image* image = ImageOf(colour, Format::A8B8G8R8, 3, 1);
    ASSERT_TRUE(page->copyImage(image, ImageOf({0, 255, 128}, Format::L8, 3, 1), {1, 1, 3, 1}, 0, 0));
    ASSERT_EQ(device->uploads.size(), 1u);
    // The image's own alpha of 7 or 40 is replaced and plays no part. With 128 the colours 10, 20,
    // 30 become 10 * 128 / 255 and so on, which gives 5, 10, 15.
    EXPECT_EQ(device->uploads[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0, 200, 100, 50, 255, 5, 10, 15, 128}));
    // The colour bytes are all 9 so that a copy reading the wrong channel would show in the
    // result.
    const std::vector<uint8_t> rgbaAlpha{9, 9, 9, 255, 9, 9, 9, 0, 9, 9, 9, 128};
    ASSERT_TRUE(page->copyImage(image, ImageOf(rgbaAlpha, Format::A8B8G8R8, 3, 1), {1, 3, 3, 1}, 0, 0));
    ASSERT_EQ(device->uploads.size(), 2u);
    EXPECT_EQ(device->uploads[1].bytes, (std::vector<uint8_t>{200, 100, 50, 255, 0, 0, 0, 0, 5, 10, 15, 128}));

    CapturedMirelLog log;
    EXPECT_FALSE(page->copyImage(image, ImageOf({0, 255}, Format::L8, 2, 1), {1, 5, 3, 1}, 0, 0));
    // The sizes are compared before anything is sent, so a refused pair leaves no partial upload.
    EXPECT_EQ(device->uploads.size(), 2u);
    EXPECT_EQ(LevelSinkLevels(log), std::vector<int32_t>{40});
}

// astcenc's blocks with an A8 alpha plane: the blocks go to the page's copy whole, the plane
// straight to the alpha texture at the rectangle.
TEST_F(MirelPackingTextureTest, BlockContainersBringTheirBlocksAndAlphaPlane) {
    PageDevice* device = nullptr;
    Texture2D* texture = PageDevice::MakeTexture(64, Format::ASTC_RGBA_4x4, &device);
    texture->autorelease();
    PageDevice* alphaDevice = nullptr;
    Texture2D* alpha = PageDevice::MakeTexture(64, Format::A8, &alphaDevice);
    texture->setSeparateAlphaTexture(alpha);
    // The colour texture keeps the alpha texture from here on, so the reference that MakeTexture
    // handed over is given back. alphaDevice stays usable for as long as the colour texture does.
    alpha->release();
    PackingTexture* page = PackingTexture::create(texture, Format::ASTC_RGBA_4x4.value, Format::A8.value);
    Image* container = FileImage("astc_alpha.compblks");
    const zubo::image::ImageCompBlks* blocks = container->getCompressedBlocks();
    ASSERT_NE(blocks, nullptr);
    const int32_t w = blocks->GetShape().width;
    const int32_t h = blocks->GetShape().height;
    // Without a border the position must fall on whole blocks: 8, 12 is block column 2, block row
    // 3.
    ASSERT_TRUE(page->copyImage(container, nullptr, {8, 12, w, h}, 0, 0));
    ASSERT_EQ(alphaDevice->uploads.size(), 1u);
    EXPECT_EQ(alphaDevice->uploads[0].x, 8);
    EXPECT_EQ(alphaDevice->uploads[0].width, w);
    // A8 is one byte a texel, so the plane is w * h bytes long.
    EXPECT_EQ(alphaDevice->uploads[0].bytes,
              std::vector<uint8_t>(blocks->GetAlphaData(), blocks->GetAlphaData() + w * h));
    const std::vector<uint8_t>& copy = page->getColourBlocks();
    const int perRow = w / 4;
    for (int row = 0; row < h / 4; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const uint8_t* source = blocks->GetColourBlocks() + (row * perRow + column) * 16;
            // The page is 64 / 4 = 16 blocks wide. The first block goes to (3 * 16 + 2) * 16 =
            // byte 800.
            const size_t at = ((3 + row) * 16 + 2 + column) * 16;
            EXPECT_EQ(std::vector<uint8_t>(copy.begin() + at, copy.begin() + at + 16),
                      std::vector<uint8_t>(source, source + 16));
        }
    }
    page->updateTexture();
    // The colour blocks waited in the page's copy until this update, unlike the alpha plane, which
    // was sent during the copy.
    EXPECT_EQ(device->uploads.size(), 1u);
    // A rectangle that reads past the container's blocks fails with a line, copying nothing.
    CapturedMirelLog log;
    // Four texels more in height ask for one block row beyond those in the container.
    EXPECT_FALSE(page->copyImage(container, nullptr, {0, 0, w, h + 4}, 0, 0));
    EXPECT_EQ(LevelSinkLevels(log), std::vector<int32_t>{40});
}

}  // namespace
