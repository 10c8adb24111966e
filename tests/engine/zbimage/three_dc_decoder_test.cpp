#include "engine/zbimage/three_dc_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"
#include "mesa_readback.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

constexpr unsigned kGLRedRgtc1 = 0x8DBB;
constexpr unsigned kGLRgRgtc2 = 0x8DBD;

// Pixels 0 to 7 take the table entries 0 to 7.
constexpr uint8_t kIndices[6] = {0x88, 0xC6, 0xFA, 0, 0, 0};

TEST(ThreeDCDecoderTest, SixValueTableWhenA0IsNotAboveA1) {
    const uint8_t block[8] = {10, 250, kIndices[0], kIndices[1], kIndices[2], 0, 0, 0};
    uint8_t values[16];
    Decode3DCBlock(values, block);
    const uint8_t expected[8] = {10, 250, 58, 106, 154, 202, 0, 255};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(values[i], expected[i]) << i;
    }
    EXPECT_EQ(values[8], 10);
}

TEST(ThreeDCDecoderTest, EightValueTableRounds) {
    const uint8_t block[8] = {250, 10, kIndices[0], kIndices[1], kIndices[2], 0, 0, 0};
    uint8_t values[16];
    Decode3DCBlock(values, block);
    // (1510 + 3) / 7 = 216, where truncation would give 215.
    const uint8_t expected[8] = {250, 10, 216, 181, 147, 113, 79, 44};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(values[i], expected[i]) << i;
    }
}

// Random blocks and the edges of both tables, laid out 64 blocks wide.
std::vector<uint8_t> Blocks(unsigned count, uint32_t seed) {
    std::vector<uint8_t> bytes = testing::RandomBytes(size_t{count} * 8, seed);
    const uint8_t edges[][2] = {{0, 0}, {255, 255}, {0, 255}, {255, 0}, {100, 100}, {1, 0}, {0, 1}};
    for (size_t i = 0; i < std::size(edges); ++i) {
        bytes[8 * i] = edges[i][0];
        bytes[8 * i + 1] = edges[i][1];
    }
    return bytes;
}

std::vector<float> Mesa(unsigned internalFormat, unsigned width, unsigned height, const std::vector<uint8_t>& bytes) {
    std::string error;
    testing::MesaReadback* readback = testing::MesaReadback::Get(&error);
    EXPECT_NE(readback, nullptr) << error;
    std::vector<float> rgba;
    if (readback != nullptr) {
        EXPECT_TRUE(readback->ReadBack(internalFormat, width, height, bytes, &rgba, &error)) << error;
    }
    return rgba;
}

// The published definition interpolates real numbers: a0 + (a1 - a0) * k / 7 over eight values when a0 > a1, else
// over six values with 0 and 255 last. Ours round those to the nearest integer.
double PublishedValue(unsigned a0, unsigned a1, unsigned index) {
    if (index < 2) {
        return index == 0 ? a0 : a1;
    }
    if (a0 > a1) {
        return ((8.0 - index) * a0 + (index - 1.0) * a1) / 7.0;
    }
    if (index >= 6) {
        return index == 6 ? 0 : 255;
    }
    return ((6.0 - index) * a0 + (index - 1.0) * a1) / 5.0;
}

TEST(ThreeDCDecoderTest, RandomBlocksRoundThePublishedValues) {
    const std::vector<uint8_t> bytes = Blocks(20000, 303);
    for (size_t block = 0; block < 20000; ++block) {
        const uint8_t* data = &bytes[8 * block];
        uint8_t values[16];
        Decode3DCBlock(values, data);
        uint64_t indices = 0;
        for (int i = 0; i < 6; ++i) {
            indices |= uint64_t{data[2 + i]} << (8 * i);
        }
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned index = (indices >> (3 * i)) & 7;
            ASSERT_EQ(values[i], std::lround(PublishedValue(data[0], data[1], index))) << block << " " << i;
        }
    }
}

// Mesa's RGTC decoding approximates the divisions (it gives 57 where the published value is 58.4, and strays as far
// as 1.6 from a published value), so it serves as the reference for index order and table choice, within two steps.
TEST(ThreeDCDecoderTest, MatchesMesaRgtc1) {
    const unsigned width = 256;
    const unsigned height = 4 * 64;
    const std::vector<uint8_t> bytes = Blocks(64 * 64, 301);
    const std::vector<float> mesa = Mesa(kGLRedRgtc1, width, height, bytes);
    ASSERT_EQ(mesa.size(), size_t{width} * height * 4);
    for (unsigned block = 0; block < 64 * 64; ++block) {
        uint8_t values[16];
        Decode3DCBlock(values, &bytes[8 * block]);
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned x = (block % 64) * 4 + i % 4;
            const unsigned y = (block / 64) * 4 + i / 4;
            ASSERT_LE(std::abs(values[i] - std::lround(mesa[(size_t{y} * width + x) * 4] * 255.0f)), 2)
                << "block " << block;
        }
    }
}

TEST(ThreeDCDecoderTest, XYConverterMatchesMesaRgtc2Channels) {
    const unsigned width = 256;
    const unsigned height = 4 * 16;
    const std::vector<uint8_t> bytes = Blocks(64 * 16 * 2, 302);
    const std::vector<float> mesa = Mesa(kGLRgRgtc2, width, height, bytes);
    ASSERT_EQ(mesa.size(), size_t{width} * height * 4);
    const std::vector<uint8_t> ours = testing::Convert(P::_3DC_XY, width, height, bytes, P::A8R8G8B8, 4);
    ASSERT_EQ(ours.size(), size_t{width} * height * 4);
    for (size_t pixel = 0; pixel < size_t{width} * height; ++pixel) {
        // Mesa's red is the first block, which the converter puts into green; the second block goes to red.
        ASSERT_LE(std::abs(ours[pixel * 4 + 1] - std::lround(mesa[pixel * 4] * 255.0f)), 2) << pixel;
        ASSERT_LE(std::abs(ours[pixel * 4 + 2] - std::lround(mesa[pixel * 4 + 1] * 255.0f)), 2) << pixel;
        ASSERT_EQ(ours[pixel * 4 + 3], 255);
        const float x = ours[pixel * 4 + 2] / 255.0f;
        const float y = ours[pixel * 4 + 1] / 255.0f;
        const float rest = 1.0f - x * x - y * y;
        ASSERT_EQ(ours[pixel * 4], rest < 0.0f ? 0 : static_cast<int>(255.0f * std::sqrt(rest))) << pixel;
    }
}

TEST(ThreeDCDecoderTest, ConverterEdges) {
    // Both channels 255: the root's argument is negative and blue is 0.
    const std::vector<uint8_t> full = {255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(testing::Convert(P::_3DC_XY, 4, 4, full, P::A8R8G8B8, 4)[0], 0);
    EXPECT_EQ(testing::Convert(P::_3DC_XY, 4, 4, full, P::A8R8G8B8, 4)[2], 255);
    // Both channels 0: blue is the whole unit vector.
    const std::vector<uint8_t> zero(16, 0);
    EXPECT_EQ(testing::Convert(P::_3DC_XY, 1, 1, zero, P::A8R8G8B8, 4), (std::vector<uint8_t>{255, 0, 0, 255}));
    // One channel: all four bytes carry the value.
    const std::vector<uint8_t> single = {77, 77, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(testing::Convert(P::_3DC_X, 2, 1, single, P::A8R8G8B8, 4),
              (std::vector<uint8_t>{77, 77, 77, 77, 77, 77, 77, 77}));
}

}  // namespace
}  // namespace zubo::image
