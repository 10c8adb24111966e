/*
 * Decodes fields from a bounded buffer and appends fields to a byte vector. Fixed-size reads go
 * through ReadView, which checks the range and advances; numbers are then assembled with shifts,
 * so neither host byte order nor alignment matters. ReadVarint and SkipString scan ahead and move
 * the position only on success. Every path keeps position at or below size, which is what stops
 * Remaining from wrapping.
 */
#include "engine/utils/byte_cursor.h"

#include <bit>
#include <cstring>

namespace zubo::common {
namespace {

// Ten groups of 7 bits reach 70 bits; nine would cover only 63 of the 64.
constexpr size_t kMaxVarintBytes = 10;

// Little-endian value of count bytes.
uint64_t LoadLE(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    // Runs from the last byte to the first, so the first ends lowest: 34 12 gives 0x12, then
    // 0x1234.
    for (size_t i = count; i-- > 0;) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads count bytes as one little-endian number.
template <typename T>
bool ReadLittleEndian(ByteCursor& cursor, T& value, size_t count) {
    const uint8_t* bytes = nullptr;
    if (!cursor.ReadView(count, bytes)) {
        return false;
    }
    value = static_cast<T>(LoadLE(bytes, count));
    return true;
}

}  // namespace

// The start is checked against this->size, not the parameter, because null data turns the size
// into 0. This relies on size being declared before position.
ByteCursor::ByteCursor(const uint8_t* data, size_t size, size_t start)
    : data(data), size(data == nullptr ? 0 : size), position(start <= this->size ? start : this->size) {}

bool ByteCursor::ReadView(size_t count, const uint8_t*& bytes) {
    // Comparing with what remains, instead of adding count to position, keeps a huge count from
    // wrapping. A zero count succeeds even at the end.
    if (count > Remaining()) {
        return false;
    }
    bytes = data + position;
    position += count;
    return true;
}

bool ByteCursor::ReadBytes(void* out, size_t count) {
    const uint8_t* bytes = nullptr;
    if (!ReadView(count, bytes)) {
        return false;
    }
    // An empty cursor may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (count > 0) {
        std::memcpy(out, bytes, count);
    }
    return true;
}

bool ByteCursor::ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }

bool ByteCursor::ReadU16LE(uint16_t& value) { return ReadLittleEndian(*this, value, 2); }

bool ByteCursor::ReadU24LE(uint32_t& value) { return ReadLittleEndian(*this, value, 3); }

bool ByteCursor::ReadU32LE(uint32_t& value) { return ReadLittleEndian(*this, value, 4); }

bool ByteCursor::ReadU64LE(uint64_t& value) { return ReadLittleEndian(*this, value, 8); }

bool ByteCursor::ReadU16BE(uint16_t& value) {
    const uint8_t* b = nullptr;
    if (!ReadView(2, b)) {
        return false;
    }
    value = static_cast<uint16_t>((b[0] << 8) | b[1]);
    return true;
}

bool ByteCursor::ReadU32BE(uint32_t& value) {
    const uint8_t* b = nullptr;
    if (!ReadView(4, b)) {
        return false;
    }
    value = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    return true;
}

bool ByteCursor::ReadF32LE(float& value) {
    uint32_t bits = 0;
    if (!ReadU32LE(bits)) {
        return false;
    }
    value = std::bit_cast<float>(bits);
    return true;
}

bool ByteCursor::ReadF64LE(double& value) {
    uint64_t bits = 0;
    if (!ReadU64LE(bits)) {
        return false;
    }
    value = std::bit_cast<double>(bits);
    return true;
}

// The move stands even when the read then fails, leaving the cursor at target.
bool ByteCursor::ReadU32LEAt(size_t target, uint32_t& value) { return SeekTo(target) && ReadU32LE(value); }

// Each byte gives 7 bits and its high bit says that more follow: AC 02 gives 0x2C + (2 << 7) =
// 300. Input that ends early leaves both value and position untouched.
bool ByteCursor::ReadVarint(uint64_t& value) {
    uint64_t result = 0;
    for (size_t i = 0; i < kMaxVarintBytes && i < Remaining(); ++i) {
        const uint8_t byte = data[position + i];
        // The tenth byte holds only bit 63.
        if (i == kMaxVarintBytes - 1 && byte > 1) {
            // A larger byte would carry bits past 63 or announce an eleventh byte.
            return false;
        }
        result |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            value = result;
            position += i + 1;
            return true;
        }
    }
    return false;
}

bool ByteCursor::SkipString(size_t& start) {
    if (Remaining() == 0) {
        return false;
    }
    const void* end = std::memchr(data + position, 0, Remaining());
    if (end == nullptr) {
        return false;
    }
    start = position;
    // The position goes past the zero, so the text is position - start - 1 bytes long.
    position = static_cast<size_t>(static_cast<const uint8_t*>(end) - data) + 1;
    return true;
}

bool ByteCursor::Skip(uint64_t count) {
    if (count > Remaining()) {
        return false;
    }
    // The count fits size_t here, since it was compared at 64 bits before the cast.
    position += static_cast<size_t>(count);
    return true;
}

bool ByteCursor::SeekTo(size_t target) {
    if (target > size) {
        return false;
    }
    position = target;
    return true;
}

void ByteWriter::PutU16LE(uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::PutU32LE(uint32_t value) {
    uint8_t b[4];
    StoreU32LE(b, value);
    out.insert(out.end(), b, b + 4);
}

void ByteWriter::PutU16BE(uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void ByteWriter::PutU32BE(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void ByteWriter::PutBytes(const void* bytes, size_t count) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + count);
}

// There is no bounds check here: the caller must supply four readable bytes.
uint32_t LoadU32LE(const uint8_t* b) { return static_cast<uint32_t>(LoadLE(b, 4)); }

void StoreU32LE(uint8_t* b, uint32_t value) {
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
    b[2] = static_cast<uint8_t>(value >> 16);
    b[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace zubo::common
