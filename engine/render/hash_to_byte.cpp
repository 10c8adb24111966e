/*
 * Mixes a 32-bit value, then XORs its four bytes into one; zero stays zero throughout.
 */
#include "engine/render/hash_to_byte.h"

namespace zubo::render {

uint32_t IntegerHash32(uint32_t value) {
    uint32_t h = value;
    h -= h << 6;
    h ^= h >> 17;
    h -= h << 9;
    h ^= h << 4;
    h -= h << 3;
    h ^= h << 10;
    h ^= h >> 15;
    return h;
}

uint8_t HashToByte(uint32_t value) {
    const uint32_t h = IntegerHash32(value);
    // h = 0x12345678 gives 0x08.
    return static_cast<uint8_t>(h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24));
}

}  // namespace zubo::render
