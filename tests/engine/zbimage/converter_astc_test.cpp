/*
 * Checks the ASTC converters against pictures decoded by astcenc. A fixture pair supplies the
 * blocks and the expected red, green, blue, alpha bytes; the blocks are converted to four targets,
 * and the three others are checked through their relation to the first. A last test runs random
 * blocks through the two-dimensional footprints and asks only that something comes out.
 */
#include "engine/zbimage/converter_astc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// An .astc file as astcenc writes it: magic, block size, image size (three-byte little-endian numbers), blocks.
struct AstcFile {
    PixelFormat format;
    unsigned width;
    unsigned height;
    std::vector<uint8_t> blocks;
};

AstcFile ReadAstc(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFixture(name);
    // An ASSERT needs a function returning void, so this one records the failure and the next
    // lines return an empty file.
    EXPECT_GE(bytes.size(), 16u) << name;
    if (bytes.size() < 16) {
        return {};
    }
    auto size = [&bytes](int at) {
        // Three bytes, low byte first: 0x0D, 0, 0 gives 13.
        return unsigned{bytes[at]} | unsigned{bytes[at + 1]} << 8 | unsigned{bytes[at + 2]} << 16;
    };
    const std::string footprint = std::to_string(bytes[4]) + "x" + std::to_string(bytes[5]);
    // The header is 16 bytes long: footprint width and height at 4 and 5, image width at 7, image
    // height at 10. The rest is block data.
    return {PixelFormatFromName("ASTC_RGBA_" + footprint), size(7), size(10),
            std::vector<uint8_t>(bytes.begin() + 16, bytes.end())};
}

// The fixtures were made by astcenc (tests/fixtures/zbimage/make_astc_fixtures.sh): each picture with its LDR
// decoding by the astcenc command-line tool.
void ExpectMatchesAstcenc(const std::string& stem) {
    const AstcFile file = ReadAstc(stem + ".astc");
    // A default format means that the header was short or its footprint has no name here; nothing
    // after this could be compared.
    ASSERT_NE(file.format, PixelFormat()) << stem;
    const std::vector<uint8_t> expected = testing::ReadFixture(stem + ".rgba");
    ASSERT_EQ(expected.size(), size_t{file.width} * file.height * 4) << stem;

    const std::vector<uint8_t> redFirst =
        testing::Convert(file.format, file.width, file.height, file.blocks, P::A8B8G8R8, 4);
    EXPECT_EQ(redFirst, expected) << stem;

    const std::vector<uint8_t> blueFirst =
        testing::Convert(file.format, file.width, file.height, file.blocks, P::A8R8G8B8, 4);
    ASSERT_EQ(blueFirst.size(), expected.size()) << stem;
    const std::vector<uint8_t> wideRed =
        testing::Convert(file.format, file.width, file.height, file.blocks, P::A16B16G16R16, 8);
    const std::vector<uint8_t> wideBlue =
        testing::Convert(file.format, file.width, file.height, file.blocks, P::A16R16G16B16, 8);
    ASSERT_EQ(wideRed.size(), expected.size() * 2) << stem;
    ASSERT_EQ(wideBlue.size(), expected.size() * 2) << stem;
    // The sizes were asserted above, so the indexing below stays inside the four vectors.
    for (size_t pixel = 0; pixel < expected.size() / 4; ++pixel) {
        for (int c = 0; c < 4; ++c) {
            // Red and blue change places, green and alpha stay: 0, 1, 2, 3 become 2, 1, 0, 3.
            const int swapped = c == 3 ? 3 : 2 - c;
            ASSERT_EQ(blueFirst[pixel * 4 + swapped], expected[pixel * 4 + c]) << stem << " pixel " << pixel;
            // The 16-bit results round to the 8-bit ones within one step.
            const int wide = wideRed[(pixel * 4 + c) * 2] | wideRed[(pixel * 4 + c) * 2 + 1] << 8;
            // Scales 16 bits to 8 with rounding to the nearest: 0x8080 is 32896, and (32896 * 255
            // + 32767) / 65535 = 128. One step of slack covers the different rounding of the two
            // paths.
            ASSERT_LE(std::abs((wide * 255 + 32767) / 65535 - expected[pixel * 4 + c]), 1)
                << stem << " pixel " << pixel;
            ASSERT_EQ(wideBlue[(pixel * 4 + swapped) * 2], wideRed[(pixel * 4 + c) * 2]) << stem << " pixel " << pixel;
        }
    }
}

TEST(ConverterASTCTest, EveryFootprintMatchesAstcenc) {
    for (const char* footprint :
         {"4x4", "5x4", "5x5", "6x5", "6x6", "8x5", "8x6", "10x5", "10x6", "8x8", "10x8", "10x10", "12x10", "12x12"}) {
        // A failed ASSERT leaves the helper, not this loop, so the remaining footprints are still
        // tested; the stem in the message tells them apart.
        ExpectMatchesAstcenc(std::string("astc_") + footprint);
    }
}

TEST(ConverterASTCTest, EdgeBlocksMatchAstcenc) {
    ExpectMatchesAstcenc("astc_edges_4x4");
    ExpectMatchesAstcenc("astc_edges_6x6");
}

TEST(ConverterASTCTest, FootprintsFromTheFormat) {
    // Fourteen two-dimensional footprints, each to four targets.
    for (unsigned index = 26; index <= 39; ++index) {
        // Builds the format from its number: the index sits above the low byte, which is 1.
        const PixelFormat format(1 | uint64_t{index} << 8);
        for (const PixelFormat& target : {P::A8B8G8R8, P::A8R8G8B8, P::A16B16G16R16, P::A16R16G16B16}) {
            // 13 pixels need four blocks of the 4 x 4 footprint each way, so 16 blocks of 16 bytes
            // cover the greatest need; larger footprints use less. Seeding with the index gives
            // repeatable data.
            EXPECT_FALSE(testing::Convert(format, 13, 13, testing::RandomBytes(16 * 16, index), target,
                                          target == P::A8B8G8R8 || target == P::A8R8G8B8 ? 4 : 8)
                             .empty())
                << GetPixelFormatName(format);
        }
    }
}

}  // namespace
}  // namespace zubo::image
