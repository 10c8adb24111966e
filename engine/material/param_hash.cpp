/*
 * Joins two different 32-bit hashes of the same bytes, so two 64-bit results match only when both
 * halves do.
 */
#include "engine/material/param_hash.h"

#include "engine/utils/hashing.h"

namespace zubo::render {

uint32_t HashH2(const void* bytes, size_t length) {
    if (length == 0) {
        return 0;
    }
    const auto* chars = static_cast<const signed char*>(bytes);
    uint32_t h = 1;
    for (size_t i = 0; i < length; ++i) {
        // Bytes from 0x80 up count as negative: the single byte 0x01 gives 0x10040, 0xFF gives
        // 0x1003E.
        h = h * 0x1003F + static_cast<uint32_t>(static_cast<int32_t>(chars[i]));
    }
    return h;
}

uint64_t HashParamBytes(const void* bytes, size_t length) {
    return (uint64_t{common::HashDjb(bytes, length)} << 32) | HashH2(bytes, length);
}

}  // namespace zubo::render
