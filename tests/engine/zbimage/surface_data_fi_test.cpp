/*
 * Takes pixels from surfaces into FreeImage bitmaps and back, checking that resizing, encoding and
 * format mapping keep both the bytes and the format label. Row order is the thread through these
 * tests: a surface's first row is the top one and lands in scanline 0, which FreeImage regards as
 * the bottom, so encoding has to turn the picture over. A bitmap given to SurfaceDataFI::Create is
 * not unloaded by the test afterwards; other bitmaps are.
 */
#include "engine/zbimage/surface_data_fi.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Repeats one pixel over the whole image. Resampling a flat image gives the same pixel back, so
// the expected bytes do not depend on the filter.
std::shared_ptr<SurfaceData> Uniform(const PixelFormat& format, unsigned width, unsigned height,
                                     std::vector<uint8_t> pixel) {
    std::vector<uint8_t> bytes;
    for (unsigned i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    }
    return testing::MakeSurface(format, width, height, bytes);
}

TEST(SurfaceDataFITest, ResizeKeepsTheFormatLabel) {
    // FreeImage has one layout for 32 bits, which maps back to A8R8G8B8. A label worked out from
    // the resized bitmap would therefore be wrong for the other two formats; it has to be carried
    // over from the source.
    for (const PixelFormat& format : {P::A8R8G8B8, P::A8B8G8R8, P::X8R8G8B8}) {
        const auto source = Uniform(format, 4, 4, {10, 20, 30, 40});
        const auto resized = source->Resize(2, 2);
        ASSERT_NE(resized, nullptr) << GetPixelFormatName(format);
        EXPECT_NE(dynamic_cast<SurfaceDataFI*>(resized.get()), nullptr);
        EXPECT_EQ(resized->GetPixelFormat(), format);
        EXPECT_EQ(resized->GetWidth(), 2u);
        EXPECT_EQ(resized->GetHeight(), 2u);
        EXPECT_EQ(testing::PackedRows(*resized, 4),
                  (std::vector<uint8_t>{10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40}));
        // The second resize starts from a SurfaceDataFI instead of a shared memory window, and the
        // label must survive that path too.
        const auto again = resized->Resize(1, 1);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetPixelFormat(), format);
    }
    const auto grey = Uniform(P::L8, 5, 3, {77})->Resize(2, 1);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->GetPixelFormat(), P::L8);
    EXPECT_EQ(testing::PackedRows(*grey, 1), (std::vector<uint8_t>{77, 77}));
    const auto rgb = Uniform(P::R8G8B8, 3, 3, {1, 2, 3})->Resize(6, 6);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixelFormat(), P::R8G8B8);
}

TEST(SurfaceDataFITest, ResizeRefusesLayoutsTheDecoderWouldChange) {
    // The decoder resamples 1- and 4-bit images into 8 bits and 16-bit ones into 24; such a result would not match
    // its label, so there is none.
    for (const PixelFormat& format : {P::A1, P::A4, P::R5G6B5, P::A1R5G5B5, P::A4R4G4B4}) {
        const auto source = testing::MakeSurface(format, 8, 8, std::vector<uint8_t>(256, 0x55));
        EXPECT_EQ(source->Resize(4, 4), nullptr) << GetPixelFormatName(format);
    }
    for (const PixelFormat& format : {P::DXT1, P::A16B16G16R16, P::R4G4B4X4}) {
        const auto source = testing::MakeSurface(format, 8, 8, std::vector<uint8_t>(1024, 0x55));
        EXPECT_EQ(source->Resize(4, 4), nullptr) << GetPixelFormatName(format);
    }
}

// Decodes an encoded picture with the decoder library and answers its rows top first, as four-byte pixels.
std::vector<uint8_t> DecodePicture(const std::shared_ptr<uint8_t>& bytes, uint32_t size) {
    FIMEMORY* memory = FreeImage_OpenMemory(bytes.get(), size);
    FIBITMAP* loaded = FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0);
    // The memory stream refers to the caller's bytes without copying them. It can be closed here
    // because the loaded bitmap holds its own pixels.
    FreeImage_CloseMemory(memory);
    // An unreadable picture gives an empty vector, so the caller's comparison fails instead of the
    // conversion below running on null.
    if (loaded == nullptr) {
        return {};
    }
    FIBITMAP* wide = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    std::vector<uint8_t> rows;
    const unsigned height = FreeImage_GetHeight(wide);
    for (unsigned y = 0; y < height; ++y) {
        // Scanline 0 is the bottom row, so y = 0 reads scanline height - 1, the top.
        const BYTE* line = FreeImage_GetScanLine(wide, static_cast<int>(height - 1 - y));
        rows.insert(rows.end(), line, line + FreeImage_GetWidth(wide) * 4);
    }
    FreeImage_Unload(wide);
    return rows;
}

TEST(SurfaceDataFITest, EncodeKeepsTheTopRowOnTop) {
    // Two rows of two pixels, blue-green-red-alpha.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    const auto source = testing::MakeSurface(P::A8R8G8B8, 2, 2, pixels);
    // BMP, PNG and TARGA are lossless, so the decoded bytes can be compared exactly; JPEG, type 2,
    // could not be. The four rows' pixels are opaque, so a file without alpha still decodes to
    // 255.
    for (unsigned fileType : {1u, 3u, 4u}) {
        uint32_t size = 99;
        const std::shared_ptr<uint8_t> encoded = source->Encode(fileType, &size);
        ASSERT_NE(encoded, nullptr) << fileType;
        EXPECT_GT(size, 0u);
        EXPECT_EQ(DecodePicture(encoded, size), pixels) << fileType;
    }
    uint32_t size = 99;
    // Size starts at 99 to show that a refused encode writes 0 and does not leave the caller's old
    // value behind.
    EXPECT_EQ(source->Encode(7, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(testing::MakeSurface(P::DXT1, 4, 4, std::vector<uint8_t>(8))->Encode(3, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(SurfaceDataFITest, EncodeLeavesTheBitmapAsItWas) {
    FreeImageLibrary::Instance();
    FIBITMAP* bitmap = FreeImage_Allocate(3, 2, 32, 0, 0, 0);
    const std::vector<uint8_t> pixels = testing::RandomBytes(24, 11);
    for (int y = 0; y < 2; ++y) {
        std::memcpy(FreeImage_GetScanLine(bitmap, y), pixels.data() + 12 * y, 12);
    }
    const auto data = SurfaceDataFI::Create(bitmap);
    ASSERT_NE(data, nullptr);
    for (unsigned fileType : {2u, 3u}) {
        uint32_t size = 0;
        EXPECT_NE(data->Encode(fileType, &size), nullptr) << fileType;
        EXPECT_GT(size, 0u);
        // Turning the rows over or dropping alpha for JPEG must not show in the surface
        // afterwards. Scanlines were filled in order and PackedRows reads them in the same order,
        // so a flip left in place would exchange the two 12-byte rows.
        EXPECT_EQ(testing::PackedRows(*data, 4), pixels) << fileType;
    }
}

TEST(SurfaceDataFITest, PixelFormatsOfDecoderBitmaps) {
    FreeImageLibrary::Instance();
    // Depth alone does not decide the format: 16 bits occurs as FIT_BITMAP, FIT_UINT16 and
    // FIT_INT16, and within FIT_BITMAP only the colour masks tell 565 from 555.
    const struct {
        FREE_IMAGE_TYPE type;
        int bits;
        unsigned red;
        unsigned green;
        unsigned blue;
        PixelFormat expected;
    } cases[] = {
        {FIT_BITMAP, 8, 0, 0, 0, P::L8},
        {FIT_BITMAP, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK, P::R5G6B5},
        {FIT_BITMAP, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK, P::A1R5G5B5},
        {FIT_BITMAP, 24, 0, 0, 0, P::R8G8B8},
        {FIT_BITMAP, 32, 0, 0, 0, P::A8R8G8B8},
        {FIT_UINT16, 16, 0, 0, 0, P::R16},
        {FIT_INT16, 16, 0, 0, 0, P::R16s},
        {FIT_UINT32, 32, 0, 0, 0, P::R32},
        {FIT_INT32, 32, 0, 0, 0, P::R32s},
        {FIT_FLOAT, 32, 0, 0, 0, P::R32f},
        {FIT_RGB16, 48, 0, 0, 0, P::B16G16R16},
        {FIT_RGBA16, 64, 0, 0, 0, P::A16B16G16R16},
        {FIT_RGBF, 96, 0, 0, 0, P::B32fG32fR32f},
        {FIT_RGBAF, 128, 0, 0, 0, P::A32fB32fG32fR32f},
        {FIT_DOUBLE, 64, 0, 0, 0, P::R64f},
        {FIT_COMPLEX, 128, 0, 0, 0, P::G64fR64f},
    };
    for (const auto& c : cases) {
        FIBITMAP* bitmap = FreeImage_AllocateT(c.type, 2, 2, c.bits, c.red, c.green, c.blue);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(PixelFormatFromFreeImage(bitmap), c.expected) << c.type << " " << c.bits;
        FreeImage_Unload(bitmap);
    }
}

TEST(SurfaceDataFITest, PaletteBitmapsBecomeThirtyTwoBits) {
    FreeImageLibrary::Instance();
    FIBITMAP* bitmap = FreeImage_Allocate(2, 1, 8, 0, 0, 0);
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    palette[0] = {10, 20, 30, 0};
    palette[1] = {40, 50, 60, 0};
    // The indices run 1, 0, against the palette order, so the expected pixels prove a real lookup.
    // Palette entries are blue, green, red and a reserved byte; that byte is 0 here, yet alpha
    // must come out as 255.
    FreeImage_GetScanLine(bitmap, 0)[0] = 1;
    FreeImage_GetScanLine(bitmap, 0)[1] = 0;
    const auto data = SurfaceDataFI::Create(bitmap);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixelFormat(), P::A8R8G8B8);
    EXPECT_EQ(testing::PackedRows(*data, 4), (std::vector<uint8_t>{40, 50, 60, 255, 10, 20, 30, 255}));
    EXPECT_EQ(SurfaceDataFI::Create(nullptr), nullptr);
}

TEST(SurfaceDataFITest, BitmapsFromSurfaceData) {
    const auto source = testing::MakeSurface(P::R8G8B8, 3, 2, testing::RandomBytes(18, 9));
    FIBITMAP* bitmap = BitmapFromSurfaceData(*source);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(bitmap), 24u);
    for (int y = 0; y < 2; ++y) {
        // Compared row by row because the strides differ: the source rows are 9 bytes apart, while
        // FreeImage pads scanlines to a multiple of 4, here 12. Source row y is scanline y, with
        // no flip at this stage.
        EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(bitmap, y), source->GetData() + 9 * y, 9), 0);
    }
    FreeImage_Unload(bitmap);
    // A format without a matching bitmap layout gives null; the 128 bytes cover the largest case,
    // 4 x 4 pixels of 8 bytes.
    for (const PixelFormat& format : {P::DXT1, PixelFormatFromName("R4G4B4"), P::A16B16G16R16, PixelFormat()}) {
        EXPECT_EQ(BitmapFromSurfaceData(*testing::MakeSurface(format, 4, 4, std::vector<uint8_t>(128))), nullptr)
            << GetPixelFormatName(format);
    }
}

TEST(SurfaceDataFITest, FileTypeTable) {
    const struct {
        unsigned fileType;
        int format;
    } cases[] = {{1, FIF_BMP}, {2, FIF_JPEG}, {3, FIF_PNG}, {4, FIF_TARGA}, {5, FIF_GIF}, {6, FIF_WEBP}};
    for (const auto& c : cases) {
        EXPECT_EQ(FreeImageFormatFromFileType(c.fileType), c.format);
        EXPECT_EQ(FileTypeFromFreeImageFormat(c.format), c.fileType);
    }
    // 0 and 7 lie just outside the table. TIFF is a format FreeImage knows but the table does not,
    // so it maps to 0, the value for no file type.
    EXPECT_EQ(FreeImageFormatFromFileType(0), FIF_UNKNOWN);
    EXPECT_EQ(FreeImageFormatFromFileType(7), FIF_UNKNOWN);
    EXPECT_EQ(FileTypeFromFreeImageFormat(FIF_TIFF), 0u);
    EXPECT_EQ(FreeImageLibrary::GetNativeRGBFormat(true), P::A8R8G8B8);
    EXPECT_EQ(FreeImageLibrary::GetNativeRGBFormat(false), P::R8G8B8);
}

}  // namespace
}  // namespace zubo::image
