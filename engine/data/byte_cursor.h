#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::data::bindict {

// Reads little-endian fields from a span of bytes; a read past the end fails and moves nothing.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Tell() const { return position_; }
    size_t Remaining() const { return size_ - position_; }
    bool Seek(size_t position);

    bool ReadU8(uint8_t& value);
    bool ReadU32(uint32_t& value);
    // Unsigned LEB128 of at most ten bytes.
    bool ReadVarint(uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // A view of the next count bytes.
    bool ReadBytes(size_t count, const uint8_t*& bytes);

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace zubo::data::bindict
