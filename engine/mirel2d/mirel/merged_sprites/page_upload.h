#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/binpack/bin_pack_algorithm.h"

namespace zubo::image {
struct PixelFormat;
}  // namespace zubo::image

namespace mirel2d {

class Texture2D;

// Rows of pixels in a page's format.
struct PagePixels {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The pixels with their edge texels repeated offsetX times left and right and offsetY times above
// and below, rows packed without padding.
std::vector<uint8_t> borderedPixels(const uint8_t* pixels, uint32_t pitch, uint32_t bytesPerPixel, int32_t width,
                                    int32_t height, int32_t offsetX, int32_t offsetY);

// Uploads the pixels, bordered, at (rect.x - offsetX, rect.y - offsetY) of the texture's level 0,
// premultiplied first when a premultiplied 32-bit texture gets straight pixels. False, with a
// line, when the pixels are not of rect's size or do not hold their rows.
bool uploadWithBorder(Texture2D* texture, const zubo::image::PixelFormat& format, const PagePixels& pixels,
                      bool alreadyPremultiplied, const BinPackRect& rect, int32_t offsetX, int32_t offsetY);

// Each 4-byte pixel's first three bytes scaled by (a + 1) / 256 and its fourth byte set to a.
void combineWithAlpha(uint8_t* pixels, uint32_t pitch, int32_t width, int32_t height, const uint8_t* alpha,
                      uint32_t alphaPitch);

}  // namespace mirel2d
