#pragma once

#include <cstdint>

namespace zubo::render {

// 8-bit hash of a 32-bit value (an integer hash folded to a byte), shared by the sort keys of
// materials and techniques.
uint8_t HashToByte(uint32_t value);

}  // namespace zubo::render
