#include "engine/zbimage/surface_halving.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_fi.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

std::vector<uint8_t> Halved(const PixelFormat& format, unsigned width, unsigned height, std::vector<uint8_t> bytes,
                            unsigned bytesPerPixel) {
    const auto source = testing::MakeSurface(format, width, height, bytes);
    const auto halved = HalveSurfaceDataByBox(*source);
    if (halved == nullptr) {
        return {};
    }
    EXPECT_EQ(halved->GetPixelFormat(), format);
    return testing::PackedRows(*halved, bytesPerPixel);
}

TEST(SurfaceHalvingTest, AveragesEachChannelOfPackedPixels) {
    // R5G6B5: red 31 and 0, green 63 and 0, blue 0 and 31 average to 16, 32 and 16 (rounded up at .5).
    const uint16_t a = 31 << 11 | 63 << 5;
    const uint16_t b = 31;
    const std::vector<uint8_t> pixels = {a & 0xFF, a >> 8, b & 0xFF, b >> 8, a & 0xFF, a >> 8, b & 0xFF, b >> 8};
    const uint16_t average = 16 << 11 | 32 << 5 | 16;
    EXPECT_EQ(Halved(P::R5G6B5, 2, 2, pixels, 2), (std::vector<uint8_t>{average & 0xFF, average >> 8}));
}

TEST(SurfaceHalvingTest, SubBytePixelsStayMostSignificantFirst) {
    // A1, 4 x 2: columns 0 and 1 set in both rows, columns 2 and 3 clear.
    EXPECT_EQ(Halved(P::A1, 4, 2, {0xC0, 0xC0}, 1)[0], 0x80);
    // A4, 4 x 2: 0xF, 0x1 | 0x0, 0x0 over 0xF, 0x1 | 0x2, 0x2 gives 8 and 1.
    EXPECT_EQ(Halved(P::A4, 4, 2, {0xF1, 0x00, 0xF1, 0x22}, 1)[0], 0x81);
}

TEST(SurfaceHalvingTest, OddEdgesAndSingleRows) {
    // 3 x 1 L8: the halved width is 1, from columns 0 and 1; column 2 is dropped.
    EXPECT_EQ(Halved(P::L8, 3, 1, {10, 20, 200}, 1), (std::vector<uint8_t>{15}));
    // Signed channels average as signed numbers.
    EXPECT_EQ(Halved(P::R16s, 2, 1, {0xF6, 0xFF, 0xEC, 0xFF}, 2), (std::vector<uint8_t>{0xF1, 0xFF}));
}

TEST(SurfaceHalvingTest, RefusesWhatItCannotAverage) {
    for (const PixelFormat& format : {P::DXT1, P::R16f, P::A32fB32fG32fR32f}) {
        const auto source = testing::MakeSurface(format, 4, 4, std::vector<uint8_t>(256));
        EXPECT_EQ(HalveSurfaceDataByBox(*source), nullptr) << GetPixelFormatName(format);
    }
    EXPECT_NE(HalveSurfaceDataByBox(*testing::MakeSurface(P::R3G3B2, 4, 4, std::vector<uint8_t>(16))), nullptr);
}

TEST(SurfaceHalvingTest, TheSharedResamplerComesFirst) {
    const auto wide = testing::MakeSurface(P::A8R8G8B8, 4, 4, std::vector<uint8_t>(64, 9));
    EXPECT_NE(dynamic_cast<SurfaceDataFI*>(HalveSurfaceData(*wide).get()), nullptr);
    const auto packed = testing::MakeSurface(P::R5G6B5, 4, 4, std::vector<uint8_t>(32, 9));
    const auto halved = HalveSurfaceData(*packed);
    ASSERT_NE(halved, nullptr);
    EXPECT_EQ(dynamic_cast<SurfaceDataFI*>(halved.get()), nullptr);
    EXPECT_EQ(halved->GetWidth(), 2u);
}

}  // namespace
}  // namespace zubo::image
