#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::render {

// h = h * 0x1003F + byte (as signed char), from 1; 0 for no bytes.
uint32_t HashH2(const void* bytes, size_t length);
// The DJB2 hash of the bytes in the high word, HashH2 in the low word.
uint64_t HashParamBytes(const void* bytes, size_t length);

}  // namespace zubo::render
