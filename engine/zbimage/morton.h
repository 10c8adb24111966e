#pragma once

#include <cstdint>

namespace zubo::image {

// The Morton (Z-order) index of a block of a PVRTC image: the bits of x and y interleaved with y in the lowest
// bit, for coordinates below 2^16.
constexpr uint32_t MortonIndex(uint32_t x, uint32_t y) {
    uint32_t index = 0;
    for (unsigned bit = 0; bit < 16; ++bit) {
        index |= ((y >> bit) & 1u) << (2 * bit);
        index |= ((x >> bit) & 1u) << (2 * bit + 1);
    }
    return index;
}

}  // namespace zubo::image
