#pragma once

#include <cstdint>

namespace zubo::image {

// A whole ATC image of compressed index 21 (RGB), 22 (explicit alpha) or 23 (interpolated alpha), blocks row by
// row, into four-byte pixels blue, green, red, alpha; any other index decodes nothing. Only pixels inside
// width x height are written.
void DecodeATCImage(const uint8_t* blocks, uint8_t* out, unsigned width, unsigned height, unsigned outPitch,
                    unsigned compressedIndex);

}  // namespace zubo::image
