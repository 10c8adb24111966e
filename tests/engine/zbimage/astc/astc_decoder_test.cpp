/*
 * Decodes hand-made ASTC blocks and checks the pixels, the bytes around them and the reports of
 * refused calls. Most tests build a block of one constant colour, so the expected pixel is known
 * without an encoder. Record, passed as the hook of the decoder, collects its reports in a vector
 * that the tests share.
 */
#include "engine/zbimage/astc/astc_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zubo::image {
namespace {

// Shared by the tests and not emptied between them, so a test that looks at the reports clears it
// first.
std::vector<std::string> reported;

void Record(const char* file, int line) { reported.push_back(std::string(file) + ":" + std::to_string(line)); }

// A void-extent block: one constant colour of four 16-bit channels.
std::vector<uint8_t> VoidExtent(uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    std::vector<uint8_t> block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint16_t channel : {r, g, b, a}) {
        block.push_back(static_cast<uint8_t>(channel & 0xFF));
        block.push_back(static_cast<uint8_t>(channel >> 8));
    }
    // Eight header bytes and four channels of two bytes, low byte first, make the 16 bytes of one
    // ASTC block.
    return block;
}

TEST(ASTCDecoderTest, ChannelMapPlacesEachChannel) {
    const std::vector<uint8_t> block = VoidExtent(0xFFFF, 0x8080, 0x0000, 0xC0C0);
    // Output byte i takes channel blueFirst[i]: byte 0 gets blue (0x00), byte 2 gets red (0xFF),
    // while green and alpha stay in place.
    const uint8_t blueFirst[4] = {2, 1, 0, 3};
    // Packed rows and rows with room to spare take different paths.
    for (unsigned pitch : {12u, 16u}) {
        // Three pixels of four bytes fill 12 bytes. With a pitch of 16, the last four bytes of a
        // row must still hold 0xCD after decoding.
        std::vector<uint8_t> out(2 * pitch, 0xCD);
        reported.clear();
        ASSERT_TRUE(
            DecodeASTCImage(block.data(), block.size(), 4, 4, 3, 2, false, blueFirst, out.data(), pitch, Record));
        for (unsigned y = 0; y < 2; ++y) {
            for (unsigned x = 0; x < 3; ++x) {
                const auto pixel = out.begin() + y * pitch + 4 * x;
                EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0xC0}))
                    << pitch << " " << x << "," << y;
            }
            for (unsigned i = 12; i < pitch; ++i) {
                EXPECT_EQ(out[y * pitch + i], 0xCD) << pitch;
            }
        }
        EXPECT_TRUE(reported.empty());
    }
}

TEST(ASTCDecoderTest, WideChannelsKeepHalfFloatPrecision) {
    const uint16_t colour[4] = {0x1234, 0xABCD, 0x0001, 0xFFFF};
    const std::vector<uint8_t> block = VoidExtent(colour[0], colour[1], colour[2], colour[3]);
    const uint8_t redFirst[4] = {0, 1, 2, 3};
    // One row of two 8-byte pixels, then eight guard bytes; out[16] is the first byte past the
    // image.
    std::vector<uint8_t> out(2 * 8 + 8, 0xCD);
    ASSERT_TRUE(DecodeASTCImage(block.data(), block.size(), 6, 6, 2, 1, true, redFirst, out.data(), 16, Record));
    for (int pixel = 0; pixel < 2; ++pixel) {
        for (int c = 0; c < 4; ++c) {
            // Low byte first. The allowed error grows with the value: 0xABCD is 43981, so it may
            // be off by 43981 / 2048 + 1 = 22, while 0x0001 may be off by 1.
            const int value = out[pixel * 8 + 2 * c] | out[pixel * 8 + 2 * c + 1] << 8;
            // A half float has 11 significant bits.
            EXPECT_LE(std::abs(value - colour[c]), colour[c] / 2048 + 1) << c;
        }
    }
    EXPECT_EQ(out[16], 0xCD);
}

TEST(ASTCDecoderTest, BlocksInErrorAreMagentaInBothWidths) {
    // An all-zero block is not a valid encoding. The call still succeeds and paints the pixel, so
    // a bad block does not cost the rest of the image.
    const std::vector<uint8_t> reserved(16, 0);
    const uint8_t redFirst[4] = {0, 1, 2, 3};
    std::vector<uint8_t> narrow(4);
    ASSERT_TRUE(DecodeASTCImage(reserved.data(), 16, 4, 4, 1, 1, false, redFirst, narrow.data(), 4, Record));
    EXPECT_EQ(narrow, (std::vector<uint8_t>{0xFF, 0, 0xFF, 0xFF}));
    std::vector<uint8_t> wide(8);
    ASSERT_TRUE(DecodeASTCImage(reserved.data(), 16, 4, 4, 1, 1, true, redFirst, wide.data(), 8, Record));
    EXPECT_EQ(wide, (std::vector<uint8_t>{0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ASTCDecoderTest, RefusalsReachTheHook) {
    const std::vector<uint8_t> block = VoidExtent(0, 0, 0, 0);
    const uint8_t map[4] = {0, 1, 2, 3};
    std::vector<uint8_t> out(64);
    reported.clear();
    // 7 x 3 is no ASTC footprint.
    EXPECT_FALSE(DecodeASTCImage(block.data(), block.size(), 7, 3, 4, 4, false, map, out.data(), 16, Record));
    // Must stop the test on failure, because the next check reads element 0.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("astc_decoder.cpp"), std::string::npos);
    // Data too short for the image's blocks.
    reported.clear();
    // One 4 x 4 block takes 16 bytes and only 8 are offered.
    EXPECT_FALSE(DecodeASTCImage(block.data(), 8, 4, 4, 4, 4, false, map, out.data(), 16, Record));
    EXPECT_EQ(reported.size(), 1u);
}

}  // namespace
}  // namespace zubo::image
