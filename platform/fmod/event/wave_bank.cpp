/*
 * Parses the index at the front of a wave bank into names and byte ranges, kept in file order.
 * After one seek to the start the reading is strictly sequential, and a short read or an
 * impossible value ends it with false. The sound data behind the index is not read.
 */
#include "platform/fmod/event/wave_bank.h"

#include <cstring>

namespace fmodstandin {
namespace {

// The smallest entry: an empty name and two words.
constexpr uint64_t kMinEntryBytes = 2 + 4 + 4;
constexpr size_t kMaxEntryName = 255;

bool ReadWord(ByteSource& source, uint32_t& value) {
    uint8_t bytes[4];
    if (source.Read(bytes, sizeof(bytes)) != sizeof(bytes))
        return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

}  // namespace

// A failure midway leaves the entries read so far in the list, so its contents count only when the
// result is true.
bool ReadWaveBankIndex(ByteSource& source, std::vector<WaveBankEntry>& entries) {
    entries.clear();
    const uint64_t size = source.Size();
    char magic[4];
    uint32_t count = 0;
    if (!source.Seek(0) || source.Read(magic, sizeof(magic)) != sizeof(magic) ||
        std::memcmp(magic, kWaveBankMagic, sizeof(magic)) != 0 || !ReadWord(source, count))
        return false;
    // The count cannot promise more entries than the file has room for.
    if (count > (size - 8) / kMinEntryBytes)
        return false;
    // The check above bounds this allocation: a 28-byte file admits at most (28 - 8) / 10 = 2
    // entries.
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t lengthBytes[2];
        if (source.Read(lengthBytes, sizeof(lengthBytes)) != sizeof(lengthBytes))
            return false;
        const size_t nameLength = static_cast<size_t>(lengthBytes[0]) | static_cast<size_t>(lengthBytes[1]) << 8;
        if (nameLength == 0 || nameLength > kMaxEntryName)
            return false;
        WaveBankEntry entry;
        entry.name.resize(nameLength);
        if (source.Read(entry.name.data(), nameLength) != nameLength || !ReadWord(source, entry.offset) ||
            !ReadWord(source, entry.length))
            return false;
        // The offset is tested first so that size - offset cannot wrap. With size 120, offset 100
        // and length 50 the entry is refused, as only 20 bytes remain.
        if (entry.length == 0 || entry.offset > size || entry.length > size - entry.offset)
            return false;
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace fmodstandin
