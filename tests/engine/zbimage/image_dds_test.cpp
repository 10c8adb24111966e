/*
 * Builds DDS files in memory, or reads them from fixtures, and checks what the DDS reader accepts,
 * which format, levels and texture type it reports, and which message it records on some refusals.
 * A test fills a DDSFields, MakeDDS turns it into bytes, and ReadDds hands a shared copy to the
 * reader, where null means refused. The payload counts up from 0, so the first byte of a surface
 * tells where in the data it was taken from. Sizes are picked to fit exactly where a test then
 * takes one byte away.
 */
#include "engine/zbimage/image_dds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/volume.h"
#include "container_bytes.h"
#include "test_images.h"

namespace zubo::image {
namespace {

using P = PixelFormat;

// The defaults describe the smallest useful file: a 4x4 DXT1 picture with one level, whose single
// block takes the 8 bytes of dataBytes. Tests change just the fields they are about. Nothing here
// is derived, so a test that changes the format, size, level count or array size must also set
// dataBytes to match.
struct DDSFields {
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t depth = 0;
    uint32_t mipCount = 1;
    bool mipFlag = false;
    uint32_t pixelFlags = dds::kPixelFourCC;
    uint32_t fourCC = MakeFourCC('D', 'X', 'T', '1');
    uint32_t bitCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    uint32_t caps2 = 0;
    uint32_t dxgiFormat = 0;
    uint32_t arraySize = 1;
    size_t dataBytes = 8;
};

// Lays the header words at their byte offsets, then appends the payload. Inconsistent fields are
// written as given, which is how the refusal tests get their broken files.
std::vector<uint8_t> MakeDDS(const DDSFields& f) {
    std::vector<uint8_t> bytes;
    testing::PutText(&bytes, 0, "DDS ");
    testing::PutU32(&bytes, 4, 124);
    // The mip count below is written whether or not this flag is set, so a test can give a count
    // that the flags do not announce.
    testing::PutU32(&bytes, 8, 0x1007 | (f.mipFlag ? dds::kFlagMipCount : 0));
    testing::PutU32(&bytes, dds::kHeightOffset, f.height);
    testing::PutU32(&bytes, dds::kWidthOffset, f.width);
    testing::PutU32(&bytes, dds::kDepthOffset, f.depth);
    testing::PutU32(&bytes, dds::kMipCountOffset, f.mipCount);
    testing::PutU32(&bytes, 76, 32);
    testing::PutU32(&bytes, dds::kPixelFlagsOffset, f.pixelFlags);
    testing::PutU32(&bytes, dds::kFourCCOffset, f.fourCC);
    testing::PutU32(&bytes, dds::kBitCountOffset, f.bitCount);
    for (unsigned i = 0; i < 4; ++i) {
        testing::PutU32(&bytes, dds::kRedMaskOffset + 4 * i, f.masks[i]);
    }
    testing::PutU32(&bytes, dds::kCaps2Offset, f.caps2);
    // Fills the unwritten rest of the header with zeros, so that what follows starts at the fixed
    // header size.
    bytes.resize(dds::kHeaderSize);
    // The extended header exists only behind the DX10 code. For other codes dxgiFormat and
    // arraySize are ignored and the payload follows the basic header directly.
    if (f.fourCC == dds::kFourCCDX10) {
        testing::PutU32(&bytes, dds::kDXGIFormatOffset, f.dxgiFormat);
        testing::PutU32(&bytes, 132, 3);
        testing::PutU32(&bytes, dds::kArraySizeOffset, f.arraySize);
        bytes.resize(dds::kExtendedHeaderSize);
    }
    for (size_t i = 0; i < f.dataBytes; ++i) {
        // The cast wraps after 255, so byte 256 of the payload is 0 again.
        bytes.push_back(static_cast<uint8_t>(i));
    }
    return bytes;
}

// The length passed is the real size of the bytes, so a shortened vector looks like a truncated
// file. The cast is unchecked but keeps null as null, which lets callers compare the result with
// nullptr.
std::shared_ptr<ImageDDS> ReadDds(const std::vector<uint8_t>& bytes) {
    return std::static_pointer_cast<ImageDDS>(
        ImageDDS::Create(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size())));
}

// Describes an uncompressed 4x4 picture by its channel masks. Clearing fourCC drops the DXT1
// default and also keeps MakeDDS from adding the extended header.
DDSFields Masked(uint32_t flags, uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    DDSFields f;
    f.pixelFlags = flags;
    f.fourCC = 0;
    f.bitCount = bits;
    f.masks[0] = r;
    f.masks[1] = g;
    f.masks[2] = b;
    f.masks[3] = a;
    // Enough for 32 bits a pixel. Narrower formats need less, for example 32 of these 64 bytes at
    // 16 bits, and the surplus does not make the reader refuse the file.
    f.dataBytes = 4 * 4 * 4;
    return f;
}

// Goes through the library's general loader rather than ReadDds, so recognising the file as DDS is
// tested too. The 16x8 picture halves to 8x4, 4x2, 2x1 and 1x1, which makes five levels.
TEST(ImageDDSTest, DXT5FileFromImageMagickDecodesEveryLevel) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("dxt5.dds");
    const auto image = FreeImageLibrary::Load(testing::SharedCopy(bytes), static_cast<uint32_t>(bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFileType(), kImageFileDDS);
    EXPECT_EQ(image->GetTextureType(), TEX_2D);
    EXPECT_EQ(image->GetWidth(), 16u);
    EXPECT_EQ(image->GetHeight(), 8u);
    EXPECT_FALSE(image->IsBottomUp());
    EXPECT_FALSE(image->IsArray());
    EXPECT_EQ(image->GetFullPyramid(true), nullptr);
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 5u);
    EXPECT_TRUE(pyramid->IsComplete());
    EXPECT_EQ(pyramid->GetPixelFormat(), P::DXT5);
    // ImageMagick's decoding of each level, cut out of the file on its own.
    const std::vector<uint8_t> reference = testing::ReadFixture("dxt5_levels.rgba");
    // Position in the reference, which holds the levels one after another as four bytes a pixel:
    // 512, 128, 32, 8 and 4 bytes, 684 in all.
    size_t offset = 0;
    for (unsigned level = 0; level < 5; ++level) {
        const SurfaceData& data = *pyramid->GetSurface(level, 0)->GetData();
        EXPECT_EQ(data.GetWidth(), std::max(1u, 16u >> level));
        // The false matches IsBottomUp above: DDS rows are already stored top row first.
        const std::vector<uint8_t> pixels = testing::TopDownRGBA(data, false);
        // Must stop the test before the next line, which would otherwise build a range running
        // past the end of the reference.
        ASSERT_LE(offset + pixels.size(), reference.size());
        const std::vector<uint8_t> expected(reference.begin() + offset, reference.begin() + offset + pixels.size());
        // One step of difference per channel is allowed, since two DXT5 decoders may round the
        // interpolated colours differently.
        EXPECT_LE(testing::LargestDifference(pixels, expected), 1) << "level " << level;
        offset += pixels.size();
    }
    // Fails if the reference holds more pixels than the five levels used up.
    EXPECT_EQ(offset, reference.size());
}

// Level 0 is eight DXT1 blocks of 8 bytes, hence the 64 bytes compared, starting right after the
// 128-byte header.
TEST(ImageDDSTest, DXT1FileFromImageMagick) {
    const std::vector<uint8_t> bytes = testing::ReadFixture("dxt1.dds");
    const auto image = ReadDds(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), P::DXT1);
    EXPECT_EQ(image->GetFullPyramid(false)->GetLevelCount(), 5u);
    // The levels are windows onto the file's bytes.
    EXPECT_EQ(testing::RawBytes(*image->GetFullPyramid(false)->GetSurface(0, 0)->GetData()),
              std::vector<uint8_t>(bytes.begin() + 128, bytes.begin() + 128 + 64));
}

// Removes the last byte of files that fit exactly. The number the message calls start is the
// offset just past the level: the DXT5 levels take 128 + 32 + 16 + 16 + 16 = 208 bytes, and with
// the 128-byte header the last one ends at 336.
TEST(ImageDDSTest, CutShortByOneByte) {
    testing::RecordingSink sink;
    std::vector<uint8_t> bytes = testing::ReadFixture("dxt5.dds");
    bytes.pop_back();
    EXPECT_EQ(ReadDds(bytes), nullptr);
    EXPECT_EQ(sink.errors, std::vector<std::string>{"DDS mipmap 4 memory error: start 336, length 335!"});

    DDSFields f;
    f.mipFlag = true;
    f.mipCount = 3;
    // The levels are 4x4, 2x2 and 1x1, but each still fills a whole 8-byte block, so three need 24
    // bytes and the last ends at 128 + 24 = 152.
    f.dataBytes = 24;
    EXPECT_NE(ReadDds(MakeDDS(f)), nullptr);
    f.dataBytes = 23;
    // The sink keeps earlier messages, and the comparison below is against the whole list.
    sink.errors.clear();
    EXPECT_EQ(ReadDds(MakeDDS(f)), nullptr);
    EXPECT_EQ(sink.errors, std::vector<std::string>{"DDS mipmap 2 memory error: start 152, length 151!"});
}

TEST(ImageDDSTest, CubeMapOfSixFaces) {
    const auto image = ReadDds(testing::ReadFixture("cube.dds"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureType(), TEX_CUBE);
    EXPECT_EQ(image->GetPixelFormat(), P::A8R8G8B8);
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 3u);
    for (unsigned level = 0; level < 3; ++level) {
        const auto cube = pyramid->GetLevel(level);
        ASSERT_EQ(cube->GetType(), kMipmapCube);
        for (unsigned face = 0; face < 6; ++face) {
            const SurfaceData& data = *cube->GetSurface(face)->GetData();
            EXPECT_EQ(data.GetWidth(), 4u >> level);
            // Each face's bytes count up from face x 64.
            const std::vector<uint8_t> bytes = testing::RawBytes(data);
            for (size_t i = 0; i < bytes.size(); ++i) {
                // The modulo follows the byte range: face 5 starts at 320, stored as 64, so its
                // byte 3 is 67. The same start holds at each level, so a level read from the wrong
                // face or offset shows up here.
                ASSERT_EQ(bytes[i], (face * 64 + i) % 256) << face << " " << level;
            }
        }
    }
}

// Runs one small file per way of naming a format: channel masks, a four-character code, a number
// in the code field, and a DXGI number in the extended header. An empty PixelFormat in the table
// means the reader must refuse the file.
TEST(ImageDDSTest, FormatsFromMasksAndCodes) {
    const uint32_t rgb = dds::kPixelRGB;
    const uint32_t alpha = dds::kPixelAlphaPixels;
    const uint32_t luminance = dds::kPixelLuminance;
    struct Case {
        DDSFields fields;
        PixelFormat format;
    };
    DDSFields dxt1;
    DDSFields d3d9 = dxt1;
    // A plain number in place of four characters. It selects a format of 8 bytes a pixel, so the
    // 4x4 payload grows to 128 bytes.
    d3d9.fourCC = 113;
    d3d9.dataBytes = 4 * 4 * 8;
    DDSFields dx10 = dxt1;
    dx10.fourCC = dds::kFourCCDX10;
    dx10.dxgiFormat = 71;
    DDSFields bc7 = dx10;
    bc7.dxgiFormat = 98;
    DDSFields alphaOnly = Masked(dds::kPixelAlphaOnly, 8, 0, 0, 0, 0xFF);
    // Same mask and bit count as the entry above. Only the added RGB flag makes it readable as A8;
    // with the alpha-only flag alone the file is refused.
    DDSFields alphaOnlyWithRGB = Masked(dds::kPixelAlphaOnly | rgb, 8, 0, 0, 0, 0xFF);
    // The DXT1 code stays in the header, but without the flag that announces a code it must not be
    // used.
    DDSFields noFlags = dxt1;
    noFlags.pixelFlags = 0;
    // Masks, flags and bit count have to agree. The 8-8-8 masks work at 24 and 32 bits and are
    // refused at 16, and the R4G4B4A4 masks are refused at 24. A missing alpha mask is tolerated
    // at 32 bits and for 5-5-5, which still report the formats that have alpha.
    const std::vector<Case> cases = {
        {Masked(rgb, 24, 0xFF0000, 0xFF00, 0xFF, 0), P::R8G8B8},
        {Masked(rgb, 32, 0xFF0000, 0xFF00, 0xFF, 0), P::A8R8G8B8},
        {Masked(rgb | alpha, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), P::A8R8G8B8},
        {Masked(rgb | alpha, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), P::A8B8G8R8},
        {Masked(rgb, 16, 0x7C00, 0x3E0, 0x1F, 0), P::A1R5G5B5},
        {Masked(rgb, 16, 0xF800, 0x7E0, 0x1F, 0), P::R5G6B5},
        {Masked(luminance, 8, 0xFF, 0, 0, 0), P::L8},
        {Masked(luminance | alpha, 16, 0xFF, 0, 0, 0xFF00), P::A8L8},
        {Masked(rgb, 16, 0xFF0000, 0xFF00, 0xFF, 0), PixelFormat()},
        {Masked(rgb | alpha, 16, 0xF00, 0xF0, 0xF, 0xF000), P::A4R4G4B4},
        {Masked(rgb | alpha, 16, 0xF000, 0xF00, 0xF0, 0xF), P::R4G4B4A4},
        {Masked(rgb | alpha, 24, 0xF000, 0xF00, 0xF0, 0xF), PixelFormat()},
        {alphaOnlyWithRGB, P::A8},
        {alphaOnly, PixelFormat()},
        {noFlags, PixelFormat()},
        {dxt1, P::DXT1},
        {d3d9, P::A16fB16fG16fR16f},
        {dx10, P::DXT1},
        {bc7, PixelFormat()},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto image = ReadDds(MakeDDS(cases[i].fields));
        if (cases[i].format == PixelFormat()) {
            EXPECT_EQ(image, nullptr) << i;
            // A refused file leaves no image to ask for its format.
            continue;
        }
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->GetPixelFormat(), cases[i].format) << i << " " << GetPixelFormatName(image->GetPixelFormat());
    }
}

// Without the flag a count of 3 is ignored and one level is read, although the data holds three.
// With the flag the count is taken at its word, so 0 is an error and not a synonym for 1.
TEST(ImageDDSTest, MipCountNeedsItsFlag) {
    DDSFields f;
    f.mipCount = 3;
    f.dataBytes = 24;
    EXPECT_EQ(ReadDds(MakeDDS(f))->GetFullPyramid(false)->GetLevelCount(), 1u);
    f.mipFlag = true;
    EXPECT_EQ(ReadDds(MakeDDS(f))->GetFullPyramid(false)->GetLevelCount(), 3u);
    f.mipCount = 0;
    EXPECT_EQ(ReadDds(MakeDDS(f)), nullptr);
    // More levels than halving gives are refused rather than read as one-pixel levels.
    f.mipCount = 4;
    // Enough for four 8-byte blocks, so the refusal comes from the count and not from missing
    // data: 4x4 halves to three levels at most.
    f.dataBytes = 32;
    EXPECT_EQ(ReadDds(MakeDDS(f)), nullptr);
}

// The extension ends at byte 148, so the pixels start 20 bytes later than in a plain file. Reading
// them from 128 would return header words in place of 0 to 7.
TEST(ImageDDSTest, ExtendedHeaderMovesTheData) {
    DDSFields f;
    f.fourCC = dds::kFourCCDX10;
    f.dxgiFormat = 71;
    // The dimension field says cube, but only the cube flag makes a cube.
    const auto image = ReadDds(MakeDDS(f));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureType(), TEX_2D);
    EXPECT_EQ(testing::RawBytes(*image->GetFullPyramid(false)->GetSurface(0, 0)->GetData()),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    std::vector<uint8_t> shortHeader = MakeDDS(f);
    // Lies between the two header sizes: the basic header is complete and the extension is cut
    // off.
    shortHeader.resize(140);
    EXPECT_EQ(ReadDds(shortHeader), nullptr);
}

// The first two files are refused for different reasons, and the sink must hold exactly their two
// messages in this order.
TEST(ImageDDSTest, CubeRefusals) {
    testing::RecordingSink sink;
    DDSFields volume;
    volume.caps2 = dds::kCaps2CubeMap | 0xFC00;
    volume.depth = 2;
    volume.dataBytes = 48;
    EXPECT_EQ(ReadDds(MakeDDS(volume)), nullptr);
    DDSFields fiveFaces;
    // 0xFC00 sets six face bits and 0x7C00 only five. The payload still has 48 bytes, enough for
    // six 8-byte faces, so the missing bit alone causes the refusal.
    fiveFaces.caps2 = dds::kCaps2CubeMap | 0x7C00;
    fiveFaces.dataBytes = 48;
    EXPECT_EQ(ReadDds(MakeDDS(fiveFaces)), nullptr);
    EXPECT_EQ(sink.errors, (std::vector<std::string>{"DDS not support cube volume!",
                                                     "Cube must be created with six non-null surface"}));
    DDSFields allFaces = fiveFaces;
    allFaces.caps2 = dds::kCaps2CubeMap | 0xFC00;
    EXPECT_NE(ReadDds(MakeDDS(allFaces)), nullptr);
    allFaces.dataBytes = 47;
    EXPECT_EQ(ReadDds(MakeDDS(allFaces)), nullptr);
}

TEST(ImageDDSTest, ArraysAndVolumes) {
    testing::RecordingSink sink;
    DDSFields array;
    array.fourCC = dds::kFourCCDX10;
    array.dxgiFormat = 71;
    array.arraySize = 3;
    array.mipFlag = true;
    array.mipCount = 2;
    // Each element stores its two levels of 8 bytes together, so elements are 16 bytes apart and
    // element 1 begins with the payload byte 16.
    array.dataBytes = 3 * 16;
    const auto image = ReadDds(MakeDDS(array));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetTextureType(), TEX_2D_ARRAY);
    EXPECT_TRUE(image->IsArray());
    const auto pyramid = image->GetFullPyramid(false);
    ASSERT_EQ(pyramid->GetLevelCount(), 2u);
    EXPECT_EQ(pyramid->GetLevel(0)->GetType(), kMipmapSurfaceArray);
    EXPECT_EQ(pyramid->GetLevel(0)->GetSurfaceCount(), 3u);
    // Element 1's level 0 follows element 0's two levels.
    EXPECT_EQ(testing::RawBytes(*pyramid->GetSurface(0, 1)->GetData())[0], 16);
    array.dataBytes -= 1;
    EXPECT_EQ(ReadDds(MakeDDS(array)), nullptr);
    // The last level ends at 148 + 48 = 196, one byte past this file.
    EXPECT_EQ(sink.errors, std::vector<std::string>{"DDS Array 2, mipmap 1 memory error: start 196, length 195!"});

    DDSFields volume = Masked(dds::kPixelRGB, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    volume.width = 2;
    volume.height = 2;
    volume.depth = 4;
    volume.caps2 = dds::kCaps2Volume;
    volume.mipFlag = true;
    volume.mipCount = 3;
    // Level 0 has four slices of 2x2 pixels at 4 bytes, 64 bytes; level 1 is 1x1 with two slices,
    // 8 bytes; level 2 is a single pixel, 4 bytes. Depth counts towards the chain length: 2x2
    // alone would end after two levels.
    volume.dataBytes = (16 * 4) + (4 * 2) + 4;
    const auto volumes = ReadDds(MakeDDS(volume));
    ASSERT_NE(volumes, nullptr);
    EXPECT_EQ(volumes->GetTextureType(), TEX_VOLUME);
    EXPECT_EQ(volumes->GetDepth(), 4u);
    const auto levels = volumes->GetFullPyramid(false);
    ASSERT_EQ(levels->GetLevelCount(), 3u);
    EXPECT_EQ(levels->GetLevel(1)->GetDepth(), 2u);
    EXPECT_EQ(levels->GetLevel(2)->GetDepth(), 1u);
    volume.dataBytes -= 1;
    EXPECT_EQ(ReadDds(MakeDDS(volume)), nullptr);

    sink.errors.clear();
    DDSFields volumeArray;
    volumeArray.fourCC = dds::kFourCCDX10;
    volumeArray.dxgiFormat = 71;
    volumeArray.arraySize = 2;
    volumeArray.caps2 = dds::kCaps2Volume;
    volumeArray.depth = 2;
    EXPECT_EQ(ReadDds(MakeDDS(volumeArray)), nullptr);
    DDSFields cubeArray = volumeArray;
    cubeArray.caps2 = dds::kCaps2CubeMap | 0xFC00;
    // Back to 0 so that the cube is not refused as a cube volume; the array size of 2 stays from
    // the copy. The 96 bytes cover two elements of six 8-byte faces.
    cubeArray.depth = 0;
    cubeArray.dataBytes = 96;
    EXPECT_EQ(ReadDds(MakeDDS(cubeArray)), nullptr);
    // Both files are refused, but only one message is recorded between them.
    EXPECT_EQ(sink.errors, std::vector<std::string>{"Unknown texture array type 1"});
}

// Tries a header one byte short, then a full-length file whose magic ends in X instead of a space,
// then no buffer at all.
TEST(ImageDDSTest, ShortOrForeignHeaders) {
    std::vector<uint8_t> bytes = MakeDDS(DDSFields{});
    EXPECT_EQ(ReadDds(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 127)), nullptr);
    bytes[3] = 'X';
    EXPECT_EQ(ReadDds(bytes), nullptr);
    EXPECT_EQ(ImageDDS::Create(nullptr, 0), nullptr);
    // A level size that does not fit in 32 bits is refused, not wrapped.
    DDSFields huge = Masked(dds::kPixelRGB, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    // 65536 x 65536 pixels at 4 bytes is 2 to the power 34, whose low 32 bits are 0. A wrapped
    // size would therefore seem to fit in the 64 bytes given.
    huge.width = 0x10000;
    huge.height = 0x10000;
    EXPECT_EQ(ReadDds(MakeDDS(huge)), nullptr);
}

}  // namespace
}  // namespace zubo::image
