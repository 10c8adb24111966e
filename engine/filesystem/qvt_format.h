#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::filesystem::qvt {

// Little-endian; the files are stored unchanged.
inline constexpr char kMagic[4] = {'P', 'T', 'V', 'Q'};
inline constexpr uint32_t kHeaderSize = 12;
inline constexpr uint32_t kIndexEntrySize = 16;

struct Header {
    char magic[4] = {'P', 'T', 'V', 'Q'};
    int32_t count = 0;
    uint32_t indexOffset = 0;
};

// Sorted ascending by id taken as unsigned.
struct IndexEntry {
    uint32_t id = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t reserved = 0;
};

bool ReadHeader(const uint8_t* bytes, size_t size, Header& header);
void WriteHeader(std::vector<uint8_t>& out, const Header& header);
bool ReadIndex(const uint8_t* bytes, size_t size, uint32_t count, std::vector<IndexEntry>& index);
void WriteIndexEntry(std::vector<uint8_t>& out, const IndexEntry& entry);

}  // namespace zubo::filesystem::qvt
