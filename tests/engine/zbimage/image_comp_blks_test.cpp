/*
 * Checks the CompBlks reader: a header followed by compressed colour blocks and, optionally, an
 * alpha plane. Files come from fixtures or from MakeCompBlks, and mostly go through ReadCompBlks,
 * which gives null for a refused file. The tests cover the 28-byte header, an older 20-byte one
 * and the size checks that guard both. PVRTC data takes a path of its own: it is rearranged into a
 * padded square, while other formats must come out byte for byte as stored.
 */
#include "engine/zbimage/image_comp_blks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/morton.h"
#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"
#include "mesa_pixels.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Lays out the 28-byte header: 8 bytes of magic, the colour and alpha formats as 32-bit numbers at
// 8 and 12, then six 16-bit sizes from 16 on. An alpha of 0 means no alpha plane.
std::vector<uint8_t> MakeCompBlks(uint32_t colour, uint32_t alpha, uint16_t width, uint16_t height,
                                  uint16_t contentWidth, uint16_t contentHeight, uint16_t borderX, uint16_t borderY,
                                  size_t dataBytes) {
    std::vector<uint8_t> bytes;
    testing::PutText(&bytes, 0, "CompBlks");
    testing::PutU32(&bytes, 8, colour);
    testing::PutU32(&bytes, 12, alpha);
    const uint16_t shape[] = {width, height, contentWidth, contentHeight, borderX, borderY};
    for (unsigned i = 0; i < 6; ++i) {
        testing::PutU16(&bytes, 16 + 2 * i, shape[i]);
    }
    for (size_t i = 0; i < dataBytes; ++i) {
        // As 13 is odd, the pattern repeats only after 256 bytes, so a window that starts a little
        // off shows different bytes.
        bytes.push_back(static_cast<uint8_t>(i * 13));
    }
    return bytes;
}

std::shared_ptr<ImageCompBlks> ReadCompBlks(const std::vector<uint8_t>& bytes) {
    return std::static_pointer_cast<ImageCompBlks>(
        ImageCompBlks::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size())));
}

TEST(ImageCompBlksTest, ETC1WithA8Alpha) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("etc1_alpha.compblks");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFileType(), kImageFileCompBlks);
    EXPECT_EQ(image->GetTextureType(), TEX_2D);
    EXPECT_EQ(image->GetWidth(), 16u);
    EXPECT_EQ(image->GetHeight(), 8u);
    EXPECT_TRUE(image->HasAlphaImage());
    EXPECT_FALSE(image->IsBottomUp());
    // The static cast is not checked at run time; it relies on the library having chosen the
    // CompBlks reader for this file.
    const auto& blocks = *std::static_pointer_cast<ImageCompBlks>(image);
    EXPECT_EQ(blocks.GetShape().contentWidth, 12u);
    EXPECT_EQ(blocks.GetShape().borderX, 2u);
    const auto colour = image->GetFullPyramid(false);
    ASSERT_EQ(colour->GetLevelCount(), 1u);
    const SurfaceData& level = *colour->GetSurface(0, 0)->GetData();
    EXPECT_EQ(level.GetPixelFormat(), P::ETC1);
    // 16 x 8 pixels are 4 x 2 ETC1 blocks of 8 bytes, so the colour takes 64 bytes after the
    // 28-byte header and the alpha plane starts at 92.
    EXPECT_EQ(testing::RawBytes(level), std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 28 + 64));
    // Desktop OpenGL decodes ETC1 blocks as ETC2 RGB.
    EXPECT_EQ(testing::TopDownRGBA(level, false), testing::MesaRGBA(0x9274, 16, 8, testing::RawBytes(level)));
    const auto alpha = image->GetPyramid(true);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetPixelFormat(), P::A8);
    EXPECT_EQ(testing::RawBytes(*alpha->GetSurface(0, 0)->GetData()),
              std::vector<uint8_t>(bytes.begin() + 92, bytes.end()));
}

TEST(ImageCompBlksTest, SizesOfTheCurrentHeader) {
    testing::RecordingSink sink;
    // Colour is 16 x 8 blocks of 8 bytes, 1024, and alpha one byte per pixel, 2048; with the
    // header that makes 3100. The shape agrees as well: 60 + 2 * 2 = 64 and 28 + 2 * 2 = 32.
    const auto image = ReadCompBlks(MakeCompBlks(0x8D64, 0x803C, 64, 32, 60, 28, 2, 2, 1024 + 2048));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTotalSize(), 3100u);
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0x803C, 64, 32, 60, 28, 2, 2, 1024 + 2047)), nullptr);
    // A border of 3 gives 60 + 2 * 3 = 66, which is not the width of 64.
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0x803C, 64, 32, 60, 28, 3, 2, 1024 + 2048)), nullptr);
    // 30 is not a multiple of 4, and the content plus border does not add up to it either. The
    // message expected below is the one about blocks, so that check has to come first.
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0, 30, 32, 20, 20, 0, 0, 4096)), nullptr);
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x1908, 0, 64, 32, 60, 28, 2, 2, 4096)), nullptr);
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0x1234, 64, 32, 60, 28, 2, 2, 4096)), nullptr);
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x93C0, 0, 6, 6, 6, 6, 0, 0, 4096)), nullptr);
    std::vector<uint8_t> badMagic = MakeCompBlks(0x8D64, 0, 4, 4, 4, 4, 0, 0, 8);
    badMagic[7] = 'z';
    EXPECT_EQ(ReadCompBlks(badMagic), nullptr);
    // One message per refusal, in the order of the reads above; reordering the checks in the
    // reader can change which message appears.
    EXPECT_EQ(sink.errors,
              (std::vector<std::string>{
                  "Invalid CompBlks format, Size not match!", "CmpBlks size unmatch",
                  "CmpBlks size must be integer multiple of compress format block size",
                  "CompBlks container only support compressed pixel format",
                  "CompBlks container with separate alpha format must be A8 or of the same compress format as rgb "
                  "component",
                  "Can't determine compress format block dimension!", "Invalid CompBlks Format"}));
    sink.errors.clear();
    // 27 bytes are one short of the header. The magic is still wrong here, so the silence shows
    // that the length is checked before it.
    EXPECT_EQ(ReadCompBlks(std::vector<uint8_t>(badMagic.begin(), badMagic.begin() + 27)), nullptr);
    EXPECT_TRUE(sink.errors.empty());

    // Alpha may also use the colour's own format: 8 x 8 pixels are 4 blocks, 32 bytes for each
    // plane.
    const auto sameFormat = ReadCompBlks(MakeCompBlks(0x83F1, 0x83F1, 8, 8, 8, 8, 0, 0, 64));
    ASSERT_NE(sameFormat, nullptr);
    EXPECT_EQ(sameFormat->GetTotalSize(), 28u + 32 + 32);
    EXPECT_EQ(sameFormat->GetFullPyramid(true)->GetPixelFormat(), P::DXT1_A1);
    EXPECT_EQ(sameFormat->GetPyramid(false)->GetPixelFormat(), P::DXT1_A1);
    const auto noAlpha = ReadCompBlks(MakeCompBlks(0x83F1, 0, 8, 8, 8, 8, 0, 0, 32));
    ASSERT_NE(noAlpha, nullptr);
    EXPECT_FALSE(noAlpha->HasAlphaImage());
    EXPECT_EQ(noAlpha->GetFullPyramid(true), nullptr);
}

TEST(ImageCompBlksTest, SizesNeverWrap) {
    // 65532 x 65532 ETC1 blocks with an A8 plane need more than 4 GiB; the sum must not wrap into a "fit".
    testing::RecordingSink sink;
    // The colour needs 2147221512 bytes and the alpha 4294443024. Each fits 32 bits by itself;
    // only the sum, 6441664536, goes past them.
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0x803C, 65532, 65532, 65532, 65532, 0, 0, 64)), nullptr);
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Invalid CompBlks format, Size not match!"});
    // An empty grid would still be cut as one block past the data.
    sink.errors.clear();
    // All sizes are 0, so content plus border matches the grid and even an empty payload is long
    // enough; the zero has to be refused on its own account.
    EXPECT_EQ(ReadCompBlks(MakeCompBlks(0x8D64, 0, 0, 0, 0, 0, 0, 0, 0)), nullptr);
    EXPECT_EQ(sink.errors, std::vector<std::string>{"CmpBlks size unmatch"});
}

TEST(ImageCompBlksTest, OlderHeader) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("etc1_old.compblks");
    const auto image = ReadCompBlks(bytes);
    ASSERT_NE(image, nullptr);
    // Content 6 x 2 in whole blocks plus a one-block border: 16 x 12.
    EXPECT_EQ(image->GetWidth(), 16u);
    EXPECT_EQ(image->GetHeight(), 12u);
    EXPECT_EQ(image->GetShape().borderX, 4u);
    EXPECT_FALSE(image->HasAlphaImage());
    // The older header is 20 bytes long, and the blocks follow it directly.
    EXPECT_EQ(testing::RawBytes(*image->GetFullPyramid(false)->GetSurface(0, 0)->GetData()),
              std::vector<uint8_t>(bytes.begin() + 20, bytes.end()));

    std::vector<uint8_t> header;
    testing::PutText(&header, 0, "CompBlks");
    testing::PutU32(&header, 8, 14);
    // Content width is at 12 and height at 16. 30 rounds up to 32 and gains 4 on each side, giving
    // 40; 10 becomes 12 + 8 = 20. That is 10 x 5 blocks of 8 bytes, 400 plus the header's 20.
    testing::PutU32(&header, 12, 30);
    testing::PutU32(&header, 16, 10);
    header.resize(420);
    const auto older = ReadCompBlks(header);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->GetWidth(), 40u);
    EXPECT_EQ(older->GetHeight(), 20u);
    EXPECT_EQ(older->GetTotalSize(), 420u);
    header.pop_back();
    EXPECT_EQ(ReadCompBlks(header), nullptr);
    // A content size whose grid does not fit the 16-bit shape is refused.
    testing::PutU32(&header, 12, 0xFFFFFFF0);
    EXPECT_EQ(ReadCompBlks(header), nullptr);
}

TEST(ImageCompBlksTest, PVRTCBecomesAMortonOrderedSquare) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("pvrtc.compblks");
    const auto image = ReadCompBlks(bytes);
    ASSERT_NE(image, nullptr);
    // The pyramid is kept in a variable because square refers to data reached through it, and a
    // later request builds new levels instead of sharing these.
    const auto pyramid = image->GetFullPyramid(false);
    const SurfaceData& square = *pyramid->GetSurface(0, 0)->GetData();
    EXPECT_EQ(square.GetWidth(), 32u);
    EXPECT_EQ(square.GetHeight(), 32u);
    EXPECT_EQ(square.GetPixelFormat(), P::PVRTC_4bpp_RGB);
    const std::vector<uint8_t> out = testing::RawBytes(square);
    // The file has 6 x 2 blocks. The square that holds them is 8 x 8 blocks, 32 pixels a side, as
    // the sides must be equal powers of two.
    ASSERT_EQ(out.size(), 64u * 8);
    unsigned fillBytes = 0;
    const uint8_t* fill = GetFillBlock(9, &fillBytes);
    ASSERT_NE(fill, nullptr);
    // Morton order interleaves the bits of the block's position, with y in the lowest bit. Block x
    // = 5, y = 1 lands at 32 + 2 + 1 = 35.
    const std::vector<unsigned> firstRow = {0, 2, 8, 10, 32, 34};
    const std::vector<unsigned> secondRow = {1, 3, 9, 11, 33, 35};
    std::vector<bool> fromFile(64, false);
    for (unsigned x = 0; x < 6; ++x) {
        for (unsigned y = 0; y < 2; ++y) {
            const unsigned position = (y == 0 ? firstRow : secondRow)[x];
            EXPECT_EQ(MortonIndex(x, y), position);
            fromFile[position] = true;
            // In the file the blocks lie row by row, six to a row, after the 28-byte header.
            const size_t source = 28 + (y * 6 + x) * 8;
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + position * 8, out.begin() + position * 8 + 8),
                      std::vector<uint8_t>(bytes.begin() + source, bytes.begin() + source + 8));
        }
    }
    // The 52 places that no file block reaches must hold the fill block, not leftover memory.
    for (unsigned position = 0; position < 64; ++position) {
        if (!fromFile[position]) {
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + position * 8, out.begin() + position * 8 + 8),
                      std::vector<uint8_t>(fill, fill + 8))
                << position;
        }
    }
    // Each request builds new levels.
    EXPECT_NE(image->GetFullPyramid(false)->GetSurface(0, 0)->GetData(), pyramid->GetSurface(0, 0)->GetData());
}

TEST(ImageCompBlksTest, PVRTCAlphaPlanesFillTheSquare) {
    // PVRTC 2-bit, 16 x 4 with an A8 plane: the square is 16 x 16 and opaque outside the plane.
    std::vector<uint8_t> bytes = MakeCompBlks(0x8C01, 0x803C, 16, 4, 16, 4, 0, 0, 2 * 8 + 64);
    const auto image = ReadCompBlks(bytes);
    ASSERT_NE(image, nullptr);
    const auto alphaPyramid = image->GetFullPyramid(true);
    const SurfaceData& alpha = *alphaPyramid->GetSurface(0, 0)->GetData();
    EXPECT_EQ(alpha.GetWidth(), 16u);
    EXPECT_EQ(alpha.GetHeight(), 16u);
    const std::vector<uint8_t> plane = testing::RawBytes(alpha);
    // The plane is as wide as the square, so its four rows stay together at the start, in plain
    // row order and not Morton order. The remaining 12 rows are 192 bytes of 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(plane.begin(), plane.begin() + 64),
              std::vector<uint8_t>(bytes.begin() + 28 + 16, bytes.end()));
    EXPECT_EQ(std::vector<uint8_t>(plane.begin() + 64, plane.end()), std::vector<uint8_t>(192, 0xFF));
    const auto colour = image->GetFullPyramid(false)->GetSurface(0, 0)->GetData();
    EXPECT_EQ(colour->GetWidth(), 16u);
    // A 2-bit block covers 32 pixels, so the padded colour is 8 blocks of 8 bytes, although the
    // file holds only two.
    EXPECT_EQ(colour->GetSize(), 16u * 16 / 32 * 8);
}

}  // namespace
}  // namespace zubo::image
