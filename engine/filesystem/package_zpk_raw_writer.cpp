#include "engine/filesystem/package_zpk_raw_writer.h"

#include <algorithm>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::package {

namespace zpk = filesystem::zpk;

namespace {

// Every entry's flags hold its compression kind.
zpk::Header KindedHeader() {
    zpk::Header header;
    header.version2 = 1;
    return header;
}

}  // namespace

bool ZpkRawWriter::Open(const std::string& path, const void* index, uint32_t length) {
    if (output.IsOpen()) {
        common::LogWarning("try to open a ZpkRawWriter which is already open! path: %s", path.c_str());
        return false;
    }
    if (length % zpk::kIndexEntrySize != 0 || (index == nullptr && length != 0)) {
        common::LogError("try to open a zpkrawwriter with invalid index len! index len: %d", static_cast<int>(length));
        return false;
    }
    declared.clear();
    zpk::ReadIndex(static_cast<const uint8_t*>(index), length, length / zpk::kIndexEntrySize, declared);
    if (!output.Create(path, KindedHeader())) {
        return false;
    }
    written = 0;
    offset = zpk::kHeaderSize;
    furthest = offset;
    entries.clear();
    return true;
}

bool ZpkRawWriter::Write(const std::string& name, const void* data, uint32_t size, bool append) {
    if (!output.IsOpen()) {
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
    if (!output.Seek(at) || !output.WriteData(data, size) || !output.WritePadding(padding)) {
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
    if (!output.IsOpen()) {
        common::LogError("try to flush a ZpkRawWriter which is not open!");
        return false;
    }
    zpk::Header header = KindedHeader();
    header.count = written;
    header.indexOffset = std::max(offset, furthest);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const zpk::IndexEntry& a, const zpk::IndexEntry& b) { return a.id < b.id; });
    return output.Finish(header, entries);
}

bool ZpkRawWriter::Find(const std::string& name, uint32_t& foundOffset, uint32_t& storedLength) const {
    return zpk::FindPlace(declared, name, foundOffset, storedLength);
}

}  // namespace zubo::package
