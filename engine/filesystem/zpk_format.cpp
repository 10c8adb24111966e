#include "engine/filesystem/zpk_format.h"

#include <algorithm>
#include <cstring>

#include "engine/filesystem/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"

namespace zubo::filesystem::zpk {

bool ReadHeader(ByteCursor& cursor, Header& header) {
    return cursor.ReadBytes(header.magic, 4) && cursor.ReadU32LE(header.count) && cursor.ReadU32LE(header.version0) &&
           cursor.ReadU32LE(header.version1) && cursor.ReadU32LE(header.version2) &&
           cursor.ReadU32LE(header.indexOffset);
}

void WriteHeader(ByteWriter& writer, const Header& header) {
    writer.PutBytes(header.magic, 4);
    writer.PutU32LE(header.count);
    writer.PutU32LE(header.version0);
    writer.PutU32LE(header.version1);
    writer.PutU32LE(header.version2);
    writer.PutU32LE(header.indexOffset);
}

bool HasMagic(const Header& header) { return std::memcmp(header.magic, kMagic, 4) == 0; }

bool ReadIndexEntry(ByteCursor& cursor, IndexEntry& entry) {
    return cursor.ReadU32LE(entry.id) && cursor.ReadU32LE(entry.offset) && cursor.ReadU32LE(entry.storedLength) &&
           cursor.ReadU32LE(entry.originalLength) && cursor.ReadU32LE(entry.storedHash) &&
           cursor.ReadU32LE(entry.reserved) && cursor.ReadU32LE(entry.flags);
}

void WriteIndexEntry(ByteWriter& writer, const IndexEntry& entry) {
    writer.PutU32LE(entry.id);
    writer.PutU32LE(entry.offset);
    writer.PutU32LE(entry.storedLength);
    writer.PutU32LE(entry.originalLength);
    writer.PutU32LE(entry.storedHash);
    writer.PutU32LE(entry.reserved);
    writer.PutU32LE(entry.flags);
}

bool ReadIndex(const uint8_t* bytes, size_t size, uint32_t count, std::vector<IndexEntry>& index) {
    if (size / kIndexEntrySize < count) {
        return false;
    }
    ByteCursor cursor(bytes, size);
    index.resize(count);
    for (IndexEntry& entry : index) {
        if (!ReadIndexEntry(cursor, entry)) {
            return false;
        }
    }
    return true;
}

uint32_t EntryKind(const Header& header, const IndexEntry& entry) {
    if (header.version2 != 0) {
        return entry.flags;
    }
    return entry.storedLength != entry.originalLength ? kKindZlib : kKindStored;
}

uint32_t PaddingFor(uint32_t size) { return (kAlignment - size % kAlignment) % kAlignment; }

const IndexEntry* FindSorted(const std::vector<IndexEntry>& index, uint32_t id) {
    const auto found = std::lower_bound(index.begin(), index.end(), id,
                                        [](const IndexEntry& entry, uint32_t key) { return entry.id < key; });
    return found != index.end() && found->id == id ? &*found : nullptr;
}

}  // namespace zubo::filesystem::zpk
