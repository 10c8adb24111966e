#include "engine/filesystem/ppk_format.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/hashing.h"

namespace zubo::filesystem::ppk {

bool CheckTrailer(const uint8_t* bytes, size_t n) {
    if (n < 4) {
        return false;
    }
    return common::LoadU32LE(bytes + n - 4) == common::HashBuffer(bytes, n - 4);
}

bool ReadRecords(const uint8_t* bytes, size_t n, std::vector<uint32_t>& dataFiles) {
    common::ByteCursor cursor(bytes, n);
    uint32_t raw = 0;
    if (!cursor.ReadU32LE(raw)) {
        return false;
    }
    const int32_t count = static_cast<int32_t>(raw);
    if (count < 0 || uint64_t(count) * kRecordSize + 4 > n) {
        return false;
    }
    dataFiles.clear();
    for (int32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        uint32_t ignored = 0;
        if (!cursor.ReadU32LE(value) || !cursor.ReadU32LE(ignored)) {
            return false;
        }
        dataFiles.push_back(value);
    }
    return true;
}

std::string DataFileName(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF,
                  (value >> 24) & 0xFF);
    return text;
}

bool ReadEntries(const uint8_t* bytes, size_t n, uint32_t count, std::vector<DataEntry>& entries) {
    if (n / kEntrySize < count) {
        return false;
    }
    common::ByteCursor cursor(bytes, n);
    entries.resize(count);
    for (DataEntry& entry : entries) {
        if (!cursor.ReadU32LE(entry.id) || !cursor.ReadU32LE(entry.offset) || !cursor.ReadU32LE(entry.storedLength) ||
            !cursor.ReadU32LE(entry.originalLength) || !cursor.ReadU32LE(entry.reserved)) {
            return false;
        }
    }
    return true;
}

bool WriteMainFile(const std::vector<uint32_t>& dataFiles, std::vector<uint8_t>& out) {
    // the whole file stays below the probe so that its trailer is its last word
    if (uint64_t(dataFiles.size()) * kRecordSize + kHeaderSize + 8 > kProbeSize) {
        return false;
    }
    out.clear();
    common::ByteWriter writer(out);
    writer.PutBytes(kMagic, 4);
    out.resize(kHeaderSize, 0);
    writer.PutU32LE(static_cast<uint32_t>(dataFiles.size()));
    for (const uint32_t value : dataFiles) {
        writer.PutU32LE(value);
        writer.PutU32LE(0);
    }
    writer.PutU32LE(common::HashBuffer(out.data(), out.size()));
    return true;
}

bool WriteDataFile(const std::vector<Member>& members, std::vector<uint8_t>& out) {
    std::vector<std::vector<uint8_t>> packed;
    for (const Member& member : members) {
        uLongf length = compressBound(static_cast<uLong>(member.bytes.size()));
        std::vector<uint8_t> bytes(length);
        if (compress(bytes.data(), &length, member.bytes.data(), static_cast<uLong>(member.bytes.size())) != Z_OK) {
            return false;
        }
        bytes.resize(length);
        packed.push_back(std::move(bytes));
    }
    out.clear();
    common::ByteWriter writer(out);
    writer.PutU32LE(static_cast<uint32_t>(members.size()));
    uint64_t offset = 4 + uint64_t(members.size()) * kEntrySize;
    for (size_t i = 0; i < members.size(); ++i) {
        if (offset + packed[i].size() > UINT32_MAX) {
            return false;
        }
        writer.PutU32LE(common::HashString(members[i].name.c_str()));
        writer.PutU32LE(static_cast<uint32_t>(offset));
        writer.PutU32LE(static_cast<uint32_t>(packed[i].size()));
        writer.PutU32LE(static_cast<uint32_t>(members[i].bytes.size()));
        writer.PutU32LE(0);
        offset += packed[i].size();
    }
    for (const auto& bytes : packed) {
        writer.PutBytes(bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace zubo::filesystem::ppk
