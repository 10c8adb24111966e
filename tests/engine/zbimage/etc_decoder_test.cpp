/*
 * Checks the ETC1, ETC2 and EAC block decoders, first on hand-made blocks with results worked out
 * by arithmetic, then on random blocks against Mesa's decoding of the same bytes. ColourBlocks and
 * EacBlocks generate block data, Layout arranges it as an image, and both decoders receive that
 * image. Mesa's results arrive as RGBA floats, so they are scaled back to integers before an exact
 * comparison. Fixed seeds make a failing pixel reproducible.
 */
#include "engine/zbimage/etc_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"
#include "mesa_readback.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// GL internal formats, as Mesa's headers give them; the codes are checked in the GL code tests.
constexpr unsigned kGLRgb8Etc2 = 0x9274;
constexpr unsigned kGLRgba8Etc2Eac = 0x9278;
constexpr unsigned kGLRgb8PunchThroughEtc2 = 0x9276;
constexpr unsigned kGLR11Eac = 0x9270;
constexpr unsigned kGLSignedR11Eac = 0x9271;
constexpr unsigned kGLRg11Eac = 0x9272;
constexpr unsigned kGLSignedRg11Eac = 0x9273;

enum class Mode { kIndividual, kDifferential, kT, kH, kPlanar };

// The coding mode of an ETC2 colour block; in punch-through blocks the flag bit means opaque instead.
Mode ModeOf(const uint8_t* block, bool punchThrough) {
    // Bit 1 of byte 3 is the differential flag. When it is clear, the block holds two separate
    // base colours and the overflow tests below do not apply.
    if (!punchThrough && (block[3] & 2) == 0) {
        return Mode::kIndividual;
    }
    // The top five bits are the base and the low three a signed delta. Byte 0xFB gives 31 + 3 = 34
    // and 0x04 gives 0 - 4 = -4, both outside 0 to 31, while 0xFF gives 31 - 1 = 30 and fits.
    auto overflows = [](uint8_t byte) {
        const int base = byte >> 3;
        const int delta = (byte & 7) >= 4 ? (byte & 7) - 8 : (byte & 7);
        return base + delta < 0 || base + delta > 31;
    };
    // The order matters: red, green and blue are tested in turn and the first overflow decides, so
    // a block in which both red and green overflow is in T mode.
    if (overflows(block[0])) {
        return Mode::kT;
    }
    if (overflows(block[1])) {
        return Mode::kH;
    }
    if (overflows(block[2])) {
        return Mode::kPlanar;
    }
    return Mode::kDifferential;
}

// Random colour blocks, the same number in every mode, plus all-zero and all-one blocks.
std::vector<uint8_t> ColourBlocks(unsigned perMode, bool punchThrough, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(16, 0);
    std::fill(bytes.begin() + 8, bytes.end(), 0xFF);
    // Individual mode has to stay out of the punch-through list. ModeOf does not return it for
    // such blocks, so the loop below would never finish.
    const std::vector<Mode> modes =
        punchThrough ? std::vector<Mode>{Mode::kDifferential, Mode::kT, Mode::kH, Mode::kPlanar}
                     : std::vector<Mode>{Mode::kIndividual, Mode::kDifferential, Mode::kT, Mode::kH, Mode::kPlanar};
    for (Mode mode : modes) {
        for (unsigned made = 0; made < perMode;) {
            uint8_t block[8];
            for (uint8_t& b : block) {
                b = static_cast<uint8_t>(random());
            }
            // Blocks of the wrong mode are thrown away and do not count, so modes that random
            // bytes seldom hit are covered as often as the others.
            if (ModeOf(block, punchThrough) == mode) {
                bytes.insert(bytes.end(), block, block + 8);
                ++made;
            }
        }
    }
    return bytes;
}

// Random EAC blocks with the edges of the base codeword and multiplier.
std::vector<uint8_t> EacBlocks(unsigned count, uint32_t seed) {
    std::vector<uint8_t> bytes = testing::RandomBytes(size_t{count} * 8, seed);
    // Each pair is the base codeword, then a byte with the multiplier in its high half and the
    // table in its low half: 0xF3 is multiplier 15 with table 3, and 0x0F is multiplier 0 with
    // table 15.
    const uint8_t edges[][2] = {{0, 0x00}, {255, 0x0F}, {0x80, 0xF3}, {0x7F, 0x0D}, {0x80, 0x05}, {0x81, 0x10}};
    for (size_t i = 0; i < std::size(edges) && i < count; ++i) {
        bytes[8 * i] = edges[i][0];
        bytes[8 * i + 1] = edges[i][1];
    }
    return bytes;
}

// Lays blocks out as an image 64 blocks wide, padding the last row of blocks with copies of the first block.
struct BlockImage {
    unsigned width;
    unsigned height;
    std::vector<uint8_t> bytes;
};

BlockImage Layout(std::vector<uint8_t> blocks, unsigned blockBytes) {
    const size_t count = blocks.size() / blockBytes;
    // Rounds up to whole block rows. 3002 blocks of 8 bytes need 47 rows, or 3008 blocks, so six
    // are padding and the image is 256 x 188 pixels.
    const size_t rows = (count + 63) / 64;
    while (blocks.size() < rows * 64 * blockBytes) {
        blocks.insert(blocks.end(), blocks.begin(), blocks.begin() + blockBytes);
    }
    return {256, static_cast<unsigned>(rows * 4), blocks};
}

std::vector<float> Mesa(unsigned internalFormat, const BlockImage& image) {
    std::string error;
    testing::MesaReadback* readback = testing::MesaReadback::Get(&error);
    EXPECT_NE(readback, nullptr) << error;
    std::vector<float> rgba;
    // An ASSERT macro cannot be used in a function that returns a value, so a failure here yields
    // an empty vector. The callers assert the size before they index into it.
    if (readback != nullptr) {
        EXPECT_TRUE(readback->ReadBack(internalFormat, image.width, image.height, image.bytes, &rgba, &error)) << error;
    }
    return rgba;
}

// Rounds to nearest, because a byte divided by 255 and multiplied back may land just under the
// whole number, where truncation would give one less.
int Unorm8(float value) { return static_cast<int>(std::lround(value * 255.0f)); }

// Colour formats: every channel ours decodes must equal Mesa's, as bytes.
void ExpectColoursMatchMesa(const PixelFormat& format, unsigned internalFormat, const PixelFormat& target,
                            unsigned channels, const BlockImage& image) {
    const std::vector<float> mesa = Mesa(internalFormat, image);
    ASSERT_EQ(mesa.size(), size_t{image.width} * image.height * 4);
    const std::vector<uint8_t> ours =
        testing::Convert(format, image.width, image.height, image.bytes, target, channels);
    ASSERT_EQ(ours.size(), size_t{image.width} * image.height * channels);
    for (size_t pixel = 0; pixel < size_t{image.width} * image.height; ++pixel) {
        for (unsigned c = 0; c < channels; ++c) {
            // Names the failing block in the message. In an image 256 wide, pixel 1028 is at (4,
            // 4), which gives 1 x 64 + 1 = block 65.
            const size_t block = (pixel / image.width / 4) * 64 + (pixel % image.width) / 4;
            ASSERT_EQ(ours[pixel * channels + c], Unorm8(mesa[pixel * 4 + c]))
                << GetPixelFormatName(format) << " pixel " << pixel << " channel " << c << " block " << block;
        }
    }
}

TEST(ETCDecoderTest, IndividualModeSubBlocks) {
    // Base colours (255, 0, 0) left and (0, 255, 0) right, table 0, all indices 0: modifier +2.
    const uint8_t sideBySide[8] = {0xF0, 0x0F, 0x00, 0x00, 0, 0, 0, 0};
    uint8_t rgb[4 * 4 * 3];
    DecodeETC2RGBBlock(sideBySide, rgb, 12, 3);
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            const uint8_t* pixel = &rgb[y * 12 + x * 3];
            const std::array<uint8_t, 3> expected =
                x < 2 ? std::array<uint8_t, 3>{255, 2, 2} : std::array<uint8_t, 3>{2, 255, 2};
            EXPECT_EQ((std::array<uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), expected) << x << "," << y;
        }
    }
    // Bit 0 of byte 3 stacks the halves instead. Pixel (3, 0), green in the layout above, is now
    // red, and row 2 starts the green half.
    const uint8_t flipped[8] = {0xF0, 0x0F, 0x00, 0x01, 0, 0, 0, 0};
    DecodeETC2RGBBlock(flipped, rgb, 12, 3);
    EXPECT_EQ(rgb[3 * 3], 255);
    EXPECT_EQ(rgb[12 * 2 + 1], 255);
    EXPECT_EQ(rgb[12 * 2], 2);
}

TEST(ETCDecoderTest, EacMultiplierZeroAddsTheModifierUnscaled) {
    // Base 100, multiplier 0, table 13 (modifiers -1 -2 -3 -10 0 1 2 9), first pixel index 7: 100 * 8 + 4 + 9.
    const uint8_t block[8] = {100, 0x0D, 0xE0, 0, 0, 0, 0, 0};
    uint8_t out[4 * 4 * 2];
    DecodeEACR11Block(block, false, out, 8, 2);
    const int value = out[0] | out[1] << 8;
    EXPECT_EQ(value >> 5, 813);
    // Widening repeats the top bits in the low five: 813 x 32 + 12 = 26028.
    EXPECT_EQ(value, 813 << 5 | 813 >> 6);
    // The others have index 0: modifier -1.
    EXPECT_EQ((out[2] | out[3] << 8) >> 5, 803);
}

TEST(ETCDecoderTest, SignedEacClampsAndWidens) {
    // Base -128 counts as -127; multiplier 15, table 0, index 3 (-15): far below -1023.
    const uint8_t low[8] = {0x80, 0xF0, 0x60, 0, 0, 0, 0, 0};
    uint8_t out[4 * 4 * 2];
    DecodeEACR11Block(low, true, out, 8, 2);
    // The clamped magnitude 1023 widens to 1023 x 32 + 31 = 32767 and the sign is put back
    // afterwards, so the lowest result is -32767 and not -32768.
    EXPECT_EQ(static_cast<int16_t>(out[0] | out[1] << 8), -32767);
    // Base 127, multiplier 15, index 7 (+14): clamped to 1023.
    const uint8_t high[8] = {0x7F, 0xF0, 0xE0, 0, 0, 0, 0, 0};
    DecodeEACR11Block(high, true, out, 8, 2);
    EXPECT_EQ(static_cast<int16_t>(out[0] | out[1] << 8), 32767);
}

TEST(ETCDecoderTest, Etc2RgbMatchesMesa) {
    ExpectColoursMatchMesa(P::ETC2_RGB8, kGLRgb8Etc2, P::B8G8R8, 3, Layout(ColourBlocks(600, false, 201), 8));
}

TEST(ETCDecoderTest, Etc1BlocksDecodeAsEtc2) {
    const std::vector<uint8_t> blocks = ColourBlocks(100, false, 202);
    const BlockImage image = Layout(blocks, 8);
    // The random blocks include T, H and planar ones, so ETC1 data has to go through the full ETC2
    // decoding and not a reduced version of it.
    EXPECT_EQ(testing::Convert(P::ETC1, image.width, image.height, image.bytes, P::B8G8R8, 3),
              testing::Convert(P::ETC2_RGB8, image.width, image.height, image.bytes, P::B8G8R8, 3));
}

TEST(ETCDecoderTest, Etc2PunchThroughMatchesMesa) {
    ExpectColoursMatchMesa(P::ETC2_RGB8A1, kGLRgb8PunchThroughEtc2, P::A8B8G8R8, 4,
                           Layout(ColourBlocks(600, true, 203), 8));
}

TEST(ETCDecoderTest, Etc2RgbaMatchesMesa) {
    const std::vector<uint8_t> colours = ColourBlocks(300, false, 204);
    const std::vector<uint8_t> alphas = EacBlocks(static_cast<unsigned>(colours.size() / 8), 205);
    std::vector<uint8_t> blocks;
    for (size_t i = 0; i < colours.size() / 8; ++i) {
        // A 16-byte RGBA block holds the EAC alpha half first and the colour half second. One
        // alpha block is generated for each colour block, so the indices match.
        blocks.insert(blocks.end(), alphas.begin() + 8 * i, alphas.begin() + 8 * i + 8);
        blocks.insert(blocks.end(), colours.begin() + 8 * i, colours.begin() + 8 * i + 8);
    }
    ExpectColoursMatchMesa(P::ETC2_RGBA8, kGLRgba8Etc2Eac, P::A8B8G8R8, 4, Layout(blocks, 16));
}

// EAC channels: Mesa reads back v / 2047 (unsigned) or v / 1023 (signed) for the 11-bit result v; ours widen v to
// 16 bits by bit replication, so v is the top 11 bits (of the magnitude, for signed values).
void ExpectChannelsMatchMesa(const PixelFormat& format, unsigned internalFormat, const PixelFormat& target,
                             unsigned channels, bool isSigned, const BlockImage& image) {
    const std::vector<float> mesa = Mesa(internalFormat, image);
    ASSERT_EQ(mesa.size(), size_t{image.width} * image.height * 4);
    const std::vector<uint8_t> ours =
        testing::Convert(format, image.width, image.height, image.bytes, target, 2 * channels);
    ASSERT_EQ(ours.size(), size_t{image.width} * image.height * 2 * channels);
    for (size_t pixel = 0; pixel < size_t{image.width} * image.height; ++pixel) {
        for (unsigned c = 0; c < channels; ++c) {
            const size_t at = (pixel * channels + c) * 2;
            const int raw = ours[at] | ours[at + 1] << 8;
            int value = raw >> 5;
            int expected = static_cast<int>(std::lround(mesa[pixel * 4 + c] * 2047.0f));
            if (isSigned) {
                const int wide = static_cast<int16_t>(raw);
                // Shifts the magnitude, since shifting a negative number right rounds downwards:
                // -32767 >> 5 would give -1024 where -1023 is expected.
                value = wide < 0 ? -(-wide >> 5) : wide >> 5;
                expected = static_cast<int>(std::lround(mesa[pixel * 4 + c] * 1023.0f));
            }
            ASSERT_EQ(value, expected) << GetPixelFormatName(format) << " pixel " << pixel << " channel " << c;
        }
    }
}

TEST(ETCDecoderTest, EacR11MatchesMesa) {
    const BlockImage image = Layout(EacBlocks(3000, 206), 8);
    ExpectChannelsMatchMesa(P::EAC_R11, kGLR11Eac, P::R16, 1, false, image);
    ExpectChannelsMatchMesa(P::EAC_SIGNED_R11, kGLSignedR11Eac, P::R16s, 1, true, image);
}

TEST(ETCDecoderTest, EacRg11MatchesMesa) {
    // Two 8-byte blocks form one RG block, red first, so 6000 of them make 3000 blocks of 16
    // bytes. The same bytes are then read as unsigned and as signed.
    const BlockImage image = Layout(EacBlocks(6000, 207), 16);
    ExpectChannelsMatchMesa(P::EAC_RG11, kGLRg11Eac, P::G16R16, 2, false, image);
    ExpectChannelsMatchMesa(P::EAC_SIGNED_RG11, kGLSignedRg11Eac, P::G16sR16s, 2, true, image);
}

}  // namespace
}  // namespace zubo::image
