/*
 * Checks convertDataToFormat from three sides: a table of expected bytes, a few values small
 * enough to work out by hand, and pairs that come back unconverted. A result carries a data
 * pointer, a length and a format, and isCopy() tells converted bytes from the caller's own.
 */
#include "engine/mirel2d/mirel/renderer/pixel_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_expectations.inc"
#include "tests/support/mirel_recording/captured_mirel_log.h"

namespace pixel_conversion {
namespace {

using mirel2d::convertDataToFormat;
using PixelFormat = mirel2d::TexturePixelFormat;
using zubo::testing::CapturedMirelLog;

// Copies the bytes out so that EXPECT_EQ compares contents and length instead of pointers.
std::vector<unsigned char> Bytes(const mirel2d::ConvertedPixels& pixels) {
    return std::vector<unsigned char>(pixels.data, pixels.data + pixels.length);
}

// Every supported pair against numpy's conversion of the same seeded bytes; the cut last pixel
// of the source is left out.
TEST(MirelPixelConversionTest, EveryPairMatchesNumpy) {
    for (const ConversionCase& c : kConversionCases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const auto converted = convertDataToFormat(kConversionSource.data(), kConversionSource.size(),
                                                   PixelFormat(c.from), PixelFormat(c.to));
        EXPECT_EQ(converted.format, PixelFormat(c.to));
        EXPECT_TRUE(converted.isCopy());
        EXPECT_EQ(Bytes(converted), c.expected);
    }
}

TEST(MirelPixelConversionTest, KnownValuesAndOpaqueSources) {
    const unsigned char rgb[] = {10, 20, 30};
    // The channels are weighted, as their plain mean would be 20: the usual luma weights 0.299,
    // 0.587 and 0.114 give 2.99 + 11.74 + 3.42 = 18.15, cut to 18.
    EXPECT_EQ(Bytes(convertDataToFormat(rgb, 3, PixelFormat::RGB888, PixelFormat::I8)),
              (std::vector<unsigned char>{18}));
    // The low bits are dropped: 10 >> 3 = 1, 20 >> 2 = 5 and 30 >> 3 = 3 pack to 0x08A3, stored
    // low byte first.
    EXPECT_EQ(Bytes(convertDataToFormat(rgb, 3, PixelFormat::RGB888, PixelFormat::RGB565)),
              (std::vector<unsigned char>{0xA3, 0x08}));
    // Without alpha in the source the texels stay opaque: nibble 0xF, bit 1.
    EXPECT_EQ(Bytes(convertDataToFormat(rgb, 3, PixelFormat::RGB888, PixelFormat::RGBA4444)),
              (std::vector<unsigned char>{0x1F, 0x01}));
    const unsigned char grey[] = {200};
    // Grey fills all three channels: 200 >> 3 = 25, so 25 << 11 | 25 << 6 | 25 << 1 | 1 = 0xCE73,
    // with the last bit as opaque alpha.
    EXPECT_EQ(Bytes(convertDataToFormat(grey, 1, PixelFormat::I8, PixelFormat::RGB5A1)),
              (std::vector<unsigned char>{0x73, 0xCE}));
}

// Same formats and AUTO hand the bytes back; an unsupported source or target hands them back in
// the source format with its line.
TEST(MirelPixelConversionTest, UnconvertiblePairsKeepTheData) {
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        PixelFormat from;
        PixelFormat to;
        // Null where the case expects no particular log line.
        const char* line;
    } cases[] = {
        {PixelFormat::RGBA8888, PixelFormat::AUTO, nullptr},
        {PixelFormat::RGB888, PixelFormat::RGB888, nullptr},
        {PixelFormat::RGB565, PixelFormat::RGBA8888, "unsupport convert for format 4 to format 2"},
        {PixelFormat::RGB888, PixelFormat::A8,
         "Can not convert image format PixelFormat::RGB888 to format ID:5, we will use it's origin format "
         "PixelFormat::RGB888"},
        {PixelFormat::I8, PixelFormat::BGRA8888,
         "Can not convert image format PixelFormat::I8 to format ID:1, we will use it's origin format PixelFormat::I8"},
        {PixelFormat::AI88, PixelFormat::ETC,
         "Can not convert image format PixelFormat::AI88 to format ID:14, we will use it's origin format "
         "PixelFormat::AI88"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a line from an earlier pair from satisfying a later
        // one.
        CapturedMirelLog log;
        const auto result = convertDataToFormat(pixels, sizeof(pixels), c.from, c.to);
        EXPECT_EQ(result.format, c.from);
        // Compares addresses, not bytes: an unconverted result points into the caller's array and
        // is valid only as long as that array.
        EXPECT_EQ(result.data, pixels);
        EXPECT_EQ(result.length, sizeof(pixels));
        EXPECT_FALSE(result.isCopy());
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Contains(c.line)) << c.line;
        }
    }
}

}  // namespace
}  // namespace pixel_conversion
