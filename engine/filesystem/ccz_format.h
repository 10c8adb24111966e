#pragma once

#include <cstdint>

namespace zubo::filesystem::ccz {

// The UI toolkit's CCZ container; every header number is big-endian.
inline constexpr uint32_t kHeaderSize = 16;
inline constexpr char kPlainMagic[4] = {'C', 'C', 'Z', '!'};
inline constexpr char kCipheredMagic[4] = {'C', 'C', 'Z', 'p'};
inline constexpr uint16_t kZlib = 0;
inline constexpr uint16_t kPlainVersion = 2;
inline constexpr uint16_t kCipheredVersion = 0;
// Enciphering starts here: the unpacked length is enciphered too.
inline constexpr uint32_t kCipheredFrom = 12;
inline constexpr uint32_t kKeyStreamWords = 1024;
inline constexpr uint32_t kFullyCipheredWords = 512;
inline constexpr uint32_t kCipherStride = 64;
inline constexpr uint32_t kChecksumWords = 128;
inline constexpr uint32_t kLargeLength = 0xFFFFFF;

struct Header {
    char magic[4];
    uint16_t compressionType;
    uint16_t version;
    uint32_t checksum;
    uint32_t length;
};

bool ReadHeader(const uint8_t* bytes, uint32_t size, Header& header);

}  // namespace zubo::filesystem::ccz
