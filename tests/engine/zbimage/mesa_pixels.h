#pragma once

#include <cstdint>
#include <vector>

namespace zubo::image::testing {

// Mesa's decoding of one compressed image as red, green, blue, alpha bytes in the rows' stored order; empty (with a
// test failure) when Mesa cannot be reached.
std::vector<uint8_t> MesaRGBA(unsigned internalFormat, unsigned width, unsigned height,
                              const std::vector<uint8_t>& blocks);

}  // namespace zubo::image::testing
