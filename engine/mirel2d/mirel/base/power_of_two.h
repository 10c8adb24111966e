#pragma once

#include <cstdint>

namespace mirel2d {

// The smallest power of two not below x; 0 for 0 and for x above 2^31, where none fits.
constexpr uint32_t nextPowerOfTwo(uint32_t x) {
    x -= 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

}  // namespace mirel2d
