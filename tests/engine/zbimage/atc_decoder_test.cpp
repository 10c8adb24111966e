/*
 * Decodes small ATC blocks whose bytes are worked out by hand and compares the pixels with exact
 * values. The index passed to the decoder picks the block layout: 21 is colour alone in 8 bytes,
 * while 22 and 23 put 8 bytes of alpha, explicit or interpolated, before the same colour block.
 * Expected values are truncated, not rounded, so they pin down the order of the arithmetic as well
 * as the formula.
 */
#include "engine/zbimage/atc_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace zubo::image {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Decodes one 4 x 4 block; pixels come back blue, green, red, alpha.
std::vector<Pixel> DecodeBlock(const std::vector<uint8_t>& block, unsigned index) {
    std::vector<uint8_t> out(64, 0xCD);
    DecodeATCImage(block.data(), out.data(), 4, 4, 16, index);
    std::vector<Pixel> pixels(16);
    for (int i = 0; i < 16; ++i) {
        pixels[i] = {out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]};
    }
    return pixels;
}

// Colour 0 (mode bit, then red, green, blue of 5 bits) = (20, 10, 5); colour 1 (5:6:5) = (7, 40, 30); the first row
// of pixels takes indices 0, 1, 2, 3.
std::vector<uint8_t> ColourBlock(bool mode) {
    // Little-endian words: 0x5145 is 0 10100 01010 00101, giving 20, 10, 5, and 0x3D1E is 00111
    // 101000 11110, giving 7, 40, 30. The mode is the top bit of the first word, hence 0xD1 for
    // 0x51. 0xE4 holds the indices 0 to 3 from its low bits upwards; the other rows use index 0.
    return {0x45, static_cast<uint8_t>(mode ? 0xD1 : 0x51), 0x1E, 0x3D, 0xE4, 0, 0, 0};
}

TEST(ATCDecoderTest, InterpolatingMode) {
    const std::vector<Pixel> pixels = DecodeBlock(ColourBlock(false), 21);
    // Channel / 31 (or 63) * 255, truncated: c0 (164, 82, 41), c1 (57, 161, 246), thirds between them.
    EXPECT_EQ(pixels[0], (Pixel{41, 82, 164, 255}));
    EXPECT_EQ(pixels[1], (Pixel{109, 108, 128, 255}));
    // Truncation comes last: red is (164.52 + 2 * 57.58) / 3 = 93.2, so 93. Starting from the
    // truncated 164 and 57 would give 92.
    EXPECT_EQ(pixels[2], (Pixel{178, 135, 93, 255}));
    EXPECT_EQ(pixels[3], (Pixel{246, 161, 57, 255}));
    EXPECT_EQ(pixels[4], pixels[0]);
}

TEST(ATCDecoderTest, BlackAndQuarterMode) {
    const std::vector<Pixel> pixels = DecodeBlock(ColourBlock(true), 21);
    // In this mode index 0 is black, and the two stored colours move to indices 2 and 3.
    EXPECT_EQ(pixels[0], (Pixel{0, 0, 0, 255}));
    // |c0 - c1 / 4|: the blue channel goes negative and is taken as its absolute value.
    EXPECT_EQ(pixels[1], (Pixel{20, 41, 150, 255}));
    EXPECT_EQ(pixels[2], (Pixel{41, 82, 164, 255}));
    EXPECT_EQ(pixels[3], (Pixel{246, 161, 57, 255}));
}

TEST(ATCDecoderTest, ArithmeticIsSinglePrecision) {
    // Red (31, 0, 0) to blue (0, 0, 31): two thirds of red come out as 169, not 170.
    const std::vector<Pixel> pixels = DecodeBlock({0x00, 0x7C, 0x1F, 0x00, 0xE4, 0, 0, 0}, 21);
    EXPECT_EQ(pixels[1], (Pixel{85, 0, 169, 255}));
    // Red is one third here and comes out as 84, yet blue, also one third at index 1, is 85. The
    // result depends on which end colour the share belongs to.
    EXPECT_EQ(pixels[2], (Pixel{170, 0, 84, 255}));
}

TEST(ATCDecoderTest, ExplicitAlpha) {
    // Four bits a pixel, low half first, scaled by 17 so that 15 becomes 255. Byte 0x10 gives 0
    // and 17, 0xF2 gives 34 and 255, and the last byte 0x7F gives 255 and 119.
    std::vector<uint8_t> block = {0x10, 0xF2, 0, 0, 0, 0, 0, 0x7F};
    const std::vector<uint8_t> colour = ColourBlock(false);
    block.insert(block.end(), colour.begin(), colour.end());
    const std::vector<Pixel> pixels = DecodeBlock(block, 22);
    EXPECT_EQ(pixels[0][3], 0);
    EXPECT_EQ(pixels[1][3], 17);
    EXPECT_EQ(pixels[2][3], 2 * 17);
    EXPECT_EQ(pixels[3][3], 255);
    EXPECT_EQ(pixels[14][3], 255);
    EXPECT_EQ(pixels[15][3], 7 * 17);
    // Red of the interpolated colour at index 1, which shows that the colour was read from the
    // second 8 bytes.
    EXPECT_EQ(pixels[1][2], 128);
}

// The alpha indices give the first pixels the values 0 to 7 of the table.
std::vector<uint8_t> AlphaBlock(uint8_t a0, uint8_t a1) {
    // Three bits a pixel from the low end: the bytes 0x88, 0xC6, 0xFA read as 0xFAC688 hold 0, 1,
    // 2 up to 7.
    std::vector<uint8_t> block = {a0, a1, 0x88, 0xC6, 0xFA, 0, 0, 0};
    const std::vector<uint8_t> colour = ColourBlock(false);
    block.insert(block.end(), colour.begin(), colour.end());
    return block;
}

TEST(ATCDecoderTest, InterpolatedAlphaTruncates) {
    const std::vector<Pixel> six = DecodeBlock(AlphaBlock(11, 250), 23);
    // With the first end below the second, four values lie between them and 0 and 255 close the
    // table: (4 * 11 + 250) / 5 = 58.8, kept as 58.
    const uint8_t sixTable[8] = {11, 250, 58, 106, 154, 202, 0, 255};
    const std::vector<Pixel> eight = DecodeBlock(AlphaBlock(250, 10), 23);
    // With the first end above the second, six values lie between them: (6 * 250 + 10) / 7 =
    // 215.7, kept as 215.
    const uint8_t eightTable[8] = {250, 10, 215, 181, 147, 112, 78, 44};
    // Equal ends take the eight-value table; the other one would give 0 and 255 for the last two
    // entries.
    const std::vector<Pixel> equal = DecodeBlock(AlphaBlock(100, 100), 23);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(six[i][3], sixTable[i]) << i;
        EXPECT_EQ(eight[i][3], eightTable[i]) << i;
        EXPECT_EQ(equal[i][3], 100) << i;
    }
}

TEST(ATCDecoderTest, PartialBlocksAndUnknownIndexes) {
    const std::vector<uint8_t> blocks = {0x45, 0x51, 0x1E, 0x3D, 0xE4, 0xE4, 0xE4, 0xE4,
                                         0x45, 0x51, 0x1E, 0x3D, 0xE4, 0xE4, 0xE4, 0xE4};
    // Room for two whole blocks, 8 x 4 pixels, though the image is 6 x 3. Pixels outside the image
    // must keep 0xCD.
    std::vector<uint8_t> out(8 * 4 * 4, 0xCD);
    DecodeATCImage(blocks.data(), out.data(), 6, 3, 32, 21);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            const bool inside = x < 6 && y < 3;
            EXPECT_EQ(out[y * 32 + x * 4 + 3], inside ? 255 : 0xCD) << x << "," << y;
        }
    }
    std::vector<uint8_t> untouched(64, 0xCD);
    // The values next to the range 21 to 23, and 0, must leave the output alone.
    for (unsigned index : {0u, 20u, 24u}) {
        DecodeATCImage(blocks.data(), untouched.data(), 4, 4, 16, index);
        EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0xCD)) << index;
    }
}

}  // namespace
}  // namespace zubo::image
