#include "engine/filesystem/package_zpk_raw_writer.h"

#include <algorithm>

#include "engine/filesystem/byte_cursor.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::package {

namespace zpk = filesystem::zpk;
using filesystem::ByteWriter;

ZpkRawWriter::~ZpkRawWriter() { CloseFile(); }

void ZpkRawWriter::CloseFile() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

bool ZpkRawWriter::Open(const std::string& path, const void* index, uint32_t length) {
    if (file != nullptr) {
        common::LogWarning("try to open a ZpkRawWriter which is already open! path: %s", path.c_str());
        return false;
    }
    if (length % zpk::kIndexEntrySize != 0 || (index == nullptr && length != 0)) {
        common::LogError("try to open a zpkrawwriter with invalid index len! index len: %d", static_cast<int>(length));
        return false;
    }
    declared.clear();
    zpk::ReadIndex(static_cast<const uint8_t*>(index), length, length / zpk::kIndexEntrySize, declared);
    file = std::fopen(common::ToSystemPath(path).c_str(), "wb");
    if (file == nullptr) {
        common::LogError("can not open a zpkrawwriter, os error! path: %s", path.c_str());
        return false;
    }
    header = zpk::Header();
    header.version2 = 1;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    zpk::WriteHeader(writer, header);
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        common::LogError("write header to zpk os error! path: %s", path.c_str());
        CloseFile();
        return false;
    }
    written = 0;
    offset = zpk::kHeaderSize;
    furthest = offset;
    entries.clear();
    return true;
}

bool ZpkRawWriter::Write(const std::string& name, const void* data, uint32_t size, bool append) {
    if (file == nullptr) {
        common::LogError("try to write to a ZpkRawWriter which is not open! file: %s", name.c_str());
        return false;
    }
    const uint32_t id = common::HashString(name.c_str());
    const auto found = std::lower_bound(declared.begin(), declared.end(), id,
                                        [](const zpk::IndexEntry& entry, uint32_t key) { return entry.id < key; });
    if (found == declared.end() || found->id != id) {
        common::LogError("try to write unknown file to a ZpkRawWriter! file: %s", name.c_str());
        return false;
    }
    if (found->storedLength != size || (size > 0 && data == nullptr) ||
        found->storedHash != common::HashBuffer(data, size)) {
        common::LogError("file does not match index in ZpkRawWriter! file: %s", name.c_str());
        return false;
    }
    const uint32_t padding = zpk::PaddingFor(size);
    const uint32_t at = append ? offset : found->offset;
    if (uint64_t{at} + size + padding > UINT32_MAX || uint64_t{offset} + size + padding > UINT32_MAX) {
        common::LogError("io error when write file to ZpkRawWriter! file: %s", name.c_str());
        return false;
    }
    static const uint8_t kZeros[zpk::kAlignment] = {};
    const bool ok = std::fseek(file, static_cast<long>(at), SEEK_SET) == 0 &&
                    (size == 0 || std::fwrite(data, 1, size, file) == size) &&
                    (padding == 0 || std::fwrite(kZeros, 1, padding, file) == padding);
    if (!ok) {
        common::LogError("io error when write file to ZpkRawWriter! file: %s", name.c_str());
        return false;
    }
    if (append) {
        found->offset = at;
    }
    ++written;
    offset += size + padding;
    furthest = std::max(furthest, at + size + padding);
    entries.push_back(*found);
    return true;
}

bool ZpkRawWriter::Flush() {
    if (file == nullptr) {
        common::LogError("try to flush a ZpkRawWriter which is not open!");
        return false;
    }
    header = zpk::Header();
    header.version2 = 1;
    header.count = written;
    header.indexOffset = std::max(offset, furthest);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const zpk::IndexEntry& a, const zpk::IndexEntry& b) { return a.id < b.id; });
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    for (const zpk::IndexEntry& entry : entries) {
        zpk::WriteIndexEntry(writer, entry);
    }
    if (std::fseek(file, static_cast<long>(header.indexOffset), SEEK_SET) != 0 ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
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
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

bool ZpkRawWriter::Find(const std::string& name, uint32_t& foundOffset, uint32_t& storedLength) const {
    const zpk::IndexEntry* entry = zpk::FindSorted(declared, common::HashString(name.c_str()));
    if (entry == nullptr) {
        return false;
    }
    foundOffset = entry->offset;
    storedLength = entry->storedLength;
    return true;
}

}  // namespace zubo::package
