#pragma once

#include <cstdint>

namespace zubo::render {

// Robert Jenkins' seven-shift 32-bit integer hash.
uint32_t IntegerHash32(uint32_t value);

// 8-bit hash of a 32-bit value (the integer hash folded to a byte), shared by the sort keys of
// materials and techniques.
uint8_t HashToByte(uint32_t value);

}  // namespace zubo::render
