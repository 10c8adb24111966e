/*
 * Computes a CRC-32 one byte at a time from a table built at compile time. Update continues from
 * the stored value, so data fed in pieces gives the same result as in one call.
 */
#include "engine/utils/crc32.h"

#include <array>

namespace zubo::common {
namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            // The lowest bit leaves first, as the reflected polynomial needs.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

void Crc32::Update(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    uint32_t c = value;
    for (size_t i = 0; i < length; ++i) {
        c = kTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    }
    value = c;
}

}  // namespace zubo::common
