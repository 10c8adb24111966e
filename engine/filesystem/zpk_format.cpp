/*
 * Converts the zpk header and index entries to and from bytes, and sorts and searches an index by
 * id. Each record has one field list that serves both the reader and the writer, so the two
 * directions keep the same order. ReadIndex leaves entries as stored; FindSorted and FindPlace
 * search by halves and need an index already in ascending id order, which SortIndex provides.
 */
#include "engine/filesystem/zpk_format.h"

#include <algorithm>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/utils/hashing.h"

namespace zubo::filesystem::zpk {

namespace {

// The layouts, read and written through the same lists.
template <typename Io, typename H>
bool HeaderFields(Io& io, H& header) {
    return FieldsLE(io, header.magic, header.count, header.version0, header.version1, header.version2,
                    header.indexOffset);
}

template <typename Io, typename E>
bool IndexEntryFields(Io& io, E& entry) {
    return FieldsLE(io, entry.id, entry.offset, entry.storedLength, entry.originalLength, entry.storedHash,
                    entry.reserved, entry.flags);
}

}  // namespace

bool ReadHeader(common::ByteCursor& cursor, Header& header) { return HeaderFields(cursor, header); }

void WriteHeader(common::ByteWriter& writer, const Header& header) { HeaderFields(writer, header); }

bool HasMagic(const Header& header) { return std::memcmp(header.magic, kMagic, 4) == 0; }

bool ReadIndexEntry(common::ByteCursor& cursor, IndexEntry& entry) { return IndexEntryFields(cursor, entry); }

void WriteIndexEntry(common::ByteWriter& writer, const IndexEntry& entry) { IndexEntryFields(writer, entry); }

bool ReadIndex(const uint8_t* bytes, size_t size, uint32_t count, std::vector<IndexEntry>& index) {
    // Dividing avoids overflow in count * 28, and checking before the resize keeps a false count
    // from allocating. 56 bytes allow a count of 2, 55 only 1; spare bytes behind the last entry
    // are accepted.
    if (size / kIndexEntrySize < count) {
        return false;
    }
    common::ByteCursor cursor(bytes, size);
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

// The outer remainder turns a full 4 into 0: size 5 gives (4 - 1) % 4 = 3, size 8 gives (4 - 0) %
// 4 = 0.
uint32_t PaddingFor(uint32_t size) { return (kAlignment - size % kAlignment) % kAlignment; }

bool SortIndex(std::vector<IndexEntry>& index) {
    const auto byId = [](const IndexEntry& a, const IndexEntry& b) { return a.id < b.id; };
    if (std::is_sorted(index.begin(), index.end(), byId)) {
        return false;
    }
    // Stable, so among entries of one id the first stored stays first, and that is the one
    // FindSorted returns.
    std::stable_sort(index.begin(), index.end(), byId);
    return true;
}

const IndexEntry* FindSorted(const std::vector<IndexEntry>& index, uint32_t id) {
    const auto found = std::lower_bound(index.begin(), index.end(), id,
                                        [](const IndexEntry& entry, uint32_t key) { return entry.id < key; });
    // The lower bound may be the next larger id, hence the comparison. The pointer goes into the
    // vector and lasts until the vector is changed.
    return found != index.end() && found->id == id ? &*found : nullptr;
}

bool FindPlace(const std::vector<IndexEntry>& index, const std::string& name, uint32_t& offset,
               uint32_t& storedLength) {
    const IndexEntry* entry = FindSorted(index, common::HashString(name.c_str()));
    if (entry == nullptr) {
        // offset and storedLength keep the caller's values here.
        return false;
    }
    offset = entry->offset;
    storedLength = entry->storedLength;
    return true;
}

}  // namespace zubo::filesystem::zpk
