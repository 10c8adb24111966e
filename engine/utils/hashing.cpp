/*
 * Implements 32-bit MurmurHash3 and a separate multiply-by-33 hash. The C string, buffer and
 * std::string forms share one Murmur3 routine and seed, so equal bytes give equal hashes whichever
 * form is called.
 */
#include "engine/utils/hashing.h"

#include <bit>
#include <cstring>

namespace zubo::common {
namespace {

uint32_t Murmur3(const uint8_t* bytes, size_t length, uint32_t seed) {
    constexpr uint32_t c1 = 0xcc9e2d51;
    constexpr uint32_t c2 = 0x1b873593;
    uint32_t h = seed;
    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        std::memcpy(&k, bytes + i * 4, 4);  // blocks are little-endian on this platform
        k *= c1;
        k = std::rotl(k, 15);
        k *= c2;
        h ^= k;
        h = std::rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // Falls through from the highest leftover byte down: length 7 leaves three bytes and runs all
    // three cases, while a multiple of 4 runs none.
    switch (length & 3) {
        case 3:
            k ^= static_cast<uint32_t>(tail[2]) << 16;
            [[fallthrough]];
        case 2:
            k ^= static_cast<uint32_t>(tail[1]) << 8;
            [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = std::rotl(k, 15);
            k *= c2;
            h ^= k;
    }
    // Zero tail bytes leave h unchanged, so mixing in the length is what separates inputs that
    // differ only in how many they have.
    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

}  // namespace

void MurmurHash3_x86_32(const void* key, int length, uint32_t seed, void* out) {
    // A negative length hashes as empty input.
    const uint32_t h = Murmur3(static_cast<const uint8_t*>(key), length > 0 ? static_cast<size_t>(length) : 0, seed);
    std::memcpy(out, &h, sizeof(h));
}

// The text must not be null, and hashing stops at its first zero byte; HashStdString includes
// embedded zeros.
uint32_t HashString(const char* text) { return HashBuffer(text, std::strlen(text)); }

uint32_t HashBuffer(const void* bytes, size_t length) {
    return Murmur3(static_cast<const uint8_t*>(bytes), length, kNameHashSeed);
}

uint32_t HashStdString(const std::string& text) { return HashBuffer(text.data(), text.size()); }

uint32_t HashDjb(const void* bytes, size_t length) {
    const auto* chars = static_cast<const signed char*>(bytes);
    uint32_t h = 5381;
    for (size_t i = 0; i < length; ++i) {
        // Bytes from 0x80 up are sign-extended, so 0xFF adds 0xFFFFFFFF, which subtracts 1 modulo
        // 2^32. Reading them as unsigned would change the hash.
        h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(chars[i]));
    }
    return h;
}

}  // namespace zubo::common
