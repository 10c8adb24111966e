#include "engine/filesystem/qvt_format.h"

#include <cstring>

#include "engine/utils/byte_cursor.h"

namespace zubo::filesystem::qvt {

namespace {

// The entry's layout, read and written through the same list.
template <typename Io, typename E>
bool IndexEntryFields(Io& io, E& entry) {
    return FieldsLE(io, entry.id, entry.offset, entry.size, entry.reserved);
}

}  // namespace

bool ReadHeader(const uint8_t* bytes, size_t size, Header& header) {
    common::ByteCursor cursor(bytes, size);
    uint32_t count = 0;
    if (!cursor.ReadBytes(header.magic, 4) || !cursor.ReadU32LE(count) || !cursor.ReadU32LE(header.indexOffset)) {
        return false;
    }
    header.count = static_cast<int32_t>(count);
    return std::memcmp(header.magic, kMagic, 4) == 0;
}

void WriteHeader(std::vector<uint8_t>& out, const Header& header) {
    common::ByteWriter writer(out);
    writer.PutBytes(header.magic, 4);
    writer.PutU32LE(static_cast<uint32_t>(header.count));
    writer.PutU32LE(header.indexOffset);
}

bool ReadIndex(const uint8_t* bytes, size_t size, uint32_t count, std::vector<IndexEntry>& index) {
    common::ByteCursor cursor(bytes, size);
    if (size / kIndexEntrySize < count) {
        return false;
    }
    index.resize(count);
    for (IndexEntry& entry : index) {
        if (!IndexEntryFields(cursor, entry)) {
            return false;
        }
    }
    return true;
}

void WriteIndexEntry(std::vector<uint8_t>& out, const IndexEntry& entry) {
    common::ByteWriter writer(out);
    IndexEntryFields(writer, entry);
}

}  // namespace zubo::filesystem::qvt
