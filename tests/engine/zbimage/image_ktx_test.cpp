/*
 * Checks the KTX and PKM readers on fixture files and on small files built in memory. MakeKTX and
 * MakePKM write a file from header fields, and a test changes the fields it is about, so a refusal
 * can be traced to that change. ReadKtx and ReadPKM hand the reader a copy with its exact length,
 * and an empty pointer back means refusal. Decoded pixels are compared with stored reference bytes
 * or with Mesa. Error texts are collected by a RecordingSink, which has to exist before the read.
 */
#include "engine/zbimage/image_ktx.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/gl_codes.h"
#include "engine/zbimage/image_pkm.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"
#include "mesa_pixels.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// Desktop OpenGL has no ETC1 format; ETC1 blocks are ETC2 RGB blocks.
constexpr unsigned kETC2RGB8 = 0x9274;

// The defaults describe a file that reads without error: one 4 x 4 DXT1 level, which is a single
// block of 8 bytes. Changing the size or format usually means changing levels as well, because
// nothing here recomputes them.
struct KTXFields {
    uint32_t endianness = ktx::kEndianness;
    uint32_t glType = 0;
    uint32_t glFormat = 0;
    uint32_t internalFormat = 0x83F0;  // DXT1
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t depth = 0;
    uint32_t arrayCount = 0;
    uint32_t faceCount = 1;
    uint32_t mipCount = 1;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> keyValues;
    // Per level: the stored image size and the bytes that follow it.
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> levels = {{8, std::vector<uint8_t>(8, 0x11)}};
};

// The 12 identifier bytes and 12 header words fill bytes 0 to 59, the key/value length sits at 60,
// and the key/value data starts at 64. Tests that patch or cut the bytes rely on these offsets.
std::vector<uint8_t> MakeKTX(const KTXFields& f) {
    std::vector<uint8_t> bytes = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    const uint32_t header[] = {f.endianness, f.glType, 1,       f.glFormat,   f.internalFormat, 0,
                               f.width,      f.height, f.depth, f.arrayCount, f.faceCount,      f.mipCount};
    for (uint32_t value : header) {
        testing::PutU32(&bytes, bytes.size(), value);
    }
    std::vector<uint8_t> keyValues;
    for (const auto& [key, value] : f.keyValues) {
        // The count covers the key, its zero byte and the value, but not the padding. "AlChann"
        // with 15 bytes gives 7 + 1 + 15 = 23.
        const uint32_t count = static_cast<uint32_t>(key.size() + 1 + value.size());
        testing::PutU32(&keyValues, keyValues.size(), count);
        testing::PutText(&keyValues, keyValues.size(), key);
        keyValues.push_back(0);
        testing::Append(&keyValues, value);
        // Each entry is filled up with zeros to a multiple of 4. An entry with count 23 takes 4 +
        // 23 = 27 bytes and grows to 28, so the next count starts aligned.
        keyValues.resize((keyValues.size() + 3) / 4 * 4);
    }
    testing::PutU32(&bytes, bytes.size(), static_cast<uint32_t>(keyValues.size()));
    testing::Append(&bytes, keyValues);
    // The stored size is written as given and is not checked against the data, so a test can make
    // the two disagree. Any padding between levels must be part of the data.
    for (const auto& [size, data] : f.levels) {
        testing::PutU32(&bytes, bytes.size(), size);
        testing::Append(&bytes, data);
    }
    return bytes;
}

std::shared_ptr<Image> ReadKtx(const std::vector<uint8_t>& bytes) {
    return ImageKTX::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint8_t> KtxText(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(ImageKTXTest, DXT5LevelsDecodeLikeImageMagick) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("dxt5.ktx");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFileType(), kImageFileKTX);
    EXPECT_TRUE(image->IsBottomUp());
    EXPECT_FALSE(image->HasAlphaImage());
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 5u);
    EXPECT_EQ(pyramid->GetMipFlag(), 1u);
    // The reference holds all five levels one after another, so the decoded levels are joined in
    // the same order, largest first. A difference of 1 per byte is accepted for rounding between
    // decoders.
    const std::vector<uint8_t> reference = testing::ReadFixture("dxt5_levels.rgba");
    std::vector<uint8_t> all;
    for (unsigned level = 0; level < 5; ++level) {
        testing::Append(&all, testing::TopDownRGBA(*pyramid->GetSurface(level, 0)->GetData(), false));
    }
    EXPECT_LE(testing::LargestDifference(all, reference), 1);
}

TEST(ImageKTXTest, ETC1WithItsAlphaImage) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("etc1_alpha.ktx");
    const auto image = ReadKtx(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->HasAlphaImage());
    EXPECT_FALSE(image->IsBottomUp());
    const auto colour = image->GetFullPyramid(false);
    ASSERT_EQ(colour->GetLevelCount(), 4u);
    EXPECT_EQ(colour->GetPixelFormat(), P::ETC1);
    const SurfaceData& level0 = *colour->GetSurface(0, 0)->GetData();
    const std::vector<uint8_t> blocks = testing::RawBytes(level0);
    // The raw blocks go to Mesa under the ETC2 code, and the two results must match exactly,
    // without a tolerance.
    EXPECT_EQ(testing::TopDownRGBA(level0, false), testing::MesaRGBA(kETC2RGB8, 8, 8, blocks));
    const auto alpha = image->GetFullPyramid(true);
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(alpha->GetLevelCount(), 1u);
    const SurfaceData& plane = *alpha->GetSurface(0, 0)->GetData();
    EXPECT_EQ(plane.GetPixelFormat(), P::A8);
    EXPECT_EQ(plane.GetWidth(), 8u);
    EXPECT_EQ(plane.GetPitch(), 8u);
    // The A8 plane sits in the key/value data right after "AlChann" and its zero byte.
    const size_t at = 64 + 4 + 8 + 4 + 4 + 8;
    EXPECT_EQ(testing::RawBytes(plane), std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 64));
}

TEST(ImageKTXTest, UncompressedCubeRowsArePaddedToFourBytes) {
    const auto image = ReadKtx(testing::ReadFixture("cube.ktx"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureType(), TEX_CUBE);
    const auto cube = image->GetFullPyramid(false)->GetLevel(0);
    ASSERT_EQ(cube->GetType(), kMipmapCube);
    for (unsigned face = 0; face < 6; ++face) {
        const SurfaceData& data = *cube->GetSurface(face)->GetData();
        EXPECT_EQ(data.GetPixelFormat(), P::B8G8R8);
        // Nine pixel bytes per row are padded to 12, and three rows make 36.
        EXPECT_EQ(data.GetPitch(), 12u);
        EXPECT_EQ(data.GetSize(), 36u);
        // Byte 12 opens the second row. The expected value counts only the nine pixel bytes before
        // it and skips the three padding bytes, so face 5 gives 5 * 40 + 9 = 209.
        EXPECT_EQ(data.GetData()[12], (face * 40 + 9) % 256);
    }
}

TEST(ImageKTXTest, FormatsFromGLCodes) {
    struct Case {
        uint32_t glFormat, glType, internalFormat;
        PixelFormat format;
        size_t bytes;
    };
    // A default PixelFormat marks a combination that must be refused. The byte counts fit a 4 x 4
    // level: 64 for four bytes per pixel, 8 for one ETC1 block and 16 for one ASTC block.
    const std::vector<Case> cases = {
        {glc::RGBA, glc::UNSIGNED_BYTE, 0, P::A8B8G8R8, 64},
        {glc::BGRA, glc::UNSIGNED_BYTE, 0, P::A8R8G8B8, 64},
        {0, 0, 0x8D64, P::ETC1, 8},
        {0, 0, 0x93B0, P::ASTC_RGBA_4x4, 16},
        {0, 0, 0x1908, PixelFormat(), 64},
    };
    for (const Case& c : cases) {
        KTXFields f;
        f.glFormat = c.glFormat;
        f.glType = c.glType;
        f.internalFormat = c.internalFormat;
        f.levels = {{static_cast<uint32_t>(c.bytes), std::vector<uint8_t>(c.bytes)}};
        // Casting an empty pointer gives an empty pointer, so the refused case can still be
        // checked after the cast.
        const auto image = std::static_pointer_cast<ImageKTX>(ReadKtx(MakeKTX(f)));
        if (c.format == PixelFormat()) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr) << GetPixelFormatName(c.format);
        EXPECT_EQ(image->GetPixelFormat(), c.format);
    }
    // A 3 x 3 R8G8B8 level has rows of 12 bytes, 36 in all.
    KTXFields rgb;
    rgb.glFormat = glc::BGR;
    rgb.glType = glc::UNSIGNED_BYTE;
    rgb.width = rgb.height = 3;
    rgb.levels = {{36, std::vector<uint8_t>(36)}};
    const auto image = ReadKtx(MakeKTX(rgb));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFullPyramid(false)->GetSurface(0, 0)->GetData()->GetSize(), 36u);
    // The level still claims 36 bytes but only 35 follow, so it must be refused.
    rgb.levels = {{36, std::vector<uint8_t>(35)}};
    EXPECT_EQ(ReadKtx(MakeKTX(rgb)), nullptr);
}

TEST(ImageKTXTest, HeaderRefusals) {
    testing::RecordingSink sink;
    KTXFields swapped;
    swapped.endianness = 0x01020304;
    EXPECT_EQ(ReadKtx(MakeKTX(swapped)), nullptr);
    KTXFields volumeArray;
    volumeArray.depth = 2;
    volumeArray.arrayCount = 2;
    EXPECT_EQ(ReadKtx(MakeKTX(volumeArray)), nullptr);
    // Each level holds 6 faces * 2 elements * 8 bytes = 96, since 4 x 4, 2 x 2 and 1 x 1 all take
    // one DXT1 block. The data is therefore complete, and the refusal comes from the cube array
    // itself.
    KTXFields cubeArray;
    cubeArray.faceCount = 6;
    cubeArray.arrayCount = 2;
    cubeArray.mipCount = 3;
    cubeArray.levels = {{96, std::vector<uint8_t>(96)}, {96, std::vector<uint8_t>(96)}, {96, std::vector<uint8_t>(96)}};
    EXPECT_EQ(ReadKtx(MakeKTX(cubeArray)), nullptr);
    // The texts appear in the order of the reads. The cube array message is expected three times,
    // matching its three mip levels, while the other two files give one message each.
    EXPECT_EQ(sink.errors,
              (std::vector<std::string>{"KTX File Created in different endianness!", "Unknown texture array type 1",
                                        "Ktx cube array not implemented!", "Ktx cube array not implemented!",
                                        "Ktx cube array not implemented!"}));
    std::vector<uint8_t> bytes = MakeKTX(KTXFields{});
    // One byte less than the 64 that come before the first level.
    EXPECT_EQ(ReadKtx(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 63)), nullptr);
}

TEST(ImageKTXTest, LevelsOfEveryShape) {
    // A mip count of 0 is read as one level.
    KTXFields zeroMips;
    zeroMips.mipCount = 0;
    EXPECT_EQ(ReadKtx(MakeKTX(zeroMips))->GetFullPyramid(false)->GetLevelCount(), 1u);

    KTXFields array;
    array.arrayCount = 3;
    array.levels = {{24, std::vector<uint8_t>(24)}};
    const auto arrays = ReadKtx(MakeKTX(array));
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->GetTextureType(), TEX_2D_ARRAY);
    EXPECT_EQ(arrays->GetFullPyramid(false)->GetLevel(0)->GetSurfaceCount(), 3u);

    // Level 0 is 8 x 8 x 2: four blocks of 8 bytes per slice, 64 in all. Level 1 halves every
    // side, which leaves one 4 x 4 slice of 8 bytes.
    KTXFields volume;
    volume.depth = 2;
    volume.mipCount = 2;
    volume.width = volume.height = 8;
    volume.levels = {{64, std::vector<uint8_t>(64)}, {8, std::vector<uint8_t>(8)}};
    const auto volumes = ReadKtx(MakeKTX(volume));
    ASSERT_NE(volumes, nullptr);
    EXPECT_EQ(volumes->GetTextureType(), TEX_VOLUME);
    EXPECT_EQ(volumes->GetFullPyramid(false)->GetLevel(1)->GetDepth(), 1u);

    // The offset moves by the computed size (8 bytes: rows padded to 4) and then by the padding of the stored size.
    KTXFields padded;
    padded.glFormat = glc::RED;
    padded.glType = glc::UNSIGNED_BYTE;
    padded.width = padded.height = 2;
    padded.mipCount = 2;
    // Level 0 needs 2 rows * 4 = 8 bytes, and its stored size 5 asks for 3 bytes of padding, so 11
    // bytes stand before the next size. A reader that moved by the stored size alone would miss
    // the 9 that opens level 1.
    padded.levels = {{5, std::vector<uint8_t>{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}}, {4, std::vector<uint8_t>{9, 0, 0, 0}}};
    const auto image = ReadKtx(MakeKTX(padded));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFullPyramid(false)->GetSurface(1, 0)->GetData()->GetData()[0], 9);
}

TEST(ImageKTXTest, KeyValueEntries) {
    struct Case {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
        bool bottomUp;
        bool alpha;
    };
    // The orientation counts only under its own key, so "T=u" under "Other" changes nothing.
    // "AlChann" needs a nonzero "AlPitch" beside it and is otherwise ignored without failing the
    // file. "AlChanl" needs no pitch: its 8 bytes are one block for the 4 x 4 image.
    const std::vector<Case> cases = {
        {{{"KTXOrientation", KtxText("S=r,T=u")}}, true, false},
        {{{"KTXOrientation", KtxText("S=r,T=d")}}, false, false},
        {{{"AlChann", std::vector<uint8_t>(16, 7)}}, false, false},
        {{{"AlPitch", {4, 0, 0, 0}}, {"AlChann", std::vector<uint8_t>(16, 7)}}, false, true},
        {{{"AlPitch", {0, 0, 0, 0}}, {"AlChann", std::vector<uint8_t>(16, 7)}}, false, false},
        {{{"AlChanl", std::vector<uint8_t>(8, 7)}}, false, true},
        {{{"Other", KtxText("T=u")}}, false, false},
    };
    for (const Case& c : cases) {
        KTXFields f;
        f.keyValues = c.entries;
        const auto image = ReadKtx(MakeKTX(f));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->IsBottomUp(), c.bottomUp);
        EXPECT_EQ(image->HasAlphaImage(), c.alpha);
    }
    KTXFields both;
    both.keyValues = {
        {"AlPitch", {4, 0, 0, 0}}, {"AlChann", std::vector<uint8_t>(16, 7)}, {"AlChanl", std::vector<uint8_t>(8, 7)}};
    // With both kinds present, in this order, the ETC1 image of "AlChanl" is the one returned, not
    // the A8 plane.
    EXPECT_EQ(ReadKtx(MakeKTX(both))->GetFullPyramid(true)->GetPixelFormat(), P::ETC1);
    // An alpha image larger than its value is refused rather than read past it.
    KTXFields shortAlpha;
    // A pitch of 4 over 4 rows needs 16 bytes, one more than the value has.
    shortAlpha.keyValues = {{"AlPitch", {4, 0, 0, 0}}, {"AlChann", std::vector<uint8_t>(15, 7)}};
    EXPECT_EQ(ReadKtx(MakeKTX(shortAlpha)), nullptr);
}

TEST(ImageKTXTest, KeyValueLengthsAreBounded) {
    // Entry counts that pass the block, or wrap when rounded up to 4, end the walk without reading past it.
    for (uint32_t count : {0xFFFFFFFFu, 0xFFFFFFFDu, 0x80000000u, 100u}) {
        KTXFields f;
        std::vector<uint8_t> bytes = MakeKTX(f);
        std::vector<uint8_t> entry;
        testing::PutU32(&entry, 0, count);
        testing::PutText(&entry, 4, "AlChann");
        // Four count bytes and seven letters make 11, and the resize adds the key's zero byte.
        entry.resize(12);
        bytes.insert(bytes.begin() + 64, entry.begin(), entry.end());
        // The length word at 60 must match the inserted bytes, or the level would be looked for
        // inside the entry.
        testing::PutU32(&bytes, 60, 12);
        const auto image = ReadKtx(bytes);
        ASSERT_NE(image, nullptr) << count;
        EXPECT_FALSE(image->HasAlphaImage());
    }
}

TEST(ImageKTXTest, CutShortByOneByte) {
    for (const char* fixture : {"dxt5.ktx", "etc1_alpha.ktx", "cube.ktx"}) {
        std::vector<uint8_t> bytes = testing::ReadFixture(fixture);
        // The whole file must read first, so the refusal below can only come from the lost byte.
        ASSERT_NE(ReadKtx(bytes), nullptr) << fixture;
        bytes.pop_back();
        EXPECT_EQ(ReadKtx(bytes), nullptr) << fixture;
    }
}

// Writes a 16-byte header, six letters and five 16-bit values with the high byte first, followed
// by filler blocks. A 5 x 5 image extends to 8 x 8, which is 2 x 2 blocks of 8 bytes, or 32.
std::vector<uint8_t> MakePKM(uint16_t type, uint16_t extendedWidth, uint16_t extendedHeight, uint16_t width,
                             uint16_t height, size_t dataBytes) {
    std::vector<uint8_t> bytes = {'P', 'K', 'M', ' ', '1', '0'};
    for (uint16_t value : {type, extendedWidth, extendedHeight, width, height}) {
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    bytes.resize(bytes.size() + dataBytes, 0x5A);
    return bytes;
}

std::shared_ptr<Image> ReadPKM(const std::vector<uint8_t>& bytes) {
    return ImagePKM::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
}

TEST(ImagePKMTest, FixtureDecodesLikeMesa) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("etc1.pkm");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFileType(), kImageFilePKM);
    EXPECT_EQ(image->GetWidth(), 5u);
    EXPECT_EQ(image->GetHeight(), 5u);
    EXPECT_FALSE(image->IsBottomUp());
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 1u);
    const SurfaceData& data = *pyramid->GetSurface(0, 0)->GetData();
    EXPECT_EQ(data.GetSize(), 32u);
    EXPECT_EQ(testing::RawBytes(data), std::vector<uint8_t>(bytes.begin() + 16, bytes.end()));
    EXPECT_EQ(testing::TopDownRGBA(data, false), testing::MesaRGBA(kETC2RGB8, 5, 5, testing::RawBytes(data)));
}

TEST(ImagePKMTest, HeaderChecks) {
    EXPECT_NE(ReadPKM(MakePKM(0, 8, 8, 5, 5, 32)), nullptr);
    // The extended size must be the real size rounded up to 4, so for 5 both 9 and 4 are refused.
    // The later cases change the type to 1 and drop one data byte.
    EXPECT_EQ(ReadPKM(MakePKM(0, 9, 8, 5, 5, 32)), nullptr);
    EXPECT_EQ(ReadPKM(MakePKM(0, 4, 8, 5, 5, 32)), nullptr);
    EXPECT_EQ(ReadPKM(MakePKM(0, 8, 9, 5, 5, 32)), nullptr);
    EXPECT_EQ(ReadPKM(MakePKM(1, 8, 8, 5, 5, 32)), nullptr);
    EXPECT_EQ(ReadPKM(MakePKM(0, 8, 8, 5, 5, 31)), nullptr);
    std::vector<uint8_t> version20 = MakePKM(0, 8, 8, 5, 5, 32);
    // Byte 4 is the first version digit. Detection still calls the file PKM, but creating the
    // image from it fails.
    version20[4] = '2';
    EXPECT_EQ(FreeImageLibrary::DetectFileType(version20.data(), static_cast<uint32_t>(version20.size())),
              kImageFilePKM);
    EXPECT_EQ(ReadPKM(version20), nullptr);
    EXPECT_EQ(ReadPKM(std::vector<uint8_t>(version20.begin(), version20.begin() + 15)), nullptr);
}

}  // namespace
}  // namespace zubo::image
