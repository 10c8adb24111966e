/*
 * Checks the PVR reader on fixture files and on files that MakePVR builds in memory. Record makes
 * metadata entries, while Letters and Widths pack the two halves of a channel format. ReadPvr
 * returns an empty pointer when the reader refuses the file. The built pixel bytes count upwards
 * from 0, so a test can tell from a byte's value where the reader took it from.
 */
#include "engine/zbimage/image_pvr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// The defaults read without error: one 4 x 4 DXT1 level of 8 bytes. dataBytes is not derived from
// the other fields, so a test that adds faces, surfaces, slices or levels must raise it too.
struct PVRFields {
    uint32_t formatLow = 7;  // DXT1
    uint32_t formatHigh = 0;
    uint32_t colourSpace = 0;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t depth = 1;
    uint32_t surfaces = 1;
    uint32_t faces = 1;
    uint32_t mips = 1;
    std::vector<uint8_t> metadata;
    size_t dataBytes = 8;
};

std::vector<uint8_t> MakePVR(const PVRFields& f) {
    std::vector<uint8_t> bytes;
    // Thirteen words make a 52-byte header. Height comes before width, and the metadata size is
    // the last word, at byte 48.
    const uint32_t header[] = {pvr::kVersion,
                               0,
                               f.formatLow,
                               f.formatHigh,
                               f.colourSpace,
                               0,
                               f.height,
                               f.width,
                               f.depth,
                               f.surfaces,
                               f.faces,
                               f.mips,
                               static_cast<uint32_t>(f.metadata.size())};
    for (uint32_t value : header) {
        testing::PutU32(&bytes, bytes.size(), value);
    }
    testing::Append(&bytes, f.metadata);
    for (size_t i = 0; i < f.dataBytes; ++i) {
        // Each byte holds its own offset modulo 256, so face 5 of a cube with 8 bytes per face
        // starts with 40.
        bytes.push_back(static_cast<uint8_t>(i));
    }
    return bytes;
}

// A record is 12 bytes of header followed by the data, with no padding after it.
std::vector<uint8_t> Record(uint32_t fourCC, uint32_t key, std::vector<uint8_t> data) {
    std::vector<uint8_t> bytes;
    testing::PutU32(&bytes, 0, fourCC);
    testing::PutU32(&bytes, 4, key);
    testing::PutU32(&bytes, 8, static_cast<uint32_t>(data.size()));
    testing::Append(&bytes, data);
    return bytes;
}

std::shared_ptr<ImagePVR> ReadPvr(const std::vector<uint8_t>& bytes) {
    return std::static_pointer_cast<ImagePVR>(
        ImagePVR::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size())));
}

// Packs up to four letters with the first in the lowest byte, so "rgb" gives 0x00626772. Unused
// letters stay 0. The cast to uint8_t keeps a negative char from setting the higher bytes.
uint32_t Letters(const char* text) {
    uint32_t value = 0;
    for (unsigned i = 0; text[i] != '\0'; ++i) {
        value |= uint32_t{static_cast<uint8_t>(text[i])} << (8 * i);
    }
    return value;
}

// Uses the same byte order as Letters, so width i belongs to letter i: {5, 6, 5} gives 0x00050605.
// More than four widths would shift past the 32 bits.
uint32_t Widths(std::initializer_list<uint8_t> widths) {
    uint32_t value = 0;
    unsigned i = 0;
    for (uint8_t width : widths) {
        value |= uint32_t{width} << (8 * i++);
    }
    return value;
}

TEST(ImagePVRTest, DXT5LevelsDecodeLikeImageMagick) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("dxt5.pvr");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFileType(), kImageFilePVR);
    EXPECT_TRUE(image->IsBottomUp());
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 5u);
    std::vector<uint8_t> all;
    for (unsigned level = 0; level < 5; ++level) {
        testing::Append(&all, testing::TopDownRGBA(*pyramid->GetSurface(level, 0)->GetData(), false));
    }
    EXPECT_LE(testing::LargestDifference(all, testing::ReadFixture("dxt5_levels.rgba")), 1);
}

TEST(ImagePVRTest, ChannelFormatHoldsThePicture) {
    const auto image = ReadPvr(testing::ReadFixture("rgba8888.pvr"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), P::A8B8G8R8);
    EXPECT_FALSE(image->IsBottomUp());
    // The pixels are stored uncompressed, so they must match exactly, unlike the DXT5 levels.
    EXPECT_EQ(testing::TopDownRGBA(*image->GetFullPyramid(false)->GetSurface(0, 0)->GetData(), false),
              testing::ReadFixture("picture.png.rgba"));
}

TEST(ImagePVRTest, PixelFormats) {
    struct Case {
        uint32_t low, high, colourSpace;
        PixelFormat format;
    };
    // A nonzero high word means the low word holds channel letters, and a zero high word means it
    // is a format number. The colour space can change the result: the same "abgr" gives two
    // formats. A default PixelFormat marks a file that must be refused.
    const std::vector<Case> cases = {
        {Letters("rgba"), Widths({8, 8, 8, 8}), 0, P::A8B8G8R8},
        {Letters("bgra"), Widths({8, 8, 8, 8}), 0, P::A8R8G8B8},
        {Letters("abgr"), Widths({8, 8, 8, 8}), 0, P::A8B8G8R8},
        {Letters("abgr"), Widths({8, 8, 8, 8}), 1, P::s_A8B8G8R8},
        {Letters("rgb"), Widths({5, 6, 5}), 0, P::R5G6B5},
        {Letters("l"), Widths({8}), 0, P::L8},
        {Letters("rgba"), Widths({4, 4, 4, 4}), 0, P::R4G4B4A4},
        {Letters("rgbx"), Widths({8, 8, 8, 8}), 0, P::B8G8R8},
        {Letters("r"), Widths({64}), 0, PixelFormat()},
        {Letters("x"), Widths({8}), 0, PixelFormat()},
        {2, 0, 1, P::s_PVRTC_4bpp_RGB},
        {11, 0, 0, P::DXT5},
        {40, 0, 0, P::ASTC_RGBA_12x12},
        {18, 0, 0, P::A1},
        {15, 0, 0, PixelFormat()},
        {15, 0, 1, PixelFormat()},
    };
    for (const Case& c : cases) {
        PVRFields f;
        f.formatLow = c.low;
        f.formatHigh = c.high;
        f.colourSpace = c.colourSpace;
        // 64 bytes are enough for each accepted format at 4 x 4. DXT5 uses only 16 of them, and
        // the bytes left over do not make the read fail.
        f.dataBytes = 4 * 4 * 4;
        const auto image = ReadPvr(MakePVR(f));
        if (c.format == PixelFormat()) {
            EXPECT_EQ(image, nullptr) << std::hex << c.low;
            continue;
        }
        ASSERT_NE(image, nullptr) << std::hex << c.low;
        EXPECT_EQ(image->GetPixelFormat(), c.format) << GetPixelFormatName(image->GetPixelFormat());
    }
}

TEST(ImagePVRTest, OrientationRecord) {
    struct Case {
        std::vector<uint8_t> metadata;
        bool bottomUp;
    };
    // The second data byte decides: 1 means bottom up. A record with another key, or with only one
    // byte of data, leaves the default. The last case puts a 17-byte record first, so the walk
    // must step by the exact size without rounding.
    const std::vector<Case> cases = {
        {{}, false},
        {Record(0x03525650, 3, {0, 1, 0}), true},
        {Record(0x03525650, 3, {0, 0, 0}), false},
        {Record(0x03525650, 3, {1}), false},
        {Record(0x03525650, 2, {0, 1, 0}), false},
        {[] {
             std::vector<uint8_t> both = Record(0x12345678, 7, std::vector<uint8_t>(5, 9));
             testing::Append(&both, Record(0x03525650, 3, {0, 1, 0}));
             return both;
         }(),
         true},
    };
    for (const Case& c : cases) {
        PVRFields f;
        f.metadata = c.metadata;
        const auto image = ReadPvr(MakePVR(f));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->IsBottomUp(), c.bottomUp);
        // The value 1 at offset 1 shows that the pixels were taken from right behind the metadata,
        // whatever its length.
        EXPECT_EQ(testing::RawBytes(*image->GetFullPyramid(false)->GetSurface(0, 0)->GetData())[1], 1);
    }
    // A record whose data size passes the metadata block is not read, and the pixels still start after the block.
    PVRFields overlong;
    overlong.metadata = Record(0x03525650, 3, {0, 1, 0});
    // Offset 8 of a record is its data size.
    testing::PutU32(&overlong.metadata, 8, 0xFFFFFFF0);
    const auto image = ReadPvr(MakePVR(overlong));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsBottomUp());
    PVRFields missing;
    missing.metadata = std::vector<uint8_t>(20);
    std::vector<uint8_t> bytes = MakePVR(missing);
    // The header now claims 1000 bytes of metadata, far more than the 28 that follow it, so the
    // file is refused.
    testing::PutU32(&bytes, 48, 1000);
    EXPECT_EQ(ReadPvr(bytes), nullptr);
}

TEST(ImagePVRTest, LevelShapes) {
    testing::RecordingSink sink;
    PVRFields cube;
    cube.faces = 6;
    // The depth of 4 adds no data and does not turn the cube into a volume: 6 * 8 bytes are
    // enough.
    cube.depth = 4;
    cube.dataBytes = 6 * 8;
    const auto cubes = ReadPvr(MakePVR(cube));
    ASSERT_NE(cubes, nullptr);
    EXPECT_EQ(cubes->GetTextureType(), TEX_CUBE);
    EXPECT_EQ(cubes->GetFullPyramid(false)->GetLevel(0)->GetType(), kMipmapCube);
    EXPECT_EQ(cubes->GetFullPyramid(false)->GetSurface(0, 5)->GetData()->GetData()[0], 40);

    PVRFields array;
    array.surfaces = 3;
    array.dataBytes = 3 * 8;
    const auto arrays = ReadPvr(MakePVR(array));
    ASSERT_NE(arrays, nullptr);
    EXPECT_TRUE(arrays->IsArray());
    EXPECT_EQ(arrays->GetTextureType(), TEX_2D_ARRAY);
    EXPECT_EQ(arrays->GetFullPyramid(false)->GetLevel(0)->GetSurfaceCount(), 3u);

    PVRFields volume;
    volume.depth = 3;
    volume.dataBytes = 3 * 8;
    const auto volumes = ReadPvr(MakePVR(volume));
    ASSERT_NE(volumes, nullptr);
    EXPECT_EQ(volumes->GetTextureType(), TEX_VOLUME);
    EXPECT_EQ(volumes->GetFullPyramid(false)->GetLevel(0)->GetDepth(), 3u);

    PVRFields cubeArray = cube;
    cubeArray.surfaces = 2;
    // With two levels the cube array message is expected twice, followed by one message for the
    // volume array.
    cubeArray.mips = 2;
    EXPECT_EQ(ReadPvr(MakePVR(cubeArray)), nullptr);
    PVRFields volumeArray = volume;
    volumeArray.surfaces = 2;
    EXPECT_EQ(ReadPvr(MakePVR(volumeArray)), nullptr);
    EXPECT_EQ(sink.errors,
              (std::vector<std::string>{"PVR cube array not implemented!", "PVR cube array not implemented!",
                                        "Unknown texture array type 1"}));
}

TEST(ImagePVRTest, SmallPVRTCLevelsUseTheMinimumSize) {
    // Two levels of 8 x 8 PVRTC 4-bit: the 4 x 4 level is stored at the 8 x 8 minimum.
    PVRFields f;
    // An 8 x 8 level takes 32 bytes at 4 bits per pixel. The 4 x 4 level would need 8 but also
    // takes 32, so 64 bytes are just enough and 63 are not.
    f.formatLow = 2;
    f.width = f.height = 8;
    f.mips = 2;
    f.dataBytes = 64;
    const auto image = ReadPvr(MakePVR(f));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFullPyramid(false)->GetSurface(1, 0)->GetData()->GetSize(), 32u);
    f.dataBytes = 63;
    EXPECT_EQ(ReadPvr(MakePVR(f)), nullptr);
}

TEST(ImagePVRTest, CutShortByOneByte) {
    for (const char* fixture : {"dxt5.pvr", "rgba8888.pvr"}) {
        std::vector<uint8_t> bytes = testing::ReadFixture(fixture);
        ASSERT_NE(ReadPvr(bytes), nullptr);
        bytes.pop_back();
        EXPECT_EQ(ReadPvr(bytes), nullptr) << fixture;
    }
    // One byte less than the 52-byte header.
    EXPECT_EQ(ReadPvr(std::vector<uint8_t>(51)), nullptr);
}

}  // namespace
}  // namespace zubo::image
