/*
 * Calls the block converters directly, without the registry, to pin down what each accepts and the
 * shape of what it returns. A refusal shows as a null result, whether the source format, the
 * target, the grid of blocks or the amount of data is at fault. Accepted images are checked for
 * size and pitch and, for DXT1 and ETC1, for their pixels too.
 */
#include "engine/zbimage/converter_blocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/zbimage/converter_astc.h"
#include "engine/zbimage/s3tc_decoder.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Starts with an empty pointer, so null afterwards means that the converter produced nothing.
std::shared_ptr<SurfaceData> ConvertWith(const Converter& converter, const std::shared_ptr<SurfaceData>& source,
                                         const PixelFormat& target) {
    std::shared_ptr<SurfaceData> out;
    converter.Convert(&out, source.get(), &target);
    return out;
}

TEST(ConverterBlocksTest, DxtcDecodesOnlyItsFormats) {
    const ConverterDXTC converter(false);
    // Sixteen bytes are enough for one 4 x 4 block of these formats, so the refusal is due to the
    // format and not to missing data.
    for (const PixelFormat& format : {P::DXT2, P::DXT4, P::ETC1}) {
        EXPECT_EQ(ConvertWith(converter, testing::MakeSurface(format, 4, 4, std::vector<uint8_t>(16)), P::A8R8G8B8),
                  nullptr)
            << GetPixelFormatName(format);
    }
    // A 5 x 3 image: two blocks, exactly 5 x 3 pixels out, rows padded to 4 bytes.
    const std::vector<uint8_t> blocks = testing::RandomBytes(16, 21);
    const auto out = ConvertWith(converter, testing::MakeSurface(P::DXT1_A1, 5, 3, blocks), P::A8R8G8B8);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetWidth(), 5u);
    EXPECT_EQ(out->GetHeight(), 3u);
    // Five pixels of four bytes make 20, already a multiple of 4, so no padding is added.
    EXPECT_EQ(out->GetPitch(), 20u);
    std::vector<uint8_t> expected(5 * 3 * 4);
    // The expected pixels come from the decoder itself; the test is about the converter cropping
    // and passing them on unchanged.
    DecodeDXT1Image(blocks.data(), 5, 3, expected.data(), 20, false);
    EXPECT_EQ(testing::PackedRows(*out, 4), expected);
    // The source must hold its blocks.
    EXPECT_EQ(ConvertWith(converter, std::make_shared<testing::ShortSurface>(P::DXT5, 5, 3, 16), P::A8R8G8B8), nullptr);
    EXPECT_EQ(ConvertWith(ConverterETC(), std::make_shared<testing::ShortSurface>(P::ETC1, 5, 5, 31), P::B8G8R8),
              nullptr);
    EXPECT_EQ(ConvertWith(ConverterATC(), std::make_shared<testing::ShortSurface>(P::ATC_RGB, 4, 8, 8), P::A8R8G8B8),
              nullptr);
    EXPECT_EQ(ConvertWith(ConverterASTC(true, true),
                          std::make_shared<testing::ShortSurface>(P::ASTC_RGBA_4x4, 5, 4, 16), P::A16B16G16R16),
              nullptr);
}

TEST(ConverterBlocksTest, EtcPadsToWholeBlocks) {
    const ConverterETC converter;
    // Both 8 x 8 and 5 x 5 take two blocks each way, so the same 32 bytes serve both images and
    // the smaller must equal the top left corner of the larger.
    const std::vector<uint8_t> blocks = testing::RandomBytes(4 * 8, 22);
    const auto padded = ConvertWith(converter, testing::MakeSurface(P::ETC1, 8, 8, blocks), P::B8G8R8);
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->GetPitch(), 24u);
    const auto cut = ConvertWith(converter, testing::MakeSurface(P::ETC1, 5, 5, blocks), P::B8G8R8);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetWidth(), 5u);
    EXPECT_EQ(cut->GetHeight(), 5u);
    // Five pixels of three bytes make 15, rounded up to 16.
    EXPECT_EQ(cut->GetPitch(), 16u);
    for (unsigned y = 0; y < 5; ++y) {
        // Compares 15 bytes a row; the sixteenth is padding and has no defined value here.
        EXPECT_EQ(std::vector<uint8_t>(cut->GetData() + y * 16, cut->GetData() + y * 16 + 15),
                  std::vector<uint8_t>(padded->GetData() + y * 24, padded->GetData() + y * 24 + 15))
            << y;
    }
    // The target must have the layout the blocks decode to.
    EXPECT_EQ(ConvertWith(converter, testing::MakeSurface(P::ETC1, 8, 8, blocks), P::A8B8G8R8), nullptr);
    EXPECT_EQ(ConvertWith(converter, testing::MakeSurface(P::EAC_R11, 8, 8, blocks), P::A8), nullptr);
    // The reverse case: the target is right but the source is not a format that this converter
    // decodes.
    EXPECT_EQ(ConvertWith(converter, testing::MakeSurface(P::DXT1, 8, 8, blocks), P::B8G8R8), nullptr);
}

TEST(ConverterBlocksTest, PvrtcNeedsPowerOfTwoBlockGrids) {
    const ConverterPVRTC converter(true);
    // Blocks of 4 x 4 pixels, 8 bytes each: a grid of 2 x 2.
    EXPECT_NE(ConvertWith(converter, testing::MakeSurface(P::PVRTC_4bpp_RGB, 8, 8, testing::RandomBytes(32, 23)),
                          P::A8B8G8R8),
              nullptr);
    // 12 pixels across make three blocks, which is no power of two. The 48 bytes are complete, so
    // the grid alone causes the refusal.
    EXPECT_EQ(ConvertWith(converter, testing::MakeSurface(P::PVRTC_4bpp_RGB, 12, 8, testing::RandomBytes(48, 23)),
                          P::A8B8G8R8),
              nullptr);
    // Same size and data length as the accepted image above; the second PVRTC generation is
    // refused by its format.
    EXPECT_EQ(
        ConvertWith(converter, testing::MakeSurface(P::PVRTC2_4bpp, 8, 8, testing::RandomBytes(32, 23)), P::A8B8G8R8),
        nullptr);
}

TEST(ConverterBlocksTest, AtcAnd3DcRefuseOtherFormats) {
    // The data holds a whole block in these four cases, so the source format must be what is
    // refused.
    EXPECT_EQ(ConvertWith(ConverterATC(), testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8)), P::A8R8G8B8),
              nullptr);
    EXPECT_EQ(ConvertWith(Converter3DC(), testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8)), P::A8R8G8B8),
              nullptr);
    EXPECT_EQ(ConvertWith(ConverterASTC(false, true), testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8)),
                          P::A8B8G8R8),
              nullptr);
    // A footprint with depth is ASTC too, but not one that this converter takes.
    EXPECT_EQ(ConvertWith(ConverterASTC(false, true),
                          testing::MakeSurface(P::ASTC_RGBA_4x4x4, 4, 4, std::vector<uint8_t>(16)), P::A8B8G8R8),
              nullptr);
}

}  // namespace
}  // namespace zubo::image
