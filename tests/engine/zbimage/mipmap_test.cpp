/*
 * Tests single surfaces, volumes and surface arrays as mipmap levels: the sizes they report, how
 * they halve, resize, flip, relabel and convert, and how they refuse. Two helpers build the inputs
 * from plain bytes, and the tests compare sizes, pointers and pixel bytes after the calls. A
 * refusal shows as false or a null pointer. Several tests change one object step by step, so their
 * later expectations hold only after the earlier calls, in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_array.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

std::shared_ptr<Surface> MakeLevel(const PixelFormat& format, unsigned width, unsigned height, uint8_t fill = 0x40) {
    // Four bytes per pixel are reserved whatever the format is. For a 16 bit format such as R5G6B5
    // that is more than the pixels need: 8 x 4 gives 128 bytes where 64 would do.
    const unsigned bytes = width * height * 4;
    return std::make_shared<Surface>(testing::MakeSurface(format, width, height, std::vector<uint8_t>(bytes, fill)));
}

std::shared_ptr<VolumeData> MakeVolume(const PixelFormat& format, unsigned width, unsigned height, unsigned depth,
                                       std::vector<uint8_t> bytes) {
    // The bytes go in as a shared copy, so the volume does not depend on the parameter, which ends
    // with this call.
    return VolumeData::Create(testing::SharedCopy(bytes), 0, format, width, height, depth, 0);
}

TEST(MipLevelCountTest, FollowsTheLargestSide) {
    struct Case {
        unsigned width, height, depth, count;
    };
    // The largest of the three sides decides: 5 goes 5, 2, 1 and gives 3 levels, 256 needs 9, and
    // a depth of 16 counts like a width and gives 5. An image without any size still answers 1,
    // not 0.
    for (const Case& c : std::vector<Case>{{1, 1, 1, 1}, {5, 3, 1, 3}, {256, 64, 1, 9}, {1, 1, 16, 5}, {0, 0, 0, 1}}) {
        EXPECT_EQ(GetMipLevelCount(c.width, c.height, c.depth), c.count) << c.width << "x" << c.height;
    }
}

TEST(SurfaceTest, AnswersForItself) {
    const auto surface = MakeLevel(P::A8R8G8B8, 5, 3);
    EXPECT_EQ(surface->GetWidth(), 5u);
    EXPECT_EQ(surface->GetHeight(), 3u);
    EXPECT_EQ(surface->GetDepth(), 1u);
    EXPECT_EQ(surface->GetSurfaceCount(), 1u);
    EXPECT_EQ(surface->GetType(), kMipmapSurface);
    // A surface is its own only element: index 0 gives the very same object, compared by pointer,
    // and index 1 is already past the end.
    EXPECT_EQ(surface->GetSurface(0), surface);
    EXPECT_EQ(surface->GetSurface(1), nullptr);
    EXPECT_EQ(surface->GetPixelFormat(), P::A8R8G8B8);
    EXPECT_FALSE(surface->FlipDepth());
}

TEST(SurfaceTest, NextLevelsHalveDownToOnePixel) {
    const auto surface = MakeLevel(P::A8R8G8B8, 5, 3);
    const auto next = surface->CreateNextLevel();
    ASSERT_NE(next, nullptr);
    // Halving rounds down: 5 x 3 becomes 2 x 1.
    EXPECT_EQ(next->GetWidth(), 2u);
    EXPECT_EQ(next->GetHeight(), 1u);
    EXPECT_EQ(next->GetPixelFormat(), P::A8R8G8B8);
    const auto last = next->CreateNextLevel();
    ASSERT_NE(last, nullptr);
    // Each side stops at 1: the height 1 stays while the width goes from 2 to 1. Only at 1 x 1 is
    // there no further level, and all three ways of asking for one refuse.
    EXPECT_EQ(last->GetWidth(), 1u);
    EXPECT_EQ(last->GetHeight(), 1u);
    EXPECT_EQ(last->CreateNextLevel(), nullptr);
    EXPECT_EQ(last->AllocateNextLevel(), nullptr);
    // The cast relies on the next level of a surface being a Surface again.
    EXPECT_FALSE(std::static_pointer_cast<Surface>(last)->ShrinkInPlace());
}

TEST(SurfaceTest, ShrinkInPlaceReportsAFailedResampling) {
    // A compressed surface cannot be resampled: the answer is false and the pixels stay.
    const auto surface = std::make_shared<Surface>(testing::MakeSurface(P::DXT1, 8, 8, std::vector<uint8_t>(32, 7)));
    // Kept to compare pointers afterwards: a refused shrink must leave the same data object in
    // place, not merely equal bytes.
    const auto before = surface->GetData();
    EXPECT_FALSE(surface->ShrinkInPlace());
    EXPECT_EQ(surface->GetData(), before);
    EXPECT_EQ(surface->CreateNextLevel(), nullptr);

    // The counterpart with a format that can be resampled: the same call now succeeds and changes
    // the surface itself.
    const auto plain = MakeLevel(P::A8R8G8B8, 4, 2);
    EXPECT_TRUE(plain->ShrinkInPlace());
    EXPECT_EQ(plain->GetWidth(), 2u);
    EXPECT_EQ(plain->GetHeight(), 1u);
}

TEST(SurfaceTest, PackedFormatsHalveThroughTheBoxFilter) {
    for (const PixelFormat& format : {P::R5G6B5, P::A1R5G5B5, P::A4R4G4B4, P::A1, P::A4}) {
        // All bits are set, but only format and size are checked below, so this test says nothing
        // about the filtered values.
        const auto surface = MakeLevel(format, 8, 4, 0xFF);
        const auto next = surface->CreateNextLevel();
        ASSERT_NE(next, nullptr) << GetPixelFormatName(format);
        EXPECT_EQ(next->GetPixelFormat(), format);
        EXPECT_EQ(next->GetWidth(), 4u);
        EXPECT_EQ(next->GetHeight(), 2u);
    }
}

TEST(SurfaceTest, AllocatedLevelHasTheHalvedSizeAndFormat) {
    // DXT5 stores 16 bytes per 4 x 4 block, so 16 x 8 pixels are 4 x 2 blocks, or 128 bytes.
    const auto surface = std::make_shared<Surface>(testing::MakeSurface(P::DXT5, 16, 8, std::vector<uint8_t>(128)));
    // Allocating only needs the size and the format, no resampling, which is why it works for a
    // compressed surface.
    const auto next = surface->AllocateNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetWidth(), 8u);
    EXPECT_EQ(next->GetHeight(), 4u);
    EXPECT_EQ(next->GetPixelFormat(), P::DXT5);
    // 8 x 4 pixels are 2 x 1 blocks of 16 bytes.
    EXPECT_EQ(next->GetSurface(0)->GetData()->GetSize(), 32u);
}

TEST(SurfaceTest, MakePowerOfTwo) {
    const auto even = MakeLevel(P::A8R8G8B8, 64, 32);
    // False means here that nothing had to change, not that the call failed.
    EXPECT_FALSE(even->MakePowerOfTwo());
    EXPECT_EQ(even->GetWidth(), 64u);
    const auto odd = MakeLevel(P::A8R8G8B8, 100, 30);
    // Both sides are resized on their own: 100 becomes 128 and 30 becomes 32.
    EXPECT_TRUE(odd->MakePowerOfTwo());
    EXPECT_EQ(odd->GetWidth(), 128u);
    EXPECT_EQ(odd->GetHeight(), 32u);
}

TEST(SurfaceTest, WithoutDataEveryOperationRefuses) {
    const auto empty = std::make_shared<Surface>(4, 4, P::DXT1, 0);
    EXPECT_EQ(empty->GetData(), nullptr);
    // The size is answered from the data, so without data the width is 0 although 4 was passed to
    // the constructor.
    EXPECT_EQ(empty->GetWidth(), 0u);
    EXPECT_FALSE(empty->ShrinkInPlace());
    EXPECT_FALSE(empty->FlipVertical());
    EXPECT_FALSE(empty->SetPixelFormat(P::DXT1_A1));
    EXPECT_FALSE(empty->MakePowerOfTwo());
    EXPECT_EQ(empty->Convert(P::A8R8G8B8), nullptr);
    EXPECT_FALSE(empty->ConvertInPlace(P::A8R8G8B8));
    // The contrast: with these arguments the surface has data from the start, and the width passed
    // in is reported.
    const auto owned = std::make_shared<Surface>(4, 4, P::A8R8G8B8, 2);
    ASSERT_NE(owned->GetData(), nullptr);
    EXPECT_EQ(owned->GetWidth(), 4u);
}

TEST(SurfaceTest, ConvertAndConvertInPlace) {
    const auto surface = std::make_shared<Surface>(testing::MakeSurface(P::A8R8G8B8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
    const auto converted = surface->Convert(P::A8B8G8R8);
    ASSERT_NE(converted, nullptr);
    // A8R8G8B8 lies in memory as blue, green, red, alpha and A8B8G8R8 as red, green, blue, alpha.
    // The first and third byte of each pixel trade places: 1, 2, 3, 4 becomes 3, 2, 1, 4.
    EXPECT_EQ(testing::PackedRows(*converted->GetSurface(0)->GetData(), 4),
              (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    // Convert returns a new object and leaves its source alone; only ConvertInPlace below changes
    // the surface.
    EXPECT_EQ(surface->GetPixelFormat(), P::A8R8G8B8);
    EXPECT_TRUE(surface->ConvertInPlace(P::A8B8G8R8));
    EXPECT_EQ(surface->GetPixelFormat(), P::A8B8G8R8);
    // A failed conversion must not leave the surface half changed, so the format from the last
    // successful one is still expected.
    EXPECT_FALSE(surface->ConvertInPlace(P::ETC1));
    EXPECT_EQ(surface->GetPixelFormat(), P::A8B8G8R8);
}

TEST(VolumeTest, SlicesAndDepthFlip) {
    std::vector<uint8_t> bytes;
    for (uint8_t slice = 0; slice < 3; ++slice) {
        // A slice is 2 x 1 pixels of 4 bytes, so 8 bytes that all hold the slice number. The first
        // byte of a slice then tells which one it is.
        bytes.insert(bytes.end(), 8, slice);
    }
    Volume volume(MakeVolume(P::A8R8G8B8, 2, 1, 3, bytes));
    EXPECT_EQ(volume.GetWidth(), 2u);
    EXPECT_EQ(volume.GetHeight(), 1u);
    EXPECT_EQ(volume.GetDepth(), 3u);
    EXPECT_EQ(volume.GetSurfaceCount(), 3u);
    EXPECT_EQ(volume.GetType(), kMipmapVolume);
    EXPECT_EQ(volume.GetRowPitch(), 8u);
    EXPECT_EQ(volume.GetSurface(3), nullptr);
    // Volumes are neither halved nor resized, so each of these four calls refuses even though the
    // depth is 3.
    EXPECT_FALSE(volume.ShrinkInPlace());
    EXPECT_EQ(volume.CreateNextLevel(), nullptr);
    EXPECT_EQ(volume.AllocateNextLevel(), nullptr);
    EXPECT_FALSE(volume.MakePowerOfTwo());
    EXPECT_TRUE(volume.FlipDepth());
    // The slices 0, 1, 2 now read 2, 1, 0; the middle one keeps its place.
    EXPECT_EQ(volume.GetSurface(0)->GetData()->GetData()[0], 2);
    EXPECT_EQ(volume.GetSurface(1)->GetData()->GetData()[0], 1);
    EXPECT_EQ(volume.GetSurface(2)->GetData()->GetData()[0], 0);
    EXPECT_TRUE(volume.FlipVertical());
    EXPECT_TRUE(volume.FlipHorizontal());
}

TEST(VolumeTest, RelabellingReachesTheSlices) {
    Volume volume(MakeVolume(P::A8R8G8B8, 2, 2, 2, std::vector<uint8_t>(32)));
    // Relabelling changes the format without touching pixels. It works between formats of the same
    // pixel size, but R8G8B8 below has 3 bytes per pixel instead of 4 and is refused.
    EXPECT_TRUE(volume.SetPixelFormat(P::s_A8R8G8B8));
    EXPECT_EQ(volume.GetPixelFormat(), P::s_A8R8G8B8);
    EXPECT_EQ(volume.GetVolumeData()->GetPixelFormat(), P::s_A8R8G8B8);
    EXPECT_FALSE(volume.SetPixelFormat(P::R8G8B8));
}

TEST(VolumeTest, UnsliceableVolumeOnlyRelabels) {
    // One 16 byte block covers all 3 x 3 x 3 pixels, so no single slice can be cut out of the
    // data.
    Volume volume(MakeVolume(P::ASTC_RGBA_3x3x3, 3, 3, 3, std::vector<uint8_t>(16)));
    EXPECT_EQ(volume.GetSurfaceCount(), 0u);
    EXPECT_EQ(volume.GetWidth(), 3u);
    EXPECT_FALSE(volume.FlipDepth());
    EXPECT_FALSE(volume.FlipVertical());
    EXPECT_TRUE(volume.SetPixelFormat(P::s_ASTC_RGBA_3x3x3));
    // The relabelling succeeded, yet the volume itself names no format, while its width is still
    // answered.
    EXPECT_EQ(volume.GetPixelFormat(), PixelFormat());
}

TEST(VolumeTest, ConvertsEverySlice) {
    Volume volume(MakeVolume(P::A8R8G8B8, 1, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    const auto converted = volume.Convert(P::A8B8G8R8);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetType(), kMipmapVolume);
    EXPECT_EQ(converted->GetSurfaceCount(), 2u);
    // The second slice holds the source bytes 5, 6, 7, 8, and the swap of red and blue gives 7, 6,
    // 5, 8.
    EXPECT_EQ(testing::PackedRows(*converted->GetSurface(1)->GetData(), 4), (std::vector<uint8_t>{7, 6, 5, 8}));
    EXPECT_EQ(volume.Convert(P::ETC1), nullptr);
}

TEST(SurfaceArrayTest, BuiltFromLayers) {
    const auto array = std::make_shared<SurfaceArray>(
        std::vector<std::shared_ptr<Surface>>{MakeLevel(P::A8R8G8B8, 4, 4, 1), MakeLevel(P::A8R8G8B8, 4, 4, 2)});
    EXPECT_EQ(array->GetType(), kMipmapSurfaceArray);
    EXPECT_EQ(array->GetSurfaceCount(), 2u);
    EXPECT_EQ(array->GetWidth(), 4u);
    // Layers are not depth: two surfaces still make an array of depth 1.
    EXPECT_EQ(array->GetDepth(), 1u);
    EXPECT_EQ(array->GetSurface(1)->GetData()->GetData()[0], 2);
    const auto next = array->CreateNextLevel();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetWidth(), 2u);
    // The next level halves the layers, not their number.
    EXPECT_EQ(next->GetSurfaceCount(), 2u);
    EXPECT_TRUE(array->ShrinkInPlace());
    EXPECT_EQ(array->GetWidth(), 2u);
    EXPECT_EQ(array->GetSurfaceCount(), 2u);
    EXPECT_EQ(array->AllocateNextLevel(), nullptr);
    EXPECT_TRUE(array->FlipDepth());
    // This value shows the swap only because each layer has one fill value, which the averaging in
    // ShrinkInPlace above leaves as it is.
    EXPECT_EQ(array->GetSurface(0)->GetData()->GetData()[0], 2);
    EXPECT_TRUE(array->SetPixelFormat(P::s_A8R8G8B8));
    EXPECT_EQ(array->GetVolumeData()->GetPixelFormat(), P::s_A8R8G8B8);
}

TEST(SurfaceArrayTest, UnequalOrUnsliceableLayersLeaveItEmpty) {
    // The sink has to exist before the arrays, because their constructors report the errors.
    testing::RecordingSink sink;
    SurfaceArray unequal(
        std::vector<std::shared_ptr<Surface>>{MakeLevel(P::A8R8G8B8, 4, 4), MakeLevel(P::A8R8G8B8, 2, 2)});
    SurfaceArray unsliceable(MakeVolume(P::ASTC_RGBA_3x3x3, 3, 3, 3, std::vector<uint8_t>(16)));
    for (const SurfaceArray* array : {&unequal, &unsliceable}) {
        EXPECT_EQ(array->GetSurfaceCount(), 0u);
        EXPECT_EQ(array->GetWidth(), 0u);
        EXPECT_EQ(array->GetHeight(), 0u);
        EXPECT_EQ(array->GetDepth(), 0u);
        EXPECT_EQ(array->GetSurface(0), nullptr);
        EXPECT_EQ(array->CreateNextLevel(), nullptr);
    }
    // Two messages in all, for two arrays: the calls in the loop refuse silently.
    EXPECT_EQ(sink.errors, (std::vector<std::string>(2, "Surface array must be init with sliceable volume data.")));
}

TEST(SurfaceArrayTest, MakePowerOfTwoResizesEveryLayer) {
    SurfaceArray array(
        std::vector<std::shared_ptr<Surface>>{MakeLevel(P::A8R8G8B8, 6, 3), MakeLevel(P::A8R8G8B8, 6, 3)});
    EXPECT_TRUE(array.MakePowerOfTwo());
    EXPECT_EQ(array.GetWidth(), 8u);
    EXPECT_EQ(array.GetHeight(), 4u);
    EXPECT_EQ(array.GetSurfaceCount(), 2u);
    // 6 x 3 became 8 x 4 above, so a second call finds nothing to do.
    EXPECT_FALSE(array.MakePowerOfTwo());
}

}  // namespace
}  // namespace zubo::image
