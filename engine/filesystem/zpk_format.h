#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zubo::common {
class ByteCursor;
class ByteWriter;
}  // namespace zubo::common

namespace zubo::filesystem {

namespace zpk {

// All numbers little-endian. The data starts behind the header, each entry at a multiple of 4.
inline constexpr char kMagic[4] = {'Z', 'B', 'P', 'K'};
inline constexpr uint32_t kHeaderSize = 24;
inline constexpr uint32_t kIndexEntrySize = 28;
inline constexpr uint32_t kAlignment = 4;
inline constexpr char kExtension[] = ".zpk";

struct Header {
    char magic[4] = {'Z', 'B', 'P', 'K'};
    uint32_t count = 0;
    uint32_t version0 = 0;
    uint32_t version1 = 0;
    // when not 0, every entry's flags hold its compression kind
    uint32_t version2 = 0;
    uint32_t indexOffset = 0;
};

// The index is sorted ascending by id taken as unsigned.
struct IndexEntry {
    uint32_t id = 0;
    uint32_t offset = 0;
    uint32_t storedLength = 0;
    uint32_t originalLength = 0;
    uint32_t storedHash = 0;
    uint32_t reserved = 0;
    uint32_t flags = 0;
};

bool ReadHeader(common::ByteCursor& cursor, Header& header);
void WriteHeader(common::ByteWriter& writer, const Header& header);
bool HasMagic(const Header& header);
bool ReadIndexEntry(common::ByteCursor& cursor, IndexEntry& entry);
void WriteIndexEntry(common::ByteWriter& writer, const IndexEntry& entry);
// count entries from bytes that must hold exactly that many.
bool ReadIndex(const uint8_t* bytes, size_t size, uint32_t count, std::vector<IndexEntry>& index);

// The compression kind: the flags when version2 is set, else stored unless the lengths differ.
uint32_t EntryKind(const Header& header, const IndexEntry& entry);
// Padding that brings size to the next multiple of 4.
uint32_t PaddingFor(uint32_t size);
// Puts the index in ascending order of unsigned ids, entries of one id in their stored order; true when it was
// out of order.
bool SortIndex(std::vector<IndexEntry>& index);
// Lower bound over unsigned ids; null when absent.
const IndexEntry* FindSorted(const std::vector<IndexEntry>& index, uint32_t id);
// The place of the file of that name (its id is the name's hash) in a sorted index; false when
// absent.
bool FindPlace(const std::vector<IndexEntry>& index, const std::string& name, uint32_t& offset, uint32_t& storedLength);

}  // namespace zpk
}  // namespace zubo::filesystem
