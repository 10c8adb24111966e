/*
 * Tests the ready-made compressed blocks: one call gives a block for a chosen colour, the other a
 * fixed fill block, both by format index. Expected bytes are compared directly, then blocks are
 * decoded to see that they show one colour. The helpers copy a block out of its pointer, repeat it
 * over an image and check that all pixels are equal.
 */
#include "engine/zbimage/pixel_format_blocks.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <vector>

#include "engine/zbimage/pixel_format_sizes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;
using testing::Convert;

std::vector<uint8_t> BlockBytes(const uint8_t* block, unsigned count) {
    return std::vector<uint8_t>(block, block + count);
}

// Every pixel of a decoded image has the same four bytes.
void ExpectUniform(const std::vector<uint8_t>& pixels, std::vector<uint8_t> expected, const char* what) {
    // Without this check an empty image would pass, since the loop below would compare nothing. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_FALSE(pixels.empty()) << what;
    // The step is the length of the expected pixel, so three byte pixels work as well, as in the
    // ETC1 case below.
    for (size_t i = 0; i < pixels.size(); i += expected.size()) {
        ASSERT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + expected.size()), expected)
            << what << " pixel " << i / expected.size();
    }
}

// Repeats one block over a whole image.
std::vector<uint8_t> Tiled(const uint8_t* block, unsigned blockBytes, unsigned count) {
    std::vector<uint8_t> bytes;
    for (unsigned i = 0; i < count; ++i) {
        bytes.insert(bytes.end(), block, block + blockBytes);
    }
    return bytes;
}

TEST(PixelFormatBlocksTest, Dxt5SolidColourBlock) {
    unsigned bytes = 0;
    const uint8_t* block = GetSolidColorBlock(6, 0x12, 0x34, 0x56, 0x78, &bytes);
    ASSERT_NE(block, nullptr);
    // The alpha value comes first as both end points, then the colour twice, low byte first. All
    // index bits are 0, so each pixel picks the first end point.
    EXPECT_EQ(bytes, 16u);
    // 5:6:5 of (0x12, 0x34, 0x56) is 0x11AA.
    EXPECT_EQ(BlockBytes(block, 16),
              (std::vector<uint8_t>{0x78, 0x78, 0, 0, 0, 0, 0, 0, 0xAA, 0x11, 0xAA, 0x11, 0, 0, 0, 0}));
    // libsquish agrees that the block is one colour, and so does our decoder.
    uint8_t reference[64];
    squish::Decompress(reference, block, squish::kDxt5);
    // The colour comes back with the loss of 5:6:5. Red 0x12 is stored as 2 and widens to 0x10,
    // green 0x34 is stored as 13 and stays, blue 0x56 is stored as 10 and widens to 0x52. Alpha is
    // stored in full.
    ExpectUniform(std::vector<uint8_t>(reference, reference + 64), {0x10, 0x34, 0x52, 0x78}, "libsquish");
    ExpectUniform(Convert(P::DXT5, 4, 4, BlockBytes(block, 16), P::A8B8G8R8, 4), {0x10, 0x34, 0x52, 0x78}, "ours");
}

TEST(PixelFormatBlocksTest, EachColourKeepsItsOwnBlock) {
    const uint8_t* red = GetSolidColorBlock(6, 0xFF, 0, 0, 0xFF, nullptr);
    // The bytes are copied before the next request, so that a block overwritten by another colour
    // would be noticed. The pointer must stay valid, and the same colour must give the same
    // pointer again.
    const std::vector<uint8_t> redBytes = BlockBytes(red, 16);
    const uint8_t* blue = GetSolidColorBlock(6, 0, 0, 0xFF, 0x80, nullptr);
    EXPECT_NE(BlockBytes(blue, 16), redBytes);
    EXPECT_EQ(BlockBytes(red, 16), redBytes);
    EXPECT_EQ(GetSolidColorBlock(6, 0xFF, 0, 0, 0xFF, nullptr), red);
}

TEST(PixelFormatBlocksTest, Etc2RgbaSolidColourBlockKeepsAlphaOnly) {
    unsigned bytes = 0;
    const uint8_t* block = GetSolidColorBlock(15, 1, 2, 3, 0x40, &bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(bytes, 16u);
    EXPECT_EQ(BlockBytes(block, 16),
              (std::vector<uint8_t>{0x40, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0xF8, 0xF8, 0x02, 0, 0, 0, 0}));
    // The colour 1, 2, 3 asked for is ignored and white is decoded; only the alpha 0x40 arrives.
    ExpectUniform(Convert(P::ETC2_RGBA8, 4, 4, BlockBytes(block, 16), P::A8B8G8R8, 4), {0xFF, 0xFF, 0xFF, 0x40},
                  "ETC2");
}

TEST(PixelFormatBlocksTest, AstcSolidColourBlocksAreVoidExtents) {
    for (unsigned index = 26; index <= 39; ++index) {
        unsigned bytes = 0;
        const uint8_t* block = GetSolidColorBlock(index, 0x10, 0x80, 0xF0, 0x33, &bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(bytes, 16u);
        // Each channel becomes a 16 bit number, low byte first, with the 8 bit value on top: 0x10
        // is stored as 0x10FF. That is 4351, and 4351 / 257 is about 16.9, which rounds to 17.
        // This colour is therefore checked by its bytes only.
        EXPECT_EQ(BlockBytes(block, 16), (std::vector<uint8_t>{0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                               0x10, 0xFF, 0x80, 0xFF, 0xF0, 0xFF, 0x33}));
    }
    // astcenc decodes it to the colour asked for where (c << 8 | 0xFF) / 257 rounds to c, that is from 128 up.
    const uint8_t* block = GetSolidColorBlock(26, 0x90, 0x80, 0xF0, 0xA3, nullptr);
    ExpectUniform(Convert(P::ASTC_RGBA_4x4, 4, 4, BlockBytes(block, 16), P::A8B8G8R8, 4), {0x90, 0x80, 0xF0, 0xA3},
                  "astcenc");
}

TEST(PixelFormatBlocksTest, ConstantBlocksIgnoreTheColour) {
    const struct {
        unsigned index;
        std::vector<uint8_t> block;
    } cases[] = {
        {7, {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {9, {0xAA, 0xAA, 0xAA, 0xAA, 0xFE, 0xFF, 0xFF, 0xFF}},
        {10, {0xAA, 0xAA, 0xAA, 0xAA, 0xFE, 0xFF, 0xFF, 0xFF}},
        {13, {0xF8, 0xF8, 0xF8, 0x02, 0, 0, 0, 0}},
        {14, {0xF8, 0xF8, 0xF8, 0x02, 0, 0, 0, 0}},
        {16, {0xF8, 0xF8, 0xF8, 0x00, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        unsigned bytes = 0;
        // The colour 1, 2, 3, 4 has nothing to do with the expected bytes, which shows that it is
        // ignored.
        const uint8_t* solid = GetSolidColorBlock(c.index, 1, 2, 3, 4, &bytes);
        ASSERT_NE(solid, nullptr) << c.index;
        EXPECT_EQ(bytes, 8u);
        EXPECT_EQ(BlockBytes(solid, 8), c.block) << c.index;
        // Pointers are compared, not contents: for these formats both calls hand out the same
        // block.
        EXPECT_EQ(GetFillBlock(c.index, nullptr), solid) << c.index;
    }
}

TEST(PixelFormatBlocksTest, FillBlocksDecodeOpaque) {
    const struct {
        unsigned index;
        PixelFormat format;
        PixelFormat target;
        unsigned width;
        unsigned height;
        std::vector<uint8_t> colour;
    } cases[] = {
        {6, P::DXT5, P::A8B8G8R8, 4, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {7, P::PVRTC_2bpp_RGB, P::A8B8G8R8, 16, 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {10, P::PVRTC_4bpp_RGBA, P::A8B8G8R8, 8, 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {13, P::ETC1, P::B8G8R8, 4, 4, {0xFF, 0xFF, 0xFF}},
        {15, P::ETC2_RGBA8, P::A8B8G8R8, 4, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {16, P::ETC2_RGB8A1, P::A8B8G8R8, 4, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {30, P::ASTC_RGBA_6x6, P::A8B8G8R8, 6, 6, {0xC3, 0xC3, 0xC3, 0xFF}},
    };
    for (const auto& c : cases) {
        unsigned bytes = 0;
        const uint8_t* block = GetFillBlock(c.index, &bytes);
        ASSERT_NE(block, nullptr) << c.index;
        EXPECT_EQ(bytes, GetBlockBytes(c.index));
        // PVRTC needs several blocks: 16 x 8 pixels at 2 bits are 32 bytes, or 4 blocks of 8. Its
        // decoder blends neighbouring blocks, so the whole image is filled with the same one.
        const unsigned blocks = GetImageDataSize(c.format, c.width, c.height, 0) / bytes;
        // The number of bytes in the expected colour is also the pixel size of the target format,
        // 3 for B8G8R8 and 4 for A8B8G8R8.
        ExpectUniform(Convert(c.format, c.width, c.height, Tiled(block, bytes, blocks), c.target,
                              static_cast<unsigned>(c.colour.size())),
                      c.colour, GetPixelFormatName(c.format).c_str());
    }
}

TEST(PixelFormatBlocksTest, FormatsWithoutBlocksAnswerNull) {
    for (unsigned index : {0u, 1u, 2u, 3u, 4u, 5u, 11u, 12u, 17u, 21u, 24u, 25u, 40u, 49u, 50u}) {
        // Starts at a value that is not a block size, so the check below proves that the size is
        // written even when the answer is null.
        unsigned bytes = 99;
        EXPECT_EQ(GetSolidColorBlock(index, 1, 2, 3, 4, &bytes), nullptr) << index;
        EXPECT_EQ(bytes, GetBlockBytes(index));
        EXPECT_EQ(GetFillBlock(index, nullptr), nullptr) << index;
    }
}

}  // namespace
}  // namespace zubo::image
