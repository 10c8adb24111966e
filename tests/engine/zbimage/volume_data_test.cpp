/*
 * Builds small volumes over byte blocks or from stacks of surfaces and checks their pitches,
 * sizes, slice windows and conversion against values worked out by hand. A volume made by Create
 * points into the block it is given, while Stack copies its surfaces into storage of its own.
 * Slices are read back through GetSlice, often with PackedRows to drop row padding before
 * comparing.
 */
#include "engine/zbimage/volume_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// The bytes start at zero. The array deleter is needed because a shared_ptr<uint8_t> would
// otherwise release the array with plain delete.
std::shared_ptr<uint8_t> VolumeBlock(size_t size) {
    std::shared_ptr<uint8_t> block(new uint8_t[size](), std::default_delete<uint8_t[]>());
    return block;
}

TEST(VolumeDataTest, CompressedSlicesLieOneImageApart) {
    const std::shared_ptr<uint8_t> block = VolumeBlock(256);
    // DXT5 spends 16 bytes on each 4 x 4 block, so an 8 x 8 slice takes 4 blocks or 64 bytes, and
    // three slices take 192. With the offset of 16 they end at byte 208 of the 256.
    const auto volume = VolumeData::Create(block, 16, P::DXT5, 8, 8, 3, 0);
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->IsSliceable());
    EXPECT_EQ(volume->GetRowPitch(), 0u);
    EXPECT_EQ(volume->GetSlicePitch(), 64u);
    EXPECT_EQ(volume->GetSize(), 192u);
    ASSERT_EQ(volume->GetSliceCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(volume->GetSlice(i)->GetData(), block.get() + 16 + 64 * i);
        EXPECT_EQ(volume->GetSlice(i)->GetSize(), 64u);
    }
    EXPECT_EQ(volume->GetSlice(3), nullptr);
}

TEST(VolumeDataTest, ThreeDimensionalBlocksAreNotSliceable) {
    // One 4 x 4 x 4 block spans all four layers, so no layer has bytes of its own to window. The
    // size still counts: 2 x 2 x 1 blocks of 16 bytes are 64.
    const auto volume = VolumeData::Create(VolumeBlock(256), 0, P::ASTC_RGBA_4x4x4, 8, 8, 4, 0);
    ASSERT_NE(volume, nullptr);
    EXPECT_FALSE(volume->IsSliceable());
    EXPECT_EQ(volume->GetSliceCount(), 0u);
    EXPECT_EQ(volume->GetSlicePitch(), 0u);
    EXPECT_EQ(volume->GetSize(), 64u);
    EXPECT_EQ(volume->GetSlice(0), nullptr);
    EXPECT_EQ(ConvertVolumeData(*volume, P::A8R8G8B8), nullptr);
    EXPECT_TRUE(volume->SetPixelFormat(P::s_ASTC_RGBA_4x4x4));
}

TEST(VolumeDataTest, UncompressedRowsArePadded) {
    const auto volume = VolumeData::Create(VolumeBlock(64), 0, P::A8R8G8B8, 3, 2, 2, 2);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetRowPitch(), 12u);
    EXPECT_EQ(volume->GetSlicePitch(), 24u);
    EXPECT_EQ(volume->GetSize(), 48u);
    EXPECT_EQ(volume->GetSlice(1)->GetPitch(), 12u);
    EXPECT_TRUE(volume->SetPixelFormat(P::X8R8G8B8));
    // A new label is accepted at the same four bytes per pixel, but refused at three, which would
    // not fit the existing rows.
    EXPECT_FALSE(volume->SetPixelFormat(P::R8G8B8));
    // slice windows are made when asked for, with the label the volume has then
    EXPECT_EQ(volume->GetSlice(0)->GetPixelFormat(), P::X8R8G8B8);
}

TEST(VolumeDataTest, SizesPastThirtyTwoBitsAreRefused) {
    // 1024 x 1024 x 4096 pixels of 4 bytes are 2^34 bytes.
    EXPECT_EQ(VolumeData::Create(VolumeBlock(1), 0, P::A8R8G8B8, 1024, 1024, 4096, 0), nullptr);
    // Here the 32 bytes would fit, but offset plus size passes 2^32.
    EXPECT_EQ(VolumeData::Create(VolumeBlock(1), 0xFFFFFFF0u, P::A8, 32, 1, 1, 0), nullptr);
    EXPECT_EQ(VolumeData::Create(VolumeBlock(1), 0, P::A8, 0, 0, 0x40000000u, 0), nullptr);
}

TEST(VolumeDataTest, StackCopiesEqualSlices) {
    const auto first =
        testing::MakeSurface(P::R8G8B8, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    const auto second = testing::MakeSurface(P::R8G8B8, 3, 2, std::vector<uint8_t>(18, 0xEE));
    const auto volume = VolumeData::Stack({first, second});
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->GetDepth(), 2u);
    // Three pixels of 3 bytes fill 9 bytes, and the stacked row is padded to 12.
    EXPECT_EQ(volume->GetRowPitch(), 12u);
    EXPECT_EQ(volume->GetSlicePitch(), 24u);
    EXPECT_EQ(testing::PackedRows(*volume->GetSlice(0), 3), testing::PackedRows(*first, 3));
    EXPECT_EQ(testing::PackedRows(*volume->GetSlice(1), 3), std::vector<uint8_t>(18, 0xEE));
    EXPECT_NE(volume->GetSlice(0)->GetData(), first->GetData());

    const auto blocks = testing::RandomBytes(32, 5);
    const auto compressed = VolumeData::Stack({testing::MakeSurface(P::DXT1, 8, 8, blocks)});
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->GetDepth(), 1u);
    EXPECT_EQ(std::vector<uint8_t>(compressed->GetData(), compressed->GetData() + 32), blocks);
}

TEST(VolumeDataTest, StackRefusesUnequalSlices) {
    const auto small = testing::MakeSurface(P::A8, 4, 4, std::vector<uint8_t>(16));
    EXPECT_EQ(VolumeData::Stack({}), nullptr);
    EXPECT_EQ(VolumeData::Stack({small, testing::MakeSurface(P::A8, 4, 8, std::vector<uint8_t>(32))}), nullptr);
    // A8 and L8 both use one byte per pixel, so the sizes agree and only the format differs.
    EXPECT_EQ(VolumeData::Stack({small, testing::MakeSurface(P::L8, 4, 4, std::vector<uint8_t>(16))}), nullptr);
    EXPECT_EQ(VolumeData::Stack({small, nullptr}), nullptr);
}

TEST(VolumeDataTest, ConvertEverySlice) {
    const std::shared_ptr<uint8_t> block = VolumeBlock(2 * 2 * 2 * 3);
    // Counting bytes show where each output pixel came from: slice 1 starts at 2 x 2 x 3 = 12, and
    // the added alpha is 255.
    for (int i = 0; i < 24; ++i) {
        block.get()[i] = static_cast<uint8_t>(i);
    }
    const auto volume = VolumeData::Create(block, 0, P::R8G8B8, 2, 2, 2, 0);
    const auto converted = ConvertVolumeData(*volume, P::A8R8G8B8);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetPixelFormat(), P::A8R8G8B8);
    EXPECT_EQ(converted->GetDepth(), 2u);
    EXPECT_EQ(testing::PackedRows(*converted->GetSlice(1), 4),
              (std::vector<uint8_t>{12, 13, 14, 255, 15, 16, 17, 255, 18, 19, 20, 255, 21, 22, 23, 255}));
    EXPECT_EQ(ConvertVolumeData(*volume, P::DXT1), nullptr);
}

}  // namespace
}  // namespace zubo::image
