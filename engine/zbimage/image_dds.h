#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/container_image.h"

namespace zubo::image {

// Layout of the DirectDraw Surface container, as far as it is read.
namespace dds {

inline constexpr uint32_t kHeaderSize = 128;
inline constexpr uint32_t kExtendedHeaderSize = 148;
inline constexpr uint32_t kHeaderFlagsOffset = 8;
inline constexpr uint32_t kHeightOffset = 12;
inline constexpr uint32_t kWidthOffset = 16;
inline constexpr uint32_t kDepthOffset = 24;
inline constexpr uint32_t kMipCountOffset = 28;
inline constexpr uint32_t kPixelFlagsOffset = 80;
inline constexpr uint32_t kFourCCOffset = 84;
inline constexpr uint32_t kBitCountOffset = 88;
inline constexpr uint32_t kRedMaskOffset = 92;
inline constexpr uint32_t kGreenMaskOffset = 96;
inline constexpr uint32_t kBlueMaskOffset = 100;
inline constexpr uint32_t kAlphaMaskOffset = 104;
inline constexpr uint32_t kCaps2Offset = 112;
inline constexpr uint32_t kDXGIFormatOffset = 128;
inline constexpr uint32_t kArraySizeOffset = 140;

inline constexpr uint32_t kFlagMipCount = 0x20000;
inline constexpr uint32_t kPixelAlphaPixels = 0x1;
inline constexpr uint32_t kPixelAlphaOnly = 0x2;
inline constexpr uint32_t kPixelFourCC = 0x4;
inline constexpr uint32_t kPixelRGB = 0x40;
inline constexpr uint32_t kPixelYUV = 0x200;
inline constexpr uint32_t kPixelLuminance = 0x20000;
inline constexpr uint32_t kCaps2CubeMap = 0x200;
// The six faces, +X first.
inline constexpr uint32_t kCaps2Faces[6] = {0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
inline constexpr uint32_t kCaps2Volume = 0x200000;
inline constexpr uint32_t kFourCCDX10 = 0x30315844;

}  // namespace dds

// A DDS file read whole from a shared buffer: two-dimensional textures with mip levels, volumes, cube maps and
// arrays, in every format the Direct3D 9 table, the DXGI table or the legacy channel masks express.
class ImageDDS : public ContainerImage {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    ImageFileType GetFileType() const override { return kImageFileDDS; }
};

}  // namespace zubo::image
