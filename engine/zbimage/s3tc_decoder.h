#pragma once

#include <cstdint>

namespace zubo::image {

// Whole S3TC images: blocks row by row, ceil(width / 4) x ceil(height / 4) of them. Output pixels are four bytes,
// blue, green, red, alpha (red first when swapRB); only pixels inside width x height are written.
void DecodeDXT1Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB);
void DecodeDXT3Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB);
void DecodeDXT5Image(const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out, unsigned outPitch,
                     bool swapRB);

}  // namespace zubo::image
