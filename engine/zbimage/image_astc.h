#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/container_image.h"

namespace zubo::image {

// Layout of the file container of the ASTC compression tools.
namespace astc {

inline constexpr uint32_t kHeaderSize = 16;
inline constexpr uint8_t kMagic[4] = {0x13, 0xAB, 0xA1, 0x5C};

}  // namespace astc

// One ASTC image, two- or three-dimensional, without mip levels, cut out of a shared buffer; the blocks are not
// decoded here.
class ImageASTC : public ContainerImage {
public:
    // Empty on any failure.
    static std::shared_ptr<Image> Create(std::shared_ptr<uint8_t> buffer, uint32_t size);

    ImageFileType GetFileType() const override { return kImageFileASTC; }
};

// The format of an ASTC block footprint; 0 for a footprint the engine has none for.
PixelFormat PixelFormatFromASTCFootprint(unsigned blockWidth, unsigned blockHeight, unsigned blockDepth);

}  // namespace zubo::image
