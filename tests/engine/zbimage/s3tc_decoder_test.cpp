/*
 * Decodes S3TC blocks and compares the pixels with hand-worked values or with libsquish's output
 * for the same block. The hand-made blocks pin down the choice between four and three colours,
 * images that end inside a block, and the red-blue order. The libsquish comparisons add thousands
 * of seeded random blocks, so a failure repeats with the same data. Colours must match exactly
 * there, while DXT5 alpha may differ by one.
 */
#include "engine/zbimage/s3tc_decoder.h"

#include <gtest/gtest.h>
#include <squish.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "test_images.h"

namespace zubo::image {
namespace {

using Pixels = std::array<uint8_t, 64>;

// One 4 x 4 block decoded red first.
Pixels DecodeBlock(void (*decode)(const uint8_t*, unsigned, unsigned, uint8_t*, unsigned, bool), const uint8_t* block) {
    Pixels pixels;
    // The pitch of 16 is four pixels of four bytes, so the rows fill the 64 bytes without gaps.
    // The last argument asks for red first, the order in which squish writes, so whole arrays can
    // be compared.
    decode(block, 4, 4, pixels.data(), 16, true);
    return pixels;
}

Pixels Squish(const uint8_t* block, int flags) {
    Pixels pixels;
    squish::Decompress(pixels.data(), block, flags);
    return pixels;
}

// Stores the low byte first, as the colour endpoints lie in a block: 0xF800 becomes 0x00, 0xF8.
void SetWord(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

TEST(S3TCDecoderTest, FourColourModeThirds) {
    // Endpoints red and blue; indices 0, 1, 2, 3 in the first row.
    uint8_t block[8] = {};
    SetWord(block, 0xF800);
    SetWord(block + 2, 0x001F);
    // Pixel 0 takes the lowest two bits, so the indices read from the right. With c0 > c1, index 2
    // is two thirds of c0 and one third of c1: red 2 * 255 / 3 = 170, blue 255 / 3 = 85.
    block[4] = 0b11100100;
    const Pixels pixels = DecodeBlock(DecodeDXT1Image, block);
    const uint8_t expected[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::memcmp(&pixels[4 * i], expected[i], 4), 0) << i;
    }
}

TEST(S3TCDecoderTest, ThreeColourModeHoldsForDxt3) {
    uint8_t block[16] = {};
    // Alpha: pixel 0 gets 0xF, pixel 1 gets 0x5, pixel 2 gets 0xA, pixel 3 gets 0x3.
    block[0] = 0x5F;
    block[1] = 0x3A;
    SetWord(block + 8, 0x001F);   // c0 blue
    SetWord(block + 10, 0xF800);  // c1 red: c0 <= c1
    block[12] = 0b11100100;
    const Pixels pixels = DecodeBlock(DecodeDXT3Image, block);
    // Index 2 is the halfway colour, 255 / 2 cut to 127, and index 3 is black. Its alpha still
    // comes from the alpha half of the block: the nibble 0x3 gives 3 * 17 = 51.
    const uint8_t expected[4][4] = {{0, 0, 255, 255}, {255, 0, 0, 85}, {127, 0, 127, 170}, {0, 0, 0, 51}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::memcmp(&pixels[4 * i], expected[i], 4), 0) << i;
    }
}

TEST(S3TCDecoderTest, ThreeColourModeHoldsForDxt5) {
    uint8_t block[16] = {200, 200};
    SetWord(block + 8, 0x07E0);
    SetWord(block + 10, 0x07E0);
    // Equal endpoints also select three colours. Pixel 0 has index 2, the mean of green and green;
    // the next three have index 3, which is black here but would be green in four-colour mode.
    // Alpha comes from the equal endpoints, 200.
    block[12] = 0b11111110;
    const Pixels pixels = DecodeBlock(DecodeDXT5Image, block);
    const uint8_t expected[4][4] = {{0, 255, 0, 200}, {0, 0, 0, 200}, {0, 0, 0, 200}, {0, 0, 0, 200}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::memcmp(&pixels[4 * i], expected[i], 4), 0) << i;
    }
}

TEST(S3TCDecoderTest, PartialBlocksWriteOnlyTheImage) {
    // 5 x 3 pixels: two blocks, one row of them. Each output row has room for 8 pixels and there are 5 rows, all
    // filled with a marker that must survive outside 5 x 3.
    const std::vector<uint8_t> blocks = testing::RandomBytes(16, 1);
    std::vector<uint8_t> out(32 * 5, 0xCD);
    DecodeDXT1Image(blocks.data(), 5, 3, out.data(), 32, false);
    Pixels first;
    Pixels second;
    DecodeDXT1Image(blocks.data(), 4, 4, first.data(), 16, false);
    DecodeDXT1Image(blocks.data() + 8, 4, 4, second.data(), 16, false);
    for (unsigned y = 0; y < 5; ++y) {
        for (unsigned x = 0; x < 8; ++x) {
            const uint8_t* pixel = &out[y * 32 + x * 4];
            if (x < 5 && y < 3) {
                // Column 4 of the image is column 0 of the second block, hence no x in its index.
                const uint8_t* expected = x < 4 ? &first[(y * 4 + x) * 4] : &second[(y * 4) * 4];
                EXPECT_EQ(std::memcmp(pixel, expected, 4), 0) << x << "," << y;
            } else {
                EXPECT_EQ(pixel[0] & pixel[1] & pixel[2] & pixel[3], 0xCD) << x << "," << y;
            }
        }
    }
}

TEST(S3TCDecoderTest, SwapRBExchangesRedAndBlue) {
    const std::vector<uint8_t> blocks = testing::RandomBytes(16, 2);
    Pixels blueFirst;
    Pixels redFirst;
    DecodeDXT5Image(blocks.data(), 4, 4, blueFirst.data(), 16, false);
    DecodeDXT5Image(blocks.data(), 4, 4, redFirst.data(), 16, true);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(blueFirst[4 * i], redFirst[4 * i + 2]);
        EXPECT_EQ(blueFirst[4 * i + 1], redFirst[4 * i + 1]);
        EXPECT_EQ(blueFirst[4 * i + 2], redFirst[4 * i]);
        EXPECT_EQ(blueFirst[4 * i + 3], redFirst[4 * i + 3]);
    }
}

// Random and edge colour blocks; for DXT3 and DXT5 libsquish always uses four colours, as the published format
// does, so those blocks keep c0 > c1, where our rule and the published one agree.
std::vector<std::array<uint8_t, 8>> ColourBlocks(bool fourColourOnly, uint32_t seed) {
    // In the first, second and last of these c0 equals c1, so they drop out when fourColourOnly is
    // set.
    std::vector<std::array<uint8_t, 8>> blocks = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0, 0, 0xE4, 0xE4, 0xE4, 0xE4},
        {0x01, 0x00, 0x00, 0x00, 0x1B, 0x1B, 0x1B, 0x1B},
        {0x00, 0xF8, 0x1F, 0x00, 0x39, 0x8D, 0xD2, 0x27},
        {0xE0, 0x07, 0xE0, 0x07, 0xFF, 0x00, 0xAA, 0x55},
    };
    std::mt19937 random(seed);
    for (int i = 0; i < 20000; ++i) {
        std::array<uint8_t, 8> block;
        for (uint8_t& b : block) {
            b = static_cast<uint8_t>(random());
        }
        blocks.push_back(block);
    }
    if (fourColourOnly) {
        std::vector<std::array<uint8_t, 8>> kept;
        for (auto block : blocks) {
            const uint16_t c0 = static_cast<uint16_t>(block[0] | block[1] << 8);
            const uint16_t c1 = static_cast<uint16_t>(block[2] | block[3] << 8);
            // Swapping cannot make c0 the greater of two equal endpoints, so such a block is left
            // out.
            if (c0 == c1) {
                continue;
            }
            // Both bytes of each word move together: 0x001F, 0xF800 becomes 0xF800, 0x001F. The
            // indices stay, as both decoders receive the same changed block.
            if (c0 < c1) {
                std::swap(block[0], block[2]);
                std::swap(block[1], block[3]);
            }
            kept.push_back(block);
        }
        return kept;
    }
    return blocks;
}

TEST(S3TCDecoderTest, Dxt1MatchesLibsquish) {
    for (const auto& block : ColourBlocks(false, 101)) {
        ASSERT_EQ(DecodeBlock(DecodeDXT1Image, block.data()), Squish(block.data(), squish::kDxt1))
            << ::testing::PrintToString(block);
    }
}

TEST(S3TCDecoderTest, Dxt3MatchesLibsquish) {
    // ColourBlocks returns at most 6 + 20000 blocks, so 20010 groups of 8 alpha bytes keep next
    // inside the vector.
    const std::vector<uint8_t> alpha = testing::RandomBytes(8 * 20010, 102);
    size_t next = 0;
    for (const auto& colour : ColourBlocks(true, 103)) {
        uint8_t block[16];
        std::memcpy(block, &alpha[next], 8);
        next += 8;
        std::memcpy(block + 8, colour.data(), 8);
        ASSERT_EQ(DecodeBlock(DecodeDXT3Image, block), Squish(block, squish::kDxt3))
            << ::testing::PrintToString(std::vector<uint8_t>(block, block + 16));
    }
}

TEST(S3TCDecoderTest, Dxt5MatchesLibsquish) {
    // Two endpoint bytes, then sixteen 3-bit indices. The fixed entries cover equal, rising and
    // falling endpoints: a falling pair gives six interpolated levels, the others four plus 0 and
    // 255.
    std::vector<std::array<uint8_t, 8>> alphas = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {255, 255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {10, 250, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA},
        {250, 10, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA},
        {100, 100, 0x24, 0x92, 0x49, 0x24, 0x92, 0x49},
    };
    std::mt19937 random(104);
    for (int i = 0; i < 20000; ++i) {
        std::array<uint8_t, 8> alpha;
        for (uint8_t& b : alpha) {
            b = static_cast<uint8_t>(random());
        }
        alphas.push_back(alpha);
    }
    size_t next = 0;
    for (const auto& colour : ColourBlocks(true, 105)) {
        uint8_t block[16];
        std::memcpy(block, alphas[next++ % alphas.size()].data(), 8);
        std::memcpy(block + 8, colour.data(), 8);
        const Pixels ours = DecodeBlock(DecodeDXT5Image, block);
        const Pixels reference = Squish(block, squish::kDxt5);
        for (int i = 0; i < 64; ++i) {
            // libsquish truncates the interpolated alphas where ours round to the nearest (the alpha block is a
            // 3Dc block, checked exactly against the published values in the 3Dc tests): alpha within one step.
            if (i % 4 == 3) {
                // The bytes are promoted to int before the subtraction, so abs sees negative
                // differences. Endpoints 250 and 10 with index 2 give (6 * 250 + 10) / 7 = 215.7:
                // 215 when cut, 216 when rounded.
                ASSERT_LE(std::abs(ours[i] - reference[i]), 1)
                    << ::testing::PrintToString(std::vector<uint8_t>(block, block + 16));
            } else {
                ASSERT_EQ(ours[i], reference[i]) << ::testing::PrintToString(std::vector<uint8_t>(block, block + 16));
            }
        }
    }
}

}  // namespace
}  // namespace zubo::image
