#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {
class VolumeData;
}

namespace zubo::render {

// Where the n slices of a lookup table lie in its 2D source: stacked from the top (n x n*n), or as square tiles in
// row order across a square source.
struct LutLayout {
    // n; 0 when the source has no usable layout.
    uint32_t side = 0;
    bool stacked = false;
    uint32_t tilesPerRow = 0;
};

// A square source of side w has slices of side 2^floor(2 log2(w) / 3) and must hold exactly that many tiles.
LutLayout ChooseLutLayout(uint32_t width, uint32_t height);

// The volume of the source's texels (rows pitch bytes apart, in sourceFormat) in the target format; empty when
// they cannot be converted.
std::shared_ptr<image::VolumeData> BuildLutVolume(const LutLayout& layout, const uint8_t* texels, uint32_t pitch,
                                                  image::PixelFormat sourceFormat, image::PixelFormat targetFormat);

}  // namespace zubo::render
