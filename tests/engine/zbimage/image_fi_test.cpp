/*
 * Checks pictures that FreeImage decodes: their type, pixel format, row order and pixels against
 * reference files, and the mip chain built from the one stored level. Fixtures go in through the
 * library's general loader, which gets only bytes and a length, and pixels are then read from the
 * surface of level 0. The last test also calls ImageFI::Create directly, to choose the file type
 * itself and to drop the input buffer after decoding.
 */
#include "engine/zbimage/image_fi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_fi.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// The name is used only to find the fixture. The loader never sees the extension, so the type it
// reports has to come from the bytes.
std::shared_ptr<Image> LoadFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFixture(name);
    return FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
}

// Nothing is checked on the way down, so callers first assert that the image exists, and they keep
// it alive for as long as they use the returned reference.
const SurfaceData& Level0(const Image& image) { return *image.GetPyramid(false)->GetSurface(0, 0)->GetData(); }

// The table also fixes the format each kind of file decodes to: the palette PNG is expanded to
// A8R8G8B8, while the two-colour bitmap stays at one bit a pixel.
TEST(ImageFITest, PicturesDecodeToWhatImageMagickDecodes) {
    // ImageMagick wrote the files and decoded them again into <file>.rgba; FreeImage must see the same pixels
    // (JPEG within the rounding of two inverse transforms).
    struct Case {
        const char* fixture;
        ImageFileType type;
        PixelFormat format;
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"picture.png", kImageFilePNG, P::A8R8G8B8, 0}, {"picture_palette.png", kImageFilePNG, P::A8R8G8B8, 0},
        {"picture.bmp", kImageFileBMP, P::R8G8B8, 0},   {"picture_bilevel.bmp", kImageFileBMP, P::A1, 0},
        {"picture.tga", kImageFileTGA, P::A8R8G8B8, 0}, {"picture.jpg", kImageFileJPG, P::R8G8B8, 8},
        {"picture.gif", kImageFileGIF, P::A8R8G8B8, 0}, {"picture.webp", kImageFileWEBP, P::A8R8G8B8, 0},
    };
    for (const Case& c : cases) {
        const auto image = LoadFixture(c.fixture);
        ASSERT_NE(image, nullptr) << c.fixture;
        EXPECT_EQ(image->GetFileType(), c.type) << c.fixture;
        EXPECT_EQ(image->GetWidth(), 16u);
        EXPECT_EQ(image->GetHeight(), 8u);
        EXPECT_EQ(image->GetTextureType(), TEX_2D);
        EXPECT_TRUE(image->IsBottomUp());
        EXPECT_FALSE(image->IsArray());
        EXPECT_FALSE(image->HasAlphaImage());
        const SurfaceData& data = Level0(*image);
        EXPECT_EQ(data.GetPixelFormat(), c.format) << c.fixture;
        // The reference name keeps the full fixture name, as in picture.png.rgba, because the
        // fixtures differ only in their extensions.
        const std::vector<uint8_t> reference = testing::ReadFixture(std::string(c.fixture) + ".rgba");
        // The true tells the helper that rows are stored bottom first, as IsBottomUp reported
        // above; the reference starts with the top row.
        EXPECT_LE(testing::LargestDifference(testing::TopDownRGBA(data, true), reference), c.tolerance) << c.fixture;
    }
}

// Reads the stored 16-bit values directly instead of converting to RGBA, so a decoder that widened
// the pixels or swapped channels would be caught.
TEST(ImageFITest, SixteenBitBitmapsKeepTheirLayout) {
    const std::vector<uint8_t> reference = testing::ReadFixture("picture.png.rgba");
    struct Case {
        const char* fixture;
        PixelFormat format;
    };
    for (const Case& c : {Case{"picture_565.bmp", P::R5G6B5}, Case{"picture_555.bmp", P::A1R5G5B5}}) {
        const auto image = LoadFixture(c.fixture);
        ASSERT_NE(image, nullptr) << c.fixture;
        const SurfaceData& data = Level0(*image);
        ASSERT_EQ(data.GetPixelFormat(), c.format);
        // The bottom row comes first; the values are the reference truncated to 5 or 6 bits a channel.
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                // y counts from the top as in the reference, so top row 0 is found at stored row
                // 7. The pitch is used to step rows because it may be larger than 16 pixels x 2
                // bytes.
                const uint8_t* pixel = data.GetData() + size_t{7 - y} * data.GetPitch() + x * 2;
                // The low byte is stored first.
                const unsigned value = pixel[0] | pixel[1] << 8;
                const uint8_t* rgb = reference.data() + (y * 16 + x) * 4;
                // For the colour 255, 128, 64 this gives 31, 32, 8 and the value 0xFC08 in 5-6-5,
                // or 31, 16, 8 and 0x7E08 in 5-5-5. The expected 5-5-5 value leaves the top bit
                // clear, so the file's alpha bit has to be 0 as well.
                const unsigned expected = c.format == P::R5G6B5
                                              ? (rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3
                                              : (rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | rgb[2] >> 3;
                EXPECT_EQ(value, expected) << c.fixture << " " << x << "," << y;
            }
        }
        // Their mip chains are complete and keep the format (halved by averaging).
        const auto full = image->GetFullPyramid(false);
        ASSERT_EQ(full->GetLevelCount(), 5u) << c.fixture;
        EXPECT_EQ(full->GetLevel(4)->GetPixelFormat(), c.format);
    }
}

// Uses a size that is not a power of two. Halving rounds down and stops at 1, so 5x3 becomes 2x1
// and then 1x1, three levels in all. The picture is encoded to PNG and loaded back, so no fixture
// is needed.
TEST(ImageFITest, FullPyramidCompletesTheChain) {
    std::vector<uint8_t> pixels(5 * 3 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Wraps at 256, which gives varied channel values: byte 37 is 259 and is stored as 3.
        pixels[i] = static_cast<uint8_t>(i * 7);
    }
    uint32_t size = 0;
    const auto encoded = testing::MakeSurface(P::A8R8G8B8, 5, 3, pixels)->Encode(kImageFilePNG, &size);
    ASSERT_NE(encoded, nullptr);
    const auto image = FreeImageLibrary::Load(encoded, size);
    ASSERT_NE(image, nullptr);
    const auto full = image->GetFullPyramid(false);
    ASSERT_EQ(full->GetLevelCount(), 3u);
    EXPECT_EQ(full->GetMipFlag(), 1u);
    EXPECT_EQ(full->GetLevel(1)->GetWidth(), 2u);
    EXPECT_EQ(full->GetLevel(1)->GetHeight(), 1u);
    EXPECT_EQ(full->GetLevel(2)->GetWidth(), 1u);
    // Asked for after the full chain was built, to show that the generated levels were not added
    // to the stored pyramid and that the width is still 5.
    const auto stored = image->GetPyramid(false);
    ASSERT_EQ(stored->GetLevelCount(), 1u);
    EXPECT_EQ(stored->GetLevel(0)->GetWidth(), 5u);
    EXPECT_EQ(image->GetFullPyramid(true), nullptr);
    EXPECT_EQ(image->GetPyramid(true), nullptr);
}

TEST(ImageFITest, UndecodableFilesGiveNothing) {
    // Two bytes are enough to be detected as a bitmap, so this input gets past detection and has
    // to fail in decoding. The four bytes below match no signature.
    const std::vector<uint8_t> bm = {'B', 'M'};
    EXPECT_EQ(FreeImageLibrary::Load(testing::SharedCopy(bm), 2), nullptr);
    EXPECT_EQ(FreeImageLibrary::Load(testing::SharedCopy({1, 2, 3, 4}), 4), nullptr);
    const std::vector<uint8_t> png = testing::ReadFixture("picture.png");
    // Create goes by the type it is given: valid PNG bytes are refused when they are announced as
    // DDS.
    EXPECT_EQ(ImageFI::Create(kImageFileDDS, testing::SharedCopy(png), static_cast<uint32_t>(png.size())), nullptr);
    // A null buffer is refused even though the length claims 10 bytes.
    EXPECT_EQ(ImageFI::Create(kImageFilePNG, nullptr, 10), nullptr);
    // The buffer may go once the picture is decoded: the bitmap holds its own pixels.
    auto buffer = testing::SharedCopy(png);
    const auto image = ImageFI::Create(kImageFilePNG, buffer, static_cast<uint32_t>(png.size()));
    // Drops the test's own reference before the image is used.
    buffer.reset();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 16u);
}

}  // namespace
}  // namespace zubo::image
