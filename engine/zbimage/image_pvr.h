#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/container_image.h"

namespace zubo::image {

// Layout of the PowerVR container of format version 3.
namespace pvr {

inline constexpr uint32_t kHeaderSize = 52;
inline constexpr uint32_t kVersion = 0x03525650;
inline constexpr uint32_t kPixelFormatLowOffset = 8;
inline constexpr uint32_t kPixelFormatHighOffset = 12;
inline constexpr uint32_t kColourSpaceOffset = 16;
inline constexpr uint32_t kHeightOffset = 24;
inline constexpr uint32_t kWidthOffset = 28;
inline constexpr uint32_t kDepthOffset = 32;
inline constexpr uint32_t kSurfaceCountOffset = 36;
inline constexpr uint32_t kFaceCountOffset = 40;
inline constexpr uint32_t kMipCountOffset = 44;
inline constexpr uint32_t kMetadataSizeOffset = 48;
inline constexpr uint32_t kMetadataRecordHeaderSize = 12;
inline constexpr uint32_t kColourSpaceSRGB = 1;
// The orientation record: the engine's own four-character code and key 3; data X, Y, Z.
inline constexpr uint32_t kOrientationFourCC = 0x03525650;
inline constexpr uint32_t kOrientationKey = 3;
// The one-bit black-and-white format among the standard numbers.
inline constexpr uint32_t kStandardBitmap = 18;

}  // namespace pvr

// A PVR v3 texture read whole from a shared buffer: compressed and channel-by-channel formats, cube maps, volumes
// and arrays, with the orientation record telling whether rows are stored bottom-up.
class ImagePVR : public ContainerImage {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    ImageFileType GetFileType() const override { return kImageFilePVR; }
};

}  // namespace zubo::image
