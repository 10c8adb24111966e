#pragma once

#include <cstdint>

namespace zubo::image {

// Copies the covered part of one decoded block of four-byte pixels (row-major, blockWidth per row) to the image
// at (x, y); with swapRB the first and third byte of each pixel trade places.
void WriteBlockPixels(const uint8_t* pixels, unsigned blockWidth, unsigned blockHeight, unsigned x, unsigned y,
                      unsigned width, unsigned height, uint8_t* out, unsigned outPitch, bool swapRB);

}  // namespace zubo::image
