/*
 * Looks up two digits per byte and writes them into a string sized beforehand, so 0x0A becomes
 * "0a" and empty input gives an empty string.
 */
#include "engine/utils/hex_text.h"

#include <cstdint>

namespace zubo::common {

std::string LowerHex(const void* bytes, size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* data = static_cast<const uint8_t*>(bytes);
    std::string hex(length * 2, '0');
    for (size_t i = 0; i < length; ++i) {
        hex[i * 2] = kDigits[data[i] >> 4];
        hex[i * 2 + 1] = kDigits[data[i] & 0xF];
    }
    return hex;
}

}  // namespace zubo::common
