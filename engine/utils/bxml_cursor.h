#pragma once

#include <cstddef>
#include <cstdint>

namespace bxml {

// Reads little-endian fields from the bytes [0, limit) of a buffer. A read that would pass the
// limit fails and leaves the position where it was.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t limit, size_t position);

    bool ReadU8(uint8_t* value);
    bool ReadU32(uint32_t* value);
    bool ReadU64(uint64_t* value);
    // Unsigned base-128, least significant group first, at most ten bytes and 64 bits.
    bool ReadVarint(uint64_t* value);
    // Steps over a zero-terminated string that ends before the limit; start is its offset.
    bool SkipString(size_t* start);
    bool Skip(uint64_t count);

    size_t Position() const { return position; }
    size_t Remaining() const { return limit - position; }

private:
    const uint8_t* data;
    size_t limit;
    size_t position;
};

}  // namespace bxml
