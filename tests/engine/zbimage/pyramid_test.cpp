/*
 * Exercises a mipmap chain held as a list of levels: creating, generating and allocating levels,
 * dropping and relabelling them, converting, filling with blocks, and copying between chains.
 * Helpers give each level a byte of its own, so reading the first byte of a level tells where its
 * content came from. Several operations depend on the chain being complete, meaning that it runs
 * down to 1x1, and the tests build both complete and partial chains to show the difference.
 * Refused operations are checked for leaving the chain as it was.
 */
#include "engine/zbimage/pyramid.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/zbimage/pixel_format_blocks.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;
using Levels = std::vector<std::shared_ptr<Mipmap>>;

// Allots 4 bytes a pixel, so it suits 32-bit formats such as the A8R8G8B8 and A8B8G8R8 used here.
// Widening to size_t first keeps the product from wrapping at 32 bits.
std::shared_ptr<Surface> MakePyramidLevel(const PixelFormat& format, unsigned width, unsigned height, uint8_t fill) {
    return std::make_shared<Surface>(
        testing::MakeSurface(format, width, height, std::vector<uint8_t>(size_t{width} * height * 4, fill)));
}

// Every level of a complete chain from the given size, each filled with its own byte.
std::shared_ptr<Pyramid> MakeComplete(const PixelFormat& format, unsigned width, unsigned height, uint8_t firstFill) {
    // A 4x4 start with first fill 0 gives 4x4, 2x2 and 1x1 levels holding 0, 1 and 2.
    Levels levels;
    for (uint8_t fill = firstFill;; ++fill) {
        levels.push_back(MakePyramidLevel(format, width, height, fill));
        // Tested after the push, so the 1x1 level is part of the chain. A side that reaches 1
        // first has to stay 1 while the other shrinks: 4x2, 2x1, 1x1.
        if (width == 1 && height == 1) {
            break;
        }
        width = HalveDimension(width);
        height = HalveDimension(height);
    }
    // Passing false leaves the levels exactly as made, with nothing generated.
    return Pyramid::Create(levels, 0, false);
}

// The level must exist, because GetSurface returns null past the end and the result is
// dereferenced at once.
uint8_t FirstByte(const Pyramid& pyramid, unsigned level) {
    return pyramid.GetSurface(level, 0)->GetData()->GetData()[0];
}

TEST(PyramidTest, FullLevelCountAndGeneration) {
    const auto one = Pyramid::Create(MakePyramidLevel(P::A8R8G8B8, 1, 1, 0), 0, true);
    EXPECT_EQ(one->GetFullLevelCount(), 1u);
    EXPECT_EQ(one->GetLevelCount(), 1u);
    EXPECT_TRUE(one->IsComplete());

    // Halving rounds down: 5x3 becomes 2x1 and then 1x1, three levels.
    const auto odd = Pyramid::Create(MakePyramidLevel(P::A8R8G8B8, 5, 3, 0), 1, true);
    ASSERT_EQ(odd->GetLevelCount(), 3u);
    EXPECT_EQ(odd->GetLevel(1)->GetWidth(), 2u);
    EXPECT_EQ(odd->GetLevel(1)->GetHeight(), 1u);
    EXPECT_EQ(odd->GetLevel(2)->GetWidth(), 1u);
    EXPECT_EQ(odd->GetMipFlag(), 1u);
    EXPECT_EQ(odd->GetLevel(3), nullptr);
    EXPECT_EQ(odd->GetSurface(3, 0), nullptr);

    // The full count depends on the longer side, not on the levels present: 256 halves eight times
    // to reach 1, so nine levels, though this pyramid holds one.
    EXPECT_EQ(Pyramid::Create(MakePyramidLevel(P::A8R8G8B8, 256, 64, 0), 0, false)->GetFullLevelCount(), 9u);
    EXPECT_EQ(Pyramid::Create(Levels{}, 0, false)->GetFullLevelCount(), 0u);
    EXPECT_EQ(Pyramid::Create(Levels{}, 0, false)->GetPixelFormat(), PixelFormat());
}

// A null entry marks a gap. Level 1 is made from the 4x4 level, whose uniform 0x10 stays 0x10 when
// reduced, and the supplied 1x1 level must remain the very same object.
TEST(PyramidTest, GenerationFillsOnlyTheMissingLevels) {
    const auto given = MakePyramidLevel(P::A8R8G8B8, 1, 1, 0x77);
    auto pyramid = Pyramid::Create(Levels{MakePyramidLevel(P::A8R8G8B8, 4, 4, 0x10), nullptr, given}, 0, false);
    EXPECT_TRUE(pyramid->GenerateMipmaps());
    ASSERT_EQ(pyramid->GetLevelCount(), 3u);
    EXPECT_EQ(pyramid->GetLevel(1)->GetWidth(), 2u);
    EXPECT_EQ(FirstByte(*pyramid, 1), 0x10);
    EXPECT_EQ(pyramid->GetLevel(2), given);
}

// Creation with generation requested still returns a pyramid when generation is impossible, here
// with just the volume's one level. DXT1 cannot be generated either, but its levels can be
// allocated: 8, 4, 2 and 1 make four.
TEST(PyramidTest, GenerationFailureLeavesThePyramid) {
    const auto volume = std::make_shared<Volume>(
        VolumeData::Create(testing::SharedCopy(std::vector<uint8_t>(64)), 0, P::A8R8G8B8, 2, 2, 4, 0));
    auto volumes = Pyramid::Create(volume, 0, true);
    EXPECT_EQ(volumes->GetLevelCount(), 1u);
    EXPECT_FALSE(volumes->GenerateMipmaps());
    EXPECT_FALSE(volumes->AllocateMipmaps());

    auto compressed = Pyramid::Create(
        std::make_shared<Surface>(testing::MakeSurface(P::DXT1, 8, 8, std::vector<uint8_t>(32))), 0, false);
    EXPECT_FALSE(compressed->GenerateMipmaps());
    EXPECT_EQ(compressed->GetLevelCount(), 1u);
    EXPECT_TRUE(compressed->AllocateMipmaps());
    EXPECT_EQ(compressed->GetLevelCount(), 4u);
    EXPECT_EQ(compressed->GetLevel(3)->GetPixelFormat(), P::DXT1);
}

TEST(PyramidTest, AllocatedLevels) {
    const auto pyramid = Pyramid::CreateWithAllocatedLevels(MakePyramidLevel(P::A8R8G8B8, 8, 2, 0), 0, true);
    ASSERT_EQ(pyramid->GetLevelCount(), 4u);
    EXPECT_EQ(pyramid->GetLevel(3)->GetWidth(), 1u);
    EXPECT_EQ(Pyramid::CreateWithAllocatedLevels(MakePyramidLevel(P::A8R8G8B8, 8, 2, 0), 0, false)->GetLevelCount(),
              1u);
}

// Levels are dropped from the large end. Dropping 3 of 3 is refused because nothing would remain,
// dropping 0 succeeds without effect, and dropping 2 leaves the 1x1 level. Relabelling needs equal
// storage, so 24-bit R8G8B8 is refused, while an empty pyramid accepts a format.
TEST(PyramidTest, DropLevelsAndRelabel) {
    auto pyramid = MakeComplete(P::A8R8G8B8, 4, 4, 0);
    EXPECT_FALSE(pyramid->DropLevels(3));
    EXPECT_TRUE(pyramid->DropLevels(0));
    EXPECT_EQ(pyramid->GetLevelCount(), 3u);
    EXPECT_TRUE(pyramid->SetPixelFormat(P::s_A8R8G8B8));
    EXPECT_EQ(pyramid->GetPixelFormat(), P::s_A8R8G8B8);
    EXPECT_FALSE(pyramid->SetPixelFormat(P::R8G8B8));
    EXPECT_TRUE(pyramid->DropLevels(2));
    EXPECT_EQ(pyramid->GetLevelCount(), 1u);
    EXPECT_EQ(pyramid->GetLevel(0)->GetWidth(), 1u);
    EXPECT_TRUE(Pyramid::Create(Levels{}, 0, false)->SetPixelFormat(P::A8));
}

// Conversion returns a separate pyramid with the same number of levels, or null when the target
// format cannot be produced, as with ETC1.
TEST(PyramidTest, ConvertKeepsTheMipFlag) {
    auto pyramid = Pyramid::Create(MakePyramidLevel(P::A8R8G8B8, 4, 4, 9), 1, true);
    const auto converted = pyramid->Convert(P::A8B8G8R8);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetMipFlag(), 1u);
    EXPECT_EQ(converted->GetLevelCount(), 3u);
    EXPECT_EQ(converted->GetPixelFormat(), P::A8B8G8R8);
    EXPECT_EQ(pyramid->Convert(P::ETC1), nullptr);
}

TEST(PyramidTest, FillsCompressedLevelsWithBlocks) {
    Levels levels;
    // Levels smaller than a block still occupy a whole one, so 4x4, 2x2 and 1x1 each take 16 bytes
    // and 8x8 takes 64.
    for (unsigned size : {8u, 4u, 2u, 1u}) {
        levels.push_back(std::make_shared<Surface>(testing::MakeSurface(
            P::DXT5, size, size, std::vector<uint8_t>(std::max(1u, size / 4) * std::max(1u, size / 4) * 16, 0xEE))));
    }
    auto pyramid = Pyramid::Create(levels, 0, false);
    unsigned blockBytes = 0;
    // 6 is the compressed index of DXT5. The call also reports the block size, which the loops
    // below use as their step.
    const uint8_t* red = GetSolidColorBlock(6, 255, 0, 0, 255, &blockBytes);
    ASSERT_NE(red, nullptr);
    pyramid->FillSolidColor(0xFF0000FFu);
    for (unsigned level = 0; level < 4; ++level) {
        const auto bytes = testing::RawBytes(*pyramid->GetSurface(level, 0)->GetData());
        for (size_t offset = 0; offset < bytes.size(); offset += blockBytes) {
            EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + offset, bytes.begin() + offset + blockBytes),
                      std::vector<uint8_t>(red, red + blockBytes));
        }
    }
    const uint8_t* fill = GetFillBlock(6, &blockBytes);
    ASSERT_NE(fill, nullptr);
    pyramid->FillDefaultBlocks();
    // The last block of the largest level was red until now, so finding the default block there
    // shows that the fill reached the end.
    const auto bytes = testing::RawBytes(*pyramid->GetSurface(0, 0)->GetData());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - blockBytes, bytes.end()),
              std::vector<uint8_t>(fill, fill + blockBytes));

    // Neither fill touches an uncompressed pyramid, so the original byte 5 remains.
    auto plain = MakeComplete(P::A8R8G8B8, 2, 2, 5);
    plain->FillSolidColor(0xFF0000FFu);
    plain->FillDefaultBlocks();
    EXPECT_EQ(FirstByte(*plain, 0), 5);
}

TEST(PyramidTest, FillNeverWritesPastAShortLevel) {
    // A level that holds fewer bytes than its size claims is filled only as far as its bytes go.
    auto shortLevel = std::make_shared<Surface>(std::make_shared<testing::ShortSurface>(P::DXT5, 8, 8, 20));
    // An 8x8 DXT5 level claims 4 blocks, 64 bytes, but this one has 20: one whole block and 4
    // bytes over. A fill must therefore be bounded by the data's size and not by the dimensions.
    auto pyramid = Pyramid::Create(Levels{shortLevel}, 0, false);
    pyramid->FillDefaultBlocks();
    EXPECT_EQ(shortLevel->GetData()->GetSize(), 20u);
}

// Levels are matched from the 1x1 end. With 9 levels against 7 the offset is 2, so large level 2
// receives small level 0, byte 100, and level 8 receives byte 106. Levels 0 and 1 have no
// counterpart and keep their own bytes. Copying the other way skips the two largest source levels.
TEST(PyramidTest, CopyLevelsAlignsTheSmallestLevels) {
    auto small = MakeComplete(P::A8R8G8B8, 64, 64, 100);
    auto large = MakeComplete(P::A8R8G8B8, 256, 256, 0);
    ASSERT_EQ(small->GetLevelCount(), 7u);
    ASSERT_EQ(large->GetLevelCount(), 9u);
    large->CopyLevelsFrom(small);
    EXPECT_EQ(FirstByte(*large, 0), 0);
    EXPECT_EQ(FirstByte(*large, 1), 1);
    for (unsigned level = 2; level < 9; ++level) {
        EXPECT_EQ(FirstByte(*large, level), 100 + level - 2) << level;
    }
    auto other = MakeComplete(P::A8R8G8B8, 256, 256, 50);
    small->CopyLevelsFrom(other);
    for (unsigned level = 0; level < 7; ++level) {
        EXPECT_EQ(FirstByte(*small, level), 50 + level + 2) << level;
    }
}

// Four sources are refused in turn: null, another format, a chain with only its first level, and a
// 4x2 chain. The last also has three levels, so matching counts alone do not suffice. The target
// keeps its bytes 0 and 2, where a copy would have brought in 9 or more.
TEST(PyramidTest, CopyLevelsRefusesMismatches) {
    auto target = MakeComplete(P::A8R8G8B8, 4, 4, 0);
    target->CopyLevelsFrom(nullptr);
    target->CopyLevelsFrom(MakeComplete(P::A8B8G8R8, 4, 4, 9));
    target->CopyLevelsFrom(Pyramid::Create(MakePyramidLevel(P::A8R8G8B8, 4, 4, 9), 0, false));
    target->CopyLevelsFrom(MakeComplete(P::A8R8G8B8, 4, 2, 9));
    EXPECT_EQ(FirstByte(*target, 0), 0);
    EXPECT_EQ(FirstByte(*target, 2), 2);
}

TEST(PyramidTest, CopyLevelsCopiesRowsAcrossDifferentPadding) {
    // Packed rows of 3 bytes a pixel into rows padded to 4 bytes: every row lands at its own start.
    std::vector<uint8_t> packed(3 * 3 * 3);
    // Numbers the bytes 1 to 27, all different and none zero, so a row copied to the wrong place
    // cannot pass for the right one.
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = static_cast<uint8_t>(i + 1);
    }
    // Generation adds the 1x1 level below 3x3, which makes both chains complete; a partial source
    // would not be copied.
    auto source = Pyramid::Create(std::make_shared<Surface>(testing::MakeSurface(P::R8G8B8, 3, 3, packed, 0)), 0, true);
    auto target = Pyramid::Create(
        std::make_shared<Surface>(testing::MakeSurface(P::R8G8B8, 3, 3, std::vector<uint8_t>(36), 2)), 0, true);
    ASSERT_TRUE(source->IsComplete());
    ASSERT_TRUE(target->IsComplete());
    target->CopyLevelsFrom(source);
    const auto& data = *target->GetSurface(0, 0)->GetData();
    ASSERT_EQ(data.GetPitch(), 12u);
    // Source rows are 9 bytes apart and target rows 12, so one straight copy would shift the
    // second row by 3 bytes. Comparing without the padding leaves exactly the 27 source bytes.
    EXPECT_EQ(testing::PackedRows(data, 3), packed);
}

}  // namespace
}  // namespace zubo::image
