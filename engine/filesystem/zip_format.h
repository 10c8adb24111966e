#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::filesystem::zip {

// Local file headers only; the central directory is never read.
inline constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr uint32_t kLocalHeaderSize = 30;
inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflate = 8;

struct LocalHeader {
    uint32_t signature = kLocalHeaderSignature;
    uint16_t version = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

bool ReadLocalHeader(const uint8_t* bytes, size_t size, LocalHeader& header);
void WriteLocalHeader(std::vector<uint8_t>& out, const LocalHeader& header);

}  // namespace zubo::filesystem::zip
