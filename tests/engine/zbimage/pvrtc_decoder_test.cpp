#include "engine/zbimage/pvrtc_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace zubo::image {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Blocks are stored in Morton order, y taking the lower bit of each pair; past the shorter side's bits the longer
// side's remaining bits follow.
unsigned MortonIndex(unsigned blocksX, unsigned blocksY, unsigned x, unsigned y) {
    unsigned index = 0;
    unsigned bit = 0;
    for (; (1u << bit) < std::min(blocksX, blocksY); ++bit) {
        index |= ((y >> bit) & 1) << (2 * bit);
        index |= ((x >> bit) & 1) << (2 * bit + 1);
    }
    return index | (blocksX > blocksY ? x >> bit : y >> bit) << (2 * bit);
}

struct Block {
    uint32_t modulation;
    uint32_t colours;
};

std::vector<uint8_t> Image(unsigned blocksX, unsigned blocksY, Block (*make)(unsigned x, unsigned y)) {
    std::vector<uint8_t> data(size_t{blocksX} * blocksY * 8);
    for (unsigned y = 0; y < blocksY; ++y) {
        for (unsigned x = 0; x < blocksX; ++x) {
            const Block block = make(x, y);
            uint8_t* at = &data[MortonIndex(blocksX, blocksY, x, y) * 8];
            std::memcpy(at, &block.modulation, 4);
            std::memcpy(at + 4, &block.colours, 4);
        }
    }
    return data;
}

std::vector<Pixel> Decode(const std::vector<uint8_t>& data, bool twoBit, int width, int height) {
    std::vector<uint8_t> out(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(DecodePVRTCImage(data.data(), twoBit ? 1 : 0, width, height, 0, out.data()));
    std::vector<Pixel> pixels(size_t(width) * height);
    std::memcpy(pixels.data(), out.data(), out.size());
    return pixels;
}

uint8_t Expand5(unsigned v) { return static_cast<uint8_t>(v << 3 | v >> 2); }

// Opaque colour A (5:5:4) in the low half, opaque colour B (5:5:5) in the high half; bit 0 is the mode flag.
uint32_t OpaqueColours(unsigned ar, unsigned ag, unsigned ab4, unsigned br, unsigned bg, unsigned bb, bool mode) {
    const uint32_t a = 0x8000 | ar << 10 | ag << 5 | ab4 << 1 | (mode ? 1 : 0);
    const uint32_t b = 0x8000 | br << 10 | bg << 5 | bb;
    return b << 16 | a;
}

// Black as colour A and white as colour B everywhere, so the bilinear upscaling leaves both exact.
constexpr uint32_t kBlackWhite = 0xFFFF8000;

TEST(PVRTCDecoderTest, BlockCentresShowTheirOwnColourInMortonOrder) {
    // 4 x 2 blocks of 4-bit mode, each colour A made from its position; modulation 0 everywhere is pure A.
    const std::vector<uint8_t> data = Image(4, 2, [](unsigned x, unsigned y) {
        return Block{0, OpaqueColours(8 * x + 1, 16 * y + 3, 2 * x + 7 * y, 0, 0, 0, false)};
    });
    const std::vector<Pixel> pixels = Decode(data, false, 16, 8);
    for (unsigned y = 0; y < 2; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            const unsigned blue4 = 2 * x + 7 * y;
            const Pixel expected = {Expand5(8 * x + 1), Expand5(16 * y + 3), Expand5(blue4 << 1 | blue4 >> 3), 255};
            EXPECT_EQ(pixels[(y * 4 + 2) * 16 + x * 4 + 2], expected) << x << "," << y;
        }
    }
}

TEST(PVRTCDecoderTest, ColoursBlendBilinearlyBetweenBlockCentres) {
    // Red 31 in the even columns of blocks and 0 in the odd ones: halfway between two centres the 5-bit value is
    // 15.5, which widens to 8 * 15.5 + 15.5 / 4, truncated: 127.
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned x, unsigned y) {
        return Block{0, OpaqueColours(x == 0 ? 31 : 0, 0, 0, 0, 0, 0, false)};
    });
    const std::vector<Pixel> pixels = Decode(data, false, 8, 8);
    EXPECT_EQ(pixels[2 * 8 + 2][0], 255);
    EXPECT_EQ(pixels[2 * 8 + 4][0], 127);
    EXPECT_EQ(pixels[2 * 8 + 6][0], 0);
    // A quarter of the way: 31 * 3 / 4 = 23.25, 8 * 23.25 + 23.25 / 4 = 191.8.
    EXPECT_EQ(pixels[2 * 8 + 3][0], 191);
    // The image wraps around: pixel 0 lies halfway between the last centre and the first.
    EXPECT_EQ(pixels[2 * 8 + 0][0], 127);
}

TEST(PVRTCDecoderTest, FourBitModulationWeights) {
    // Pixel i of the first row takes value i: weights 0, 3, 5 and 8 eighths of white.
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) { return Block{0xE4, kBlackWhite}; });
    const std::vector<Pixel> pixels = Decode(data, false, 8, 8);
    const uint8_t expected[4] = {0, 95, 159, 255};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixels[i], (Pixel{expected[i], expected[i], expected[i], 255})) << i;
    }
}

TEST(PVRTCDecoderTest, FourBitPunchThrough) {
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) { return Block{0xE4, kBlackWhite | 1}; });
    const std::vector<Pixel> pixels = Decode(data, false, 8, 8);
    EXPECT_EQ(pixels[0], (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixels[1], (Pixel{127, 127, 127, 255}));
    EXPECT_EQ(pixels[2], (Pixel{127, 127, 127, 0}));
    EXPECT_EQ(pixels[3], (Pixel{255, 255, 255, 255}));
}

TEST(PVRTCDecoderTest, TranslucentColours) {
    // Colour A translucent: alpha 5 of 3 bits (10 of 4), red 9 and green 3 of 4 bits, blue 6 of 3 bits. Colour B
    // translucent: alpha 2 (4 of 4), red 1, green 15, blue 8.
    const uint32_t a = 5u << 12 | 9u << 8 | 3u << 4 | 6u << 1;
    const uint32_t b = 2u << 12 | 1u << 8 | 15u << 4 | 8u;
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) { return Block{0, 0}; });
    std::vector<uint8_t> blocks = data;
    for (size_t i = 0; i < blocks.size(); i += 8) {
        const uint32_t colours = b << 16 | a;
        std::memcpy(&blocks[i + 4], &colours, 4);
        const uint32_t modulation = 0xC0;  // pixel 3: pure B
        std::memcpy(&blocks[i], &modulation, 4);
    }
    const std::vector<Pixel> pixels = Decode(blocks, false, 8, 8);
    // Four bits widen to five by repeating the top bit, three bits to five by repeating the top two; alpha widens
    // from four bits to eight by repeating the nibble.
    EXPECT_EQ(pixels[0], (Pixel{Expand5(9 << 1 | 1), Expand5(3 << 1), Expand5(6 << 2 | 3), 10 * 17}));
    EXPECT_EQ(pixels[3], (Pixel{Expand5(1 << 1), Expand5(15 << 1 | 1), Expand5(8 << 1 | 1), 4 * 17}));
}

TEST(PVRTCDecoderTest, TwoBitDirectModulation) {
    // One bit a pixel, row by row across the 8 x 4 block.
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) { return Block{0x80000101, kBlackWhite}; });
    const std::vector<Pixel> pixels = Decode(data, true, 16, 8);
    EXPECT_EQ(pixels[0][0], 255);
    EXPECT_EQ(pixels[1][0], 0);
    EXPECT_EQ(pixels[16][0], 255);
    EXPECT_EQ(pixels[3 * 16 + 7][0], 255);
    EXPECT_EQ(pixels[3 * 16 + 6][0], 0);
}

// Stored texels (x + y even) hold 3 in even rows and 0 in odd rows; the other texels take their neighbours'
// average by the block's interpolation mode.
std::vector<Pixel> TwoBitInterpolated(uint32_t modulation) {
    static uint32_t word;
    word = modulation;
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) { return Block{word, kBlackWhite | 1}; });
    return Decode(data, true, 16, 8);
}

TEST(PVRTCDecoderTest, TwoBitInterpolationModes) {
    // Bit 0 clear: both directions, (8 + 8 + 0 + 0 + 2) / 4 = 4 eighths, in every row.
    const std::vector<Pixel> both = TwoBitInterpolated(0x00FF00FE);
    EXPECT_EQ(both[0][0], 255);
    EXPECT_EQ(both[1][0], 127);
    EXPECT_EQ(both[16][0], 127);
    EXPECT_EQ(both[17][0], 0);
    // Bit 0 set and bit 20 clear: horizontal only.
    const std::vector<Pixel> horizontal = TwoBitInterpolated(0x00EF00FF);
    EXPECT_EQ(horizontal[1][0], 255);
    EXPECT_EQ(horizontal[16][0], 0);
    EXPECT_EQ(horizontal[2 * 16 + 4][0], 255);
    // Bit 0 and bit 20 set: vertical only.
    const std::vector<Pixel> vertical = TwoBitInterpolated(0x00FF00FF);
    EXPECT_EQ(vertical[1][0], 0);
    EXPECT_EQ(vertical[16][0], 255);
    EXPECT_EQ(vertical[17][0], 0);
    EXPECT_EQ(vertical[2 * 16 + 4][0], 255);
}

TEST(PVRTCDecoderTest, SmallImagesDecodeAtTheMinimumSize) {
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned x, unsigned y) {
        return Block{0x9C3A5F21u * (x + 2 * y + 1), OpaqueColours(x * 20, y * 30, 9, 31 - x, 17, 3 * y, x == y)};
    });
    const std::vector<Pixel> full = Decode(data, true, 16, 8);
    const std::vector<Pixel> small = Decode(data, true, 4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(small[y * 4 + x], full[y * 16 + x]) << x << "," << y;
        }
    }
}

TEST(PVRTCDecoderTest, SwapRBAndRefusedSizes) {
    const std::vector<uint8_t> data = Image(2, 2, [](unsigned, unsigned) {
        return Block{0, OpaqueColours(31, 0, 0, 0, 0, 0, false)};
    });
    std::vector<uint8_t> out(8 * 8 * 4);
    ASSERT_TRUE(DecodePVRTCImage(data.data(), 0, 8, 8, 1, out.data()));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 255);
    // Morton order addresses only power-of-two block counts.
    std::vector<uint8_t> blocks(3 * 2 * 8);
    std::vector<uint8_t> untouched(12 * 8 * 4, 0xCD);
    EXPECT_FALSE(DecodePVRTCImage(blocks.data(), 0, 12, 8, 0, untouched.data()));
    EXPECT_FALSE(DecodePVRTCImage(blocks.data(), 1, 24, 8, 0, untouched.data()));
    EXPECT_FALSE(DecodePVRTCImage(blocks.data(), 0, 0, 8, 0, untouched.data()));
    EXPECT_EQ(untouched, std::vector<uint8_t>(12 * 8 * 4, 0xCD));
}

}  // namespace
}  // namespace zubo::image
