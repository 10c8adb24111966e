/*
 * Checks the size arithmetic for pixel formats against tables of hand-worked answers: bits and
 * bytes per pixel, row pitch, image and volume sizes, block dimensions, and whether one format may
 * be relabelled as another. Each test walks a local array of cases and streams the format name or
 * index into the failure message, so a failing row can be found. Formats and sizes that have no
 * answer are ordinary rows too, and expect zeros or false. Uncompressed formats are measured by
 * channel bits, compressed ones by whole blocks.
 */
#include "engine/zbimage/pixel_format_sizes.h"

#include <gtest/gtest.h>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// An expected ratio, kept as two integers because block formats can spend a fractional number of
// bits on a pixel. 0 over 0 stands for a format with no per-pixel answer, such as the 3D block
// formats or an invalid value.
struct Fraction {
    PixelFormat format;
    unsigned numerator;
    unsigned denominator;
};

// A ratio becomes a whole number only when the block's pixel count divides its 128 bits: 4x4 gives
// 128 / 16 = 8 over 1, while 6x6 stays 128 over 36 although both share the factor 4.
TEST(PixelFormatSizesTest, BitsPerPixel) {
    const Fraction cases[] = {
        {P::A8R8G8B8, 32, 1},
        {P::R5G6B5, 16, 1},
        {P::DXT1, 4, 1},
        {P::DXT5, 8, 1},
        {P::PVRTC_2bpp_RGB, 2, 1},
        {P::ASTC_RGBA_5x4, 128, 20},
        {P::ASTC_RGBA_10x10, 128, 100},
        {P::ASTC_RGBA_4x4, 8, 1},
        {P::ASTC_RGBA_8x8, 2, 1},
        {P::ASTC_RGBA_6x6, 128, 36},
        {P::A1, 1, 1},
        {P::R9fG9fB9fA5f, 32, 1},
        {P::ASTC_RGBA_3x3x3, 0, 0},
        {PixelFormat(), 0, 0},
        {P::R64f, 0, 0},
    };
    for (const Fraction& c : cases) {
        // Starting at 99 shows that the denominator is written even when the answer is 0 over 0.
        unsigned denominator = 99;
        EXPECT_EQ(GetBitsPerPixel(c.format, &denominator), c.numerator) << GetPixelFormatName(c.format);
        EXPECT_EQ(denominator, c.denominator) << GetPixelFormatName(c.format);
    }
}

// Uncompressed formats below a byte come out in lowest terms: 4 bits are 1/2, 6 bits 3/4 and 5
// bits 5/8. ASTC ratios stay as block bytes over block pixels, so 5x4 is 16/20 and not 4/5.
TEST(PixelFormatSizesTest, BytesPerPixel) {
    const Fraction cases[] = {
        {P::DXT1, 1, 2},
        {P::ASTC_RGBA_5x4, 16, 20},
        {P::R8G8B8, 3, 1},
        {P::A1, 1, 8},
        {P::A4, 1, 2},
        {P::PVRTC_2bpp_RGBA, 1, 4},
        {P::R3G3B2, 1, 1},
        {P::ASTC_RGBA_12x12, 16, 144},
        {P::A32fB32fG32fR32f, 16, 1},
        {PixelFormatFromName("R6"), 3, 4},
        {PixelFormatFromName("R3G3"), 3, 4},
        {PixelFormatFromName("R5"), 5, 8},
        {P::ASTC_RGBA_4x4x4, 0, 0},
        {PixelFormat(), 0, 0},
    };
    for (const Fraction& c : cases) {
        unsigned denominator = 99;
        EXPECT_EQ(GetBytesPerPixel(c.format, &denominator), c.numerator) << GetPixelFormatName(c.format);
        EXPECT_EQ(denominator, c.denominator) << GetPixelFormatName(c.format);
    }
}

// The shift is the base-two logarithm of the row alignment. Three R8G8B8 pixels take 9 bytes,
// which shift 2 rounds up to 12; nine A1 pixels take 9 bits, so 2 bytes, or 4 with shift 2.
// Compressed and invalid formats have pitch 0, and so does a row too long for 32 bits: 0x40000000
// pixels of 16 bytes are 2^34.
TEST(PixelFormatSizesTest, RowPitch) {
    const struct {
        PixelFormat format;
        unsigned width;
        unsigned shift;
        unsigned pitch;
    } cases[] = {
        {P::A8R8G8B8, 3, 2, 12},  {P::R8G8B8, 3, 2, 12},
        {P::R8G8B8, 3, 0, 9},     {P::R5G6B5, 3, 2, 8},
        {P::R8G8B8, 5, 2, 16},    {P::A1, 9, 0, 2},
        {P::A1, 9, 2, 4},         {P::A4, 3, 0, 2},
        {P::L8, 0, 2, 0},         {P::A8, 7, 4, 16},
        {P::DXT1, 16, 0, 0},      {P::ETC2_RGBA8, 8, 2, 0},
        {PixelFormat(), 8, 0, 0}, {P::A32fB32fG32fR32f, 0x40000000, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetRowPitch(c.format, c.width, c.shift), c.pitch)
            << GetPixelFormatName(c.format) << " " << c.width << " " << c.shift;
    }
}

// Compressed sides round up to whole blocks: DXT1 at 5x5 is 2x2 blocks of 8 bytes, 32 in all, and
// twice that at depth 2. PVRTC at 2 bits first grows 4x4 to its 16x8 minimum, again 2x2 blocks.
// The 3D formats have only a volume size: 4x4x4 in 3x3x3 blocks is 2x2x2 blocks of 16 bytes, 128.
TEST(PixelFormatSizesTest, ImageAndVolumeSizes) {
    const struct {
        PixelFormat format;
        unsigned width;
        unsigned height;
        unsigned depth;
        unsigned shift;
        // Size of a single slice, judged apart from the volume: 1024x1024 at 4 bytes fits as
        // 4194304, while 4096 such slices reach 2^34 and give 0.
        unsigned imageSize;
        unsigned volumeSize;
    } cases[] = {
        {P::DXT1, 1, 1, 1, 0, 8, 8},
        {P::DXT1, 5, 5, 2, 0, 32, 64},
        {P::DXT5, 0, 0, 1, 0, 16, 16},
        {P::PVRTC_2bpp_RGB, 4, 4, 1, 0, 32, 32},
        {P::PVRTC_4bpp_RGBA, 1, 1, 1, 0, 32, 32},
        {P::PVRTC2_4bpp, 1, 1, 1, 0, 8, 8},
        {P::ASTC_RGBA_12x12, 13, 1, 1, 0, 32, 32},
        {P::ASTC_RGBA_3x3x3, 4, 4, 4, 0, 0, 128},
        {P::ASTC_RGBA_6x6x6, 6, 6, 7, 0, 0, 32},
        {P::ASTC_RGBA_4x4x4, 0, 0, 0, 0, 0, 0},
        {P::A8R8G8B8, 3, 2, 2, 2, 24, 48},
        {P::R8G8B8, 3, 3, 1, 0, 27, 27},
        {P::R8G8B8, 3, 3, 1, 2, 36, 36},
        {PixelFormat(), 4, 4, 4, 0, 0, 0},
        {PixelFormat(1 | 50 << 8), 4, 4, 4, 0, 0, 0},
        // Past 32 bits every size is 0.
        {P::DXT5, 65536, 65536, 1, 0, 0, 0},
        {P::A8R8G8B8, 65536, 16384, 1, 0, 0, 0},
        {P::A8R8G8B8, 1024, 1024, 4096, 0, 4194304, 0},
        {P::ASTC_RGBA_3x3x3, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetImageDataSize(c.format, c.width, c.height, c.shift), c.imageSize)
            << GetPixelFormatName(c.format) << " " << c.width << "x" << c.height;
        EXPECT_EQ(GetVolumeDataSize(c.format, c.width, c.height, c.depth, c.shift), c.volumeSize)
            << GetPixelFormatName(c.format) << " " << c.width << "x" << c.height << "x" << c.depth;
    }
}

// Rows are keyed by compressed format index. Indices 0 and 50 lie just outside the valid range 1
// to 49 and give zero sizes, yet depth and minimum dimensions stay 1. From 40 to 49 the formats
// are 3D, so the two-dimensional queries answer 0 and only the 3D query knows the block.
TEST(PixelFormatSizesTest, BlockFacts) {
    const struct {
        unsigned index;
        uint8_t width;
        uint8_t height;
        uint8_t width3D;
        uint8_t height3D;
        uint8_t depth3D;
        // Non-zero only for the flat ASTC rows; DXT and the 3D blocks expect 0 here even though
        // they have a block size elsewhere.
        uint8_t astcWidth;
        uint8_t astcHeight;
        unsigned bytes;
        unsigned minimumWidth;
        unsigned minimumHeight;
    } cases[] = {
        {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1},   {1, 4, 4, 4, 4, 1, 0, 0, 8, 1, 1},
        {6, 4, 4, 4, 4, 1, 0, 0, 16, 1, 1},  {7, 8, 4, 8, 4, 1, 0, 0, 8, 16, 8},
        {8, 8, 4, 8, 4, 1, 0, 0, 8, 16, 8},  {9, 4, 4, 4, 4, 1, 0, 0, 8, 8, 8},
        {10, 4, 4, 4, 4, 1, 0, 0, 8, 8, 8},  {11, 8, 4, 8, 4, 1, 0, 0, 8, 1, 1},
        {15, 4, 4, 4, 4, 1, 0, 0, 16, 1, 1}, {25, 4, 4, 4, 4, 1, 0, 0, 16, 1, 1},
        {26, 4, 4, 4, 4, 1, 4, 4, 16, 1, 1}, {33, 10, 5, 10, 5, 1, 10, 5, 16, 1, 1},
        {35, 8, 8, 8, 8, 1, 8, 8, 16, 1, 1}, {39, 12, 12, 12, 12, 1, 12, 12, 16, 1, 1},
        {40, 0, 0, 3, 3, 3, 0, 0, 16, 1, 1}, {44, 0, 0, 5, 4, 4, 0, 0, 16, 1, 1},
        {49, 0, 0, 6, 6, 6, 0, 0, 16, 1, 1}, {50, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        uint8_t w = 99, h = 99, d = 99;
        GetBlockDimensions(c.index, &w, &h);
        EXPECT_EQ(w, c.width) << c.index;
        EXPECT_EQ(h, c.height) << c.index;
        // For a flat format this repeats the two-dimensional size and adds depth 1.
        GetBlockDimensions3D(c.index, &w, &h, &d);
        EXPECT_EQ(w, c.width3D) << c.index;
        EXPECT_EQ(h, c.height3D) << c.index;
        EXPECT_EQ(d, c.depth3D) << c.index;
        GetASTCBlockDimensions(c.index, &w, &h);
        EXPECT_EQ(w, c.astcWidth) << c.index;
        EXPECT_EQ(h, c.astcHeight) << c.index;
        EXPECT_EQ(GetBlockBytes(c.index), c.bytes) << c.index;
        unsigned mw = 0, mh = 0;
        GetMinimumDimensions(c.index, &mw, &mh);
        EXPECT_EQ(mw, c.minimumWidth) << c.index;
        EXPECT_EQ(mh, c.minimumHeight) << c.index;
    }
    // The same queries asked with a format in place of an index. An sRGB twin has the block of its
    // linear format, and an uncompressed format has width 0 and 0 block bytes.
    uint8_t w = 0, h = 0;
    GetBlockDimensions(P::PVRTC2_2bpp, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    GetBlockDimensions(P::A8R8G8B8, &w, &h);
    EXPECT_EQ(w, 0);
    GetASTCBlockDimensions(P::s_ASTC_RGBA_10x6, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(GetBlockBytes(P::EAC_RG11), 16u);
    EXPECT_EQ(GetBlockBytes(P::R8), 0u);
}

// Relabelling keeps the bytes and changes only their meaning, so the storage must match: DXT1 and
// ETC1 both use 8-byte 4x4 blocks, but DXT5 needs 16. Equal block bytes are not enough, as 4x4x4
// and 3x3x3 ASTC show. An invalid format on either side, or on both, is refused.
TEST(PixelFormatSizesTest, Relabelling) {
    const struct {
        PixelFormat from;
        PixelFormat to;
        bool allowed;
    } cases[] = {
        {P::A8R8G8B8, P::s_A8R8G8B8, true},
        {P::A8R8G8B8, P::A8B8G8R8, true},
        {P::A8R8G8B8, P::R5G6B5, false},
        {P::DXT1, P::DXT1_A1, true},
        {P::DXT1, P::ETC1, true},
        {P::DXT1, P::DXT5, false},
        {P::ASTC_RGBA_5x4, P::R8, false},
        {P::ASTC_RGBA_4x4x4, P::s_ASTC_RGBA_4x4x4, true},
        {P::ASTC_RGBA_4x4x4, P::ASTC_RGBA_3x3x3, false},
        {P::A8R8G8B8, PixelFormat(), false},
        {PixelFormat(), P::A8R8G8B8, false},
        {PixelFormat(), PixelFormat(2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanRelabelPixelFormat(c.from, c.to), c.allowed)
            << GetPixelFormatName(c.from) << " -> " << GetPixelFormatName(c.to);
    }
}

}  // namespace
}  // namespace zubo::image
