#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirel2d {

// Image sizes the scripts know before the images load, by the FNV-1a hash of the path, so that a
// texture can stand in at its final size while a job loads it.
class AsyncImageSizes {
public:
    // 8 bytes, little-endian: path hash, width, height.
    struct Record {
        uint32_t hash = 0;
        uint16_t width = 0;
        uint16_t height = 0;
    };
    static constexpr size_t kRecordBytes = 8;

    static uint32_t hashOf(const std::string& path);

    // At its sorted place, beside any record of the same hash.
    void add(const std::string& path, uint16_t width, uint16_t height);
    // Replaces the table with the whole records of the bytes; a trailing part is ignored.
    void assign(const void* bytes, size_t length);
    // The first record of the path's hash, or null.
    const Record* find(const std::string& path) const;
    size_t size() const { return records.size(); }

private:
    std::vector<Record> records;
};

}  // namespace mirel2d
