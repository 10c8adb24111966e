#include "engine/filesystem/zpk_raw_writer.h"

#include "engine/filesystem/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::filesystem {

ZpkRawWriter::~ZpkRawWriter() { CloseFile(); }

void ZpkRawWriter::CloseFile() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

bool ZpkRawWriter::Open(const std::string& withPath, uint32_t expectedCount) {
    if (file != nullptr) {
        common::LogWarning("try to open a ZpkRawWriter which is already open! path: %s", withPath.c_str());
        return false;
    }
    entries.clear();
    entries.reserve(expectedCount < 65536 ? expectedCount : 65536);
    file = std::fopen(common::ToSystemPath(withPath).c_str(), "wb");
    if (file == nullptr) {
        common::LogError("can not open a zpkrawwriter, os error! path: %s", withPath.c_str());
        return false;
    }
    path = withPath;
    header.count = expectedCount;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    zpk::WriteHeader(writer, header);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        common::LogError("write header to zpk os error! path: %s", withPath.c_str());
        CloseFile();
        return false;
    }
    written = 0;
    offset = zpk::kHeaderSize;
    return true;
}

void ZpkRawWriter::SetVersion(uint32_t version0, uint32_t version1, uint32_t version2) {
    header.version0 = version0;
    header.version1 = version1;
    header.version2 = version2;
}

bool ZpkRawWriter::Write(uint32_t id, const void* data, uint32_t size, uint32_t storedLength, uint32_t originalLength,
                         uint32_t storedHash, uint32_t reserved, uint32_t flags) {
    if (file == nullptr) {
        common::LogError("try to write to a ZpkRawWriter which is not open! fileid: %u", id);
        return false;
    }
    const uint32_t padding = zpk::PaddingFor(size);
    // offsets are 32-bit: a file that would end past 4 GiB cannot be indexed
    if (uint64_t{offset} + size + padding > UINT32_MAX) {
        common::LogError("io error1 when write file to ZpkRawWriter! fileid: %u", id);
        CloseFile();
        return false;
    }
    if (size > 0 && (data == nullptr || std::fwrite(data, 1, size, file) != size)) {
        common::LogError("io error1 when write file to ZpkRawWriter! fileid: %u", id);
        CloseFile();
        return false;
    }
    static const uint8_t kZeros[zpk::kAlignment] = {};
    if (padding > 0 && std::fwrite(kZeros, 1, padding, file) != padding) {
        common::LogError("io2 error when write file to ZpkRawWriter! fileid: %u", id);
        CloseFile();
        return false;
    }
    entries.push_back(zpk::IndexEntry{id, offset, storedLength, originalLength, storedHash, reserved, flags});
    ++written;
    offset += size + padding;
    return true;
}

bool ZpkRawWriter::Flush() {
    if (file == nullptr) {
        common::LogError("try to flush a ZpkRawWriter which is not open!");
        return false;
    }
    header.count = written;
    header.indexOffset = offset;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    for (const zpk::IndexEntry& entry : entries) {
        zpk::WriteIndexEntry(writer, entry);
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        common::LogError("flush zpk indices error!");
        CloseFile();
        return false;
    }
    bytes.clear();
    zpk::WriteHeader(writer, header);
    bool ok = std::fseek(file, 0, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!ok) {
        common::LogError("flush zpk header error!");
    } else {
        ok = std::fflush(file) == 0;
    }
    // a close that fails loses buffered bytes: the package is not complete
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

bool ZpkRawWriter::Find(const std::string& name, uint32_t& foundOffset, uint32_t& storedLength) const {
    const zpk::IndexEntry* entry = zpk::FindSorted(entries, common::HashString(name.c_str()));
    if (entry == nullptr) {
        return false;
    }
    foundOffset = entry->offset;
    storedLength = entry->storedLength;
    return true;
}

}  // namespace zubo::filesystem
