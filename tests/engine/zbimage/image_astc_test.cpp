/*
 * Checks the ASTC reader on files made by astcenc and on files assembled in memory. MakeASTC
 * builds a header with filler data, and Read passes it straight to ImageASTC::Create, where null
 * means refused. The size tests mostly come in pairs: data exactly as long as its 16-byte blocks
 * is accepted, and one byte less is refused. The astcenc files go through FreeImageLibrary
 * instead, which also covers recognising the file type.
 */
#include "engine/zbimage/image_astc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Writes a 16-byte header: four magic bytes, three footprint bytes and three sizes of 24 bits, low
// byte first. A width of 256 becomes 00 01 00, and bits above the 24th are dropped.
std::vector<uint8_t> MakeASTC(uint8_t bw, uint8_t bh, uint8_t bd, uint32_t width, uint32_t height, uint32_t depth,
                              size_t dataBytes) {
    std::vector<uint8_t> bytes = {0x13, 0xAB, 0xA1, 0x5C, bw, bh, bd};
    for (uint32_t value : {width, height, depth}) {
        for (unsigned i = 0; i < 3; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }
    // The filler only has to be long enough, as the tests using it check sizes and formats but no
    // decoded pixels.
    bytes.resize(bytes.size() + dataBytes, 0x33);
    return bytes;
}

// The cast keeps null as null, so callers can compare the result with nullptr to see a refusal.
std::shared_ptr<ImageASTC> Read(const std::vector<uint8_t>& bytes) {
    return std::static_pointer_cast<ImageASTC>(
        ImageASTC::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size())));
}

TEST(ImageASTCTest, FilesFromAstcencDecodeLikeAstcenc) {
    // astcenc compressed the pictures and decoded them again into <name>.rgba.
    struct Case {
        const char* name;
        PixelFormat format;
    };
    for (const Case& c : {Case{"astc_4x4", P::ASTC_RGBA_4x4}, Case{"astc_6x5", P::ASTC_RGBA_6x5},
                          Case{"astc_12x12", P::ASTC_RGBA_12x12}}) {
        const std::vector<uint8_t> bytes = testing::ReadFixture(std::string(c.name) + ".astc");
        const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetFileType(), kImageFileASTC);
        EXPECT_EQ(image->GetTextureType(), TEX_2D);
        EXPECT_EQ(image->GetWidth(), 27u);
        EXPECT_EQ(image->GetHeight(), 21u);
        EXPECT_FALSE(image->IsBottomUp());
        const auto pyramid = image->GetFullPyramid(false);
        ASSERT_EQ(pyramid->GetLevelCount(), 1u);
        EXPECT_EQ(pyramid->GetPixelFormat(), c.format);
        EXPECT_EQ(testing::TopDownRGBA(*pyramid->GetSurface(0, 0)->GetData(), false),
                  testing::ReadFixture(std::string(c.name) + ".rgba"))
            << c.name;
        // Without its last byte the file no longer holds its final block in full.
        std::vector<uint8_t> shorter = bytes;
        shorter.pop_back();
        EXPECT_EQ(Read(shorter), nullptr) << c.name;
    }
}

TEST(ImageASTCTest, BlockCountsFollowTheFootprint) {
    // 256 / 4 gives 64 blocks each way, and 64 * 64 * 16 bytes is 65536.
    const auto large = Read(MakeASTC(4, 4, 1, 256, 256, 1, 65536));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetFullPyramid(false)->GetSurface(0, 0)->GetData()->GetSize(), 65536u);
    EXPECT_EQ(Read(MakeASTC(4, 4, 1, 256, 256, 1, 65535)), nullptr);
    // Partial blocks count whole: 10 x 10 in 6 x 6 blocks is 2 x 2 blocks.
    EXPECT_NE(Read(MakeASTC(6, 6, 1, 10, 10, 1, 64)), nullptr);
    EXPECT_EQ(Read(MakeASTC(6, 6, 1, 10, 10, 1, 63)), nullptr);
}

TEST(ImageASTCTest, VolumesOfSlicesOrOfThreeDimensionalBlocks) {
    // With flat blocks each slice is compressed by itself: 8 x 8 pixels are 4 blocks of 16 bytes,
    // repeated for 8 slices, and each slice is a surface.
    const auto slices = Read(MakeASTC(4, 4, 1, 8, 8, 8, 8 * 4 * 16));
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->GetTextureType(), TEX_VOLUME);
    EXPECT_EQ(slices->GetDepth(), 8u);
    const auto level = slices->GetFullPyramid(false)->GetLevel(0);
    EXPECT_EQ(level->GetType(), kMipmapVolume);
    EXPECT_EQ(level->GetSurfaceCount(), 8u);
    EXPECT_EQ(level->GetPixelFormat(), P::ASTC_RGBA_4x4);

    // 6 x 6 x 6 pixels in 3 x 3 x 3 blocks make 2 x 2 x 2 blocks, 128 bytes. One block spans three
    // slices, so no slice can be cut out and the level reports no surfaces.
    const auto blocks = Read(MakeASTC(3, 3, 3, 6, 6, 6, 8 * 16));
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->GetPixelFormat(), P::ASTC_RGBA_3x3x3);
    EXPECT_EQ(blocks->GetFullPyramid(false)->GetLevel(0)->GetSurfaceCount(), 0u);
    EXPECT_EQ(Read(MakeASTC(3, 3, 3, 6, 6, 6, 8 * 16 - 1)), nullptr);
    // A single slice of three-dimensional blocks has no two-dimensional size.
    EXPECT_EQ(Read(MakeASTC(3, 3, 3, 6, 6, 1, 4 * 16)), nullptr);
    // A depth of 0 is refused and not taken as 1, although the 64 bytes would fill one slice.
    EXPECT_EQ(Read(MakeASTC(4, 4, 1, 8, 8, 0, 64)), nullptr);
}

TEST(ImageASTCTest, FootprintChecks) {
    testing::RecordingSink sink;
    EXPECT_EQ(Read(MakeASTC(2, 2, 1, 4, 4, 1, 16)), nullptr);
    EXPECT_EQ(Read(MakeASTC(4, 4, 2, 4, 4, 1, 16)), nullptr);
    EXPECT_EQ(Read(MakeASTC(13, 4, 1, 4, 4, 1, 16)), nullptr);
    EXPECT_EQ(sink.errors, (std::vector<std::string>{"Unsupport astc block 2 2 1", "Unsupport astc block 4 4 2",
                                                     "Unsupport astc block 13 4 1"}));
    sink.errors.clear();
    // These footprints are refused too, but without a message. Order matters: 5 x 4 is an ASTC
    // footprint, 4 x 5 is not.
    EXPECT_EQ(Read(MakeASTC(3, 3, 1, 3, 3, 1, 16)), nullptr);
    EXPECT_EQ(Read(MakeASTC(4, 5, 1, 4, 5, 1, 16)), nullptr);
    EXPECT_TRUE(sink.errors.empty());
    EXPECT_EQ(PixelFormatFromASTCFootprint(10, 8, 1), P::ASTC_RGBA_10x8);
    EXPECT_EQ(PixelFormatFromASTCFootprint(6, 6, 6), P::ASTC_RGBA_6x6x6);
    // One byte short of the header.
    EXPECT_EQ(Read(std::vector<uint8_t>(15, 0)), nullptr);
}

}  // namespace
}  // namespace zubo::image
