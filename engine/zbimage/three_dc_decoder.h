#pragma once

#include <cstdint>

namespace zubo::image {

// One 3Dc (BC4) channel block of 8 bytes into 16 values, row-major.
void Decode3DCBlock(uint8_t out[16], const uint8_t block[8]);

}  // namespace zubo::image
