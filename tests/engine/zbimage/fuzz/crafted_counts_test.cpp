#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/gl_codes.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/image_dds.h"
#include "engine/zbimage/image_ktx.h"
#include "engine/zbimage/image_pvr.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "container_bytes.h"

namespace zubo::image {
namespace {

// Every file below carries 4 MiB of pixels: one-pixel layers or slices, as many as the bytes allow or far more.
constexpr uint32_t kPayload = 4u << 20;
constexpr uint32_t kAll = 0xFFFFFFFF;

uint8_t PayloadByte(size_t i) { return static_cast<uint8_t>(i % 251); }

void AppendPayload(std::vector<uint8_t>* bytes) {
    const size_t start = bytes->size();
    bytes->resize(start + kPayload);
    for (size_t i = 0; i < kPayload; ++i) {
        (*bytes)[start + i] = PayloadByte(i);
    }
}

// 1 x 1 pixels: R8 through the extension header for arrays, else L8 or, with 32 bits, A8R8G8B8 through the masks.
std::vector<uint8_t> PixelDDS(uint32_t depth, uint32_t arraySize, uint32_t mipCount, uint32_t bitCount = 8) {
    std::vector<uint8_t> bytes;
    testing::PutText(&bytes, 0, "DDS ");
    testing::PutU32(&bytes, 4, 124);
    testing::PutU32(&bytes, dds::kHeaderFlagsOffset, 0x1007 | dds::kFlagMipCount);
    testing::PutU32(&bytes, dds::kHeightOffset, 1);
    testing::PutU32(&bytes, dds::kWidthOffset, 1);
    testing::PutU32(&bytes, dds::kDepthOffset, depth);
    testing::PutU32(&bytes, dds::kMipCountOffset, mipCount);
    testing::PutU32(&bytes, dds::kCaps2Offset, depth > 1 ? dds::kCaps2Volume : 0);
    if (arraySize > 1) {
        testing::PutU32(&bytes, dds::kPixelFlagsOffset, dds::kPixelFourCC);
        testing::PutU32(&bytes, dds::kFourCCOffset, dds::kFourCCDX10);
        testing::PutU32(&bytes, dds::kDXGIFormatOffset, 61);  // R8 unorm
        testing::PutU32(&bytes, 132, 3);
        testing::PutU32(&bytes, dds::kArraySizeOffset, arraySize);
        bytes.resize(dds::kExtendedHeaderSize);
    } else {
        testing::PutU32(&bytes, dds::kPixelFlagsOffset, bitCount == 8 ? dds::kPixelLuminance : dds::kPixelRGB);
        testing::PutU32(&bytes, dds::kBitCountOffset, bitCount);
        testing::PutU32(&bytes, dds::kRedMaskOffset, bitCount == 8 ? 0xFF : 0xFF0000);
        testing::PutU32(&bytes, dds::kGreenMaskOffset, bitCount == 8 ? 0 : 0xFF00);
        testing::PutU32(&bytes, dds::kBlueMaskOffset, bitCount == 8 ? 0 : 0xFF);
        bytes.resize(dds::kHeaderSize);
    }
    AppendPayload(&bytes);
    return bytes;
}

// 1 x 1 pixels of four bytes: KTX pads rows to 4 bytes, so every layer or slice is one pixel.
std::vector<uint8_t> RGBA8KTX(uint32_t depth, uint32_t arrayCount) {
    std::vector<uint8_t> bytes = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    testing::PutU32(&bytes, ktx::kEndiannessOffset, ktx::kEndianness);
    testing::PutU32(&bytes, ktx::kGLTypeOffset, glc::UNSIGNED_BYTE);
    testing::PutU32(&bytes, ktx::kGLFormatOffset, glc::RGBA);
    testing::PutU32(&bytes, ktx::kWidthOffset, 1);
    testing::PutU32(&bytes, ktx::kHeightOffset, 1);
    testing::PutU32(&bytes, ktx::kDepthOffset, depth);
    testing::PutU32(&bytes, ktx::kArrayCountOffset, arrayCount);
    testing::PutU32(&bytes, ktx::kFaceCountOffset, 1);
    testing::PutU32(&bytes, ktx::kMipCountOffset, 1);
    testing::PutU32(&bytes, ktx::kKeyValueBytesOffset, 0);
    testing::PutU32(&bytes, ktx::kHeaderSize, kPayload);  // the level's image size
    AppendPayload(&bytes);
    return bytes;
}

std::vector<uint8_t> RGBA8PVR(uint32_t depth, uint32_t surfaceCount) {
    std::vector<uint8_t> bytes;
    testing::PutU32(&bytes, 0, pvr::kVersion);
    testing::PutText(&bytes, pvr::kPixelFormatLowOffset, "rgba");
    testing::PutU32(&bytes, pvr::kPixelFormatHighOffset, 0x08080808);
    testing::PutU32(&bytes, pvr::kHeightOffset, 1);
    testing::PutU32(&bytes, pvr::kWidthOffset, 1);
    testing::PutU32(&bytes, pvr::kDepthOffset, depth);
    testing::PutU32(&bytes, pvr::kSurfaceCountOffset, surfaceCount);
    testing::PutU32(&bytes, pvr::kFaceCountOffset, 1);
    testing::PutU32(&bytes, pvr::kMipCountOffset, 1);
    testing::PutU32(&bytes, pvr::kMetadataSizeOffset, 0);
    AppendPayload(&bytes);
    return bytes;
}

struct CraftedCase {
    const char* label;
    std::vector<uint8_t> bytes;
    // 0 when the file must be refused; else the layers or slices of level 0, one pixel each
    uint32_t surfaces;
    uint32_t bytesPerSurface;
};

// Counts from a header cost no more than the bytes the file holds: counts that cannot fit are refused before
// anything is built, and counts that fit make no object per layer or slice. The program's memory ceiling turns
// anything else into a failure.
TEST(CraftedCountsTest, CostNoMoreThanTheFile) {
    const std::vector<CraftedCase> cases = {
        {"dds array of every layer", PixelDDS(0, kAll, 1), 0, 0},
        {"dds array as long as its payload", PixelDDS(0, kPayload, 1), kPayload, 1},
        {"dds volume as deep as its payload", PixelDDS(kPayload, 1, 1), kPayload, 1},
        {"dds volume of four-byte slices as deep as its payload", PixelDDS(kPayload, 1, 1, 32), 0, 0},
        {"dds levels past the chain", PixelDDS(0, 1, 40), 0, 0},
        {"ktx array of every layer", RGBA8KTX(0, kAll), 0, 0},
        {"ktx array as long as its payload", RGBA8KTX(0, kPayload / 4), kPayload / 4, 4},
        {"ktx volume as deep as its payload", RGBA8KTX(kPayload / 4, 0), kPayload / 4, 4},
        {"ktx volume of every slice", RGBA8KTX(kAll, 0), 0, 0},
        {"pvr array of every layer", RGBA8PVR(1, kAll), 0, 0},
        {"pvr array as long as its payload", RGBA8PVR(1, kPayload / 4), kPayload / 4, 4},
        {"pvr volume as deep as its payload", RGBA8PVR(kPayload / 4, 1), kPayload / 4, 4},
    };
    for (const CraftedCase& c : cases) {
        const std::shared_ptr<Image> image =
            FreeImageLibrary::Load(testing::SharedCopy(c.bytes), static_cast<uint32_t>(c.bytes.size()));
        if (c.surfaces == 0) {
            EXPECT_EQ(image, nullptr) << c.label;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.label;
        const std::shared_ptr<Mipmap> level = image->GetFullPyramid(false)->GetLevel(0);
        ASSERT_EQ(level->GetSurfaceCount(), c.surfaces) << c.label;
        // the last layer or slice is the last pixel of the payload
        for (uint32_t index : {0u, c.surfaces - 1}) {
            const std::shared_ptr<Surface> surface = level->GetSurface(index);
            ASSERT_NE(surface, nullptr) << c.label;
            EXPECT_EQ(surface->GetData()->GetData()[0], PayloadByte(size_t{index} * c.bytesPerSurface)) << c.label;
        }
        EXPECT_EQ(level->GetSurface(c.surfaces), nullptr) << c.label;
    }
}

}  // namespace
}  // namespace zubo::image
