/*
 * Writes a zpk in one pass: Open puts down a provisional header, each Write appends data with
 * padding and notes an index entry, and Flush writes the index and the final header. The running
 * offset ties these together, as it is both the place of the next file and, at the end, that of
 * the index. A failed Write closes the output, so later calls to Write and Flush are refused until
 * a new Open.
 */
#include "engine/filesystem/zpk_raw_writer.h"

#include "engine/utils/log_front.h"

namespace zubo::filesystem {

bool ZpkRawWriter::Open(const std::string& withPath, uint32_t expectedCount) {
    if (output.IsOpen()) {
        common::LogWarning("try to open a ZpkRawWriter which is already open! path: %s", withPath.c_str());
        return false;
    }
    entries.clear();
    // The count is only a hint for memory: the cap keeps a huge value from reserving much, and the
    // vector still grows past it.
    entries.reserve(expectedCount < 65536 ? expectedCount : 65536);
    // Provisional; Flush replaces it with the number of files really written.
    header.count = expectedCount;
    if (!output.Create(withPath, header)) {
        return false;
    }
    path = withPath;
    written = 0;
    offset = zpk::kHeaderSize;
    return true;
}

// May also be called after Open, as long as it is before Flush, which writes the header again.
void ZpkRawWriter::SetVersion(uint32_t version0, uint32_t version1, uint32_t version2) {
    header.version0 = version0;
    header.version1 = version1;
    header.version2 = version2;
}

bool ZpkRawWriter::Write(uint32_t id, const void* data, uint32_t size, uint32_t storedLength, uint32_t originalLength,
                         uint32_t storedHash, uint32_t reserved, uint32_t flags) {
    if (!output.IsOpen()) {
        common::LogError("try to write to a ZpkRawWriter which is not open! fileid: %u", id);
        return false;
    }
    const uint32_t padding = zpk::PaddingFor(size);
    // offsets are 32-bit: a file that would end past 4 GiB cannot be indexed
    if (uint64_t{offset} + size + padding > UINT32_MAX) {
        common::LogError("io error1 when write file to ZpkRawWriter! fileid: %u", id);
        output.Close();
        return false;
    }
    // An empty file may come with null data; it still gets an entry.
    if (size > 0 && (data == nullptr || !output.WriteData(data, size))) {
        common::LogError("io error1 when write file to ZpkRawWriter! fileid: %u", id);
        output.Close();
        return false;
    }
    if (!output.WritePadding(padding)) {
        common::LogError("io2 error when write file to ZpkRawWriter! fileid: %u", id);
        output.Close();
        return false;
    }
    // Added only after data and padding are out, so the index lists no file whose write failed.
    // The layout follows size; storedLength is recorded as given.
    entries.push_back(zpk::IndexEntry{id, offset, storedLength, originalLength, storedHash, reserved, flags});
    ++written;
    // At offset 24, a size of 5 takes 3 bytes of padding and the next file starts at 32. The check
    // above rules out a wrap.
    offset += size + padding;
    return true;
}

bool ZpkRawWriter::Flush() {
    if (!output.IsOpen()) {
        common::LogError("try to flush a ZpkRawWriter which is not open!");
        return false;
    }
    header.count = written;
    header.indexOffset = offset;
    return output.Finish(header, entries);
}

// Also works between writes and after Flush, since entries are kept until the next Open; it relies
// on the ascending id order of the writes.
bool ZpkRawWriter::Find(const std::string& name, uint32_t& foundOffset, uint32_t& storedLength) const {
    return zpk::FindPlace(entries, name, foundOffset, storedLength);
}

}  // namespace zubo::filesystem
