#pragma once

#include <cstdint>

namespace mirel2d {

// A real cut toward zero to 32 bits as the processor's conversion does it: NaN and values past the
// 32-bit range give 0x80000000 (in C++ such a conversion is undefined, and these come from files
// and scripts). Values in range are cut as usual.
int32_t truncateToInt32(double value);
// The low byte of that.
uint8_t truncateToByte(double value);

}  // namespace mirel2d
