/*
 * Keeps a vector of records sorted by path hash, so that find can use a binary search. Both add
 * and assign leave it sorted, and records with equal hashes stay in the order they arrived.
 */
#include "engine/mirel2d/mirel/renderer/async_image_sizes.h"

#include <algorithm>

#include "engine/filesystem/all_zpk_files_hash.h"

namespace mirel2d {
namespace {

bool ByHash(const AsyncImageSizes::Record& a, const AsyncImageSizes::Record& b) { return a.hash < b.hash; }

// Built by shifts, so the host's byte order does not matter: bytes 34 12 (hex) give 0x1234.
uint32_t ReadLittleEndian(const uint8_t* bytes, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

}  // namespace

uint32_t AsyncImageSizes::hashOf(const std::string& path) {
    return zubo::filesystem::Fnv1a32(path.data(), path.size());
}

void AsyncImageSizes::add(const std::string& path, uint16_t width, uint16_t height) {
    const Record record{hashOf(path), width, height};
    // The upper bound places a duplicate after its equals, so find still returns the earliest.
    records.insert(std::upper_bound(records.begin(), records.end(), record, ByHash), record);
}

void AsyncImageSizes::assign(const void* bytes, size_t length) {
    records.clear();
    const auto* data = static_cast<const uint8_t*>(bytes);
    records.reserve(length / kRecordBytes);
    // With 20 bytes, records are read at offsets 0 and 8 and the last 4 bytes are dropped.
    for (size_t offset = 0; offset + kRecordBytes <= length; offset += kRecordBytes) {
        records.push_back({ReadLittleEndian(data + offset, 4),
                           static_cast<uint16_t>(ReadLittleEndian(data + offset + 4, 2)),
                           static_cast<uint16_t>(ReadLittleEndian(data + offset + 6, 2))});
    }
    std::stable_sort(records.begin(), records.end(), ByHash);
}

// The pointer refers into the vector, so a later add or assign can invalidate it.
const AsyncImageSizes::Record* AsyncImageSizes::find(const std::string& path) const {
    const Record key{hashOf(path), 0, 0};
    const auto found = std::lower_bound(records.begin(), records.end(), key, ByHash);
    return found != records.end() && found->hash == key.hash ? &*found : nullptr;
}

}  // namespace mirel2d
