#include "engine/filesystem/zip_central_directory.h"

#include <algorithm>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/zb_real_file.h"

namespace zubo::filesystem::zip {
namespace {

// The end record closest to the end whose comment fits in what follows it.
bool FindEndOfCentral(ZBRealFile& file, uint64_t size, EndOfCentral& record, uint64_t& recordAt) {
    if (size < kEndOfCentralSize) {
        return false;
    }
    const uint32_t tailLength = static_cast<uint32_t>(std::min<uint64_t>(size, kEndOfCentralSize + kMaxCommentLength));
    const uint64_t tailAt = size - tailLength;
    std::vector<uint8_t> tail(tailLength);
    if (!ReadAt(file, tailAt, tail.data(), tailLength)) {
        return false;
    }
    for (uint32_t at = tailLength - kEndOfCentralSize + 1; at-- > 0;) {
        if (common::LoadU32LE(tail.data() + at) != kEndOfCentralSignature ||
            !ReadEndOfCentral(tail.data() + at, tailLength - at, record)) {
            continue;
        }
        if (uint64_t{at} + kEndOfCentralSize + record.commentLength <= tailLength) {
            recordAt = tailAt + at;
            return true;
        }
    }
    return false;
}

bool NeedsZip64(const CentralHeader& header) {
    return header.compressedSize == kZip64Marker || header.uncompressedSize == kZip64Marker ||
           header.localHeaderOffset == kZip64Marker;
}

}  // namespace

bool ReadCentralDirectory(ZBRealFile& file, std::vector<CentralEntry>& entries) {
    entries.clear();
    EndOfCentral end;
    uint64_t endAt = 0;
    if (!FindEndOfCentral(file, file.GetSize(), end, endAt)) {
        return false;
    }
    // one disk only, and every entry at least a bare header: a count cannot outgrow the bytes
    if (end.disk != 0 || end.centralDisk != 0 || end.entriesOnDisk != end.entries ||
        end.centralOffset == kZip64Marker || !common::RangeWithin(end.centralOffset, end.centralSize, endAt) ||
        uint64_t{end.entries} * kCentralHeaderSize > end.centralSize) {
        return false;
    }
    std::vector<uint8_t> directory(end.centralSize);
    if (!ReadAt(file, end.centralOffset, directory.data(), end.centralSize)) {
        return false;
    }
    common::ByteCursor cursor(directory.data(), directory.size());
    entries.reserve(end.entries);
    for (uint32_t i = 0; i < end.entries; ++i) {
        CentralEntry entry;
        if (!ReadCentralHeader(directory.data() + cursor.Position(), cursor.Remaining(), entry.header) ||
            entry.header.signature != kCentralHeaderSignature || NeedsZip64(entry.header) ||
            !cursor.Skip(kCentralHeaderSize)) {
            entries.clear();
            return false;
        }
        entry.name.resize(entry.header.nameLength);
        if (!cursor.ReadBytes(entry.name.data(), entry.name.size()) ||
            !cursor.Skip(size_t{entry.header.extraLength} + entry.header.commentLength)) {
            entries.clear();
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace zubo::filesystem::zip
