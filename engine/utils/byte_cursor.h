#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::common {

// Reads fields from the bytes [0, size) of a buffer. A read that would pass the end fails and
// leaves the position where it was, so a truncated header can never yield garbage.
class ByteCursor {
public:
    // A start past the end is taken as the end.
    ByteCursor(const uint8_t* data, size_t size, size_t start = 0);

    bool ReadU8(uint8_t& value);
    bool ReadU16LE(uint16_t& value);
    bool ReadU24LE(uint32_t& value);
    bool ReadU32LE(uint32_t& value);
    bool ReadU64LE(uint64_t& value);
    bool ReadU16BE(uint16_t& value);
    bool ReadU32BE(uint32_t& value);
    // IEEE 754 binary32 and binary64, little-endian.
    bool ReadF32LE(float& value);
    bool ReadF64LE(double& value);
    // Moves to the position first: header fields at their offsets.
    bool ReadU32LEAt(size_t position, uint32_t& value);
    // Unsigned base-128, least significant group first, at most ten bytes and 64 bits.
    bool ReadVarint(uint64_t& value);
    bool ReadBytes(void* out, size_t count);
    // A view of the next count bytes, valid as long as the buffer is.
    bool ReadView(size_t count, const uint8_t*& bytes);
    // Steps over a zero-terminated string that ends before the end; start is its offset.
    bool SkipString(size_t& start);
    bool Skip(uint64_t count);
    bool SeekTo(size_t position);

    size_t Position() const { return position; }
    size_t Remaining() const { return size - position; }

private:
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Appends fields to a byte vector; the writing side of ByteCursor.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out(out) {}

    void PutU16LE(uint16_t value);
    void PutU32LE(uint32_t value);
    void PutU16BE(uint16_t value);
    void PutU32BE(uint32_t value);
    void PutBytes(const void* bytes, size_t count);

private:
    std::vector<uint8_t>& out;
};

// One list of a record's fields serves both directions: FieldsLE(io, r.a, r.b, ...) reads them in
// order through a ByteCursor, stopping at the first that fails, or appends them to a ByteWriter.
// Each field is as wide as its type.
inline bool FieldLE(ByteCursor& cursor, uint16_t& value) { return cursor.ReadU16LE(value); }
inline bool FieldLE(ByteCursor& cursor, uint32_t& value) { return cursor.ReadU32LE(value); }
template <size_t N>
bool FieldLE(ByteCursor& cursor, char (&bytes)[N]) {
    return cursor.ReadBytes(bytes, N);
}
inline bool FieldLE(ByteWriter& writer, uint16_t value) {
    writer.PutU16LE(value);
    return true;
}
inline bool FieldLE(ByteWriter& writer, uint32_t value) {
    writer.PutU32LE(value);
    return true;
}
template <size_t N>
bool FieldLE(ByteWriter& writer, const char (&bytes)[N]) {
    writer.PutBytes(bytes, N);
    return true;
}
template <typename Io, typename... Fields>
bool FieldsLE(Io& io, Fields&... fields) {
    return (FieldLE(io, fields) && ...);
}

uint32_t LoadU32LE(const uint8_t* bytes);
void StoreU32LE(uint8_t* bytes, uint32_t value);

// Whether [offset, offset + length) lies inside [0, size); cannot wrap.
inline bool RangeWithin(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

}  // namespace zubo::common
