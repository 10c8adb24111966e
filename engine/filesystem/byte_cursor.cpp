/*
 * Reads and writes fixed-width integers in a chosen byte order, whatever the order of the host.
 * The integer reads of the cursor go through ReadBytes, which checks the remaining space before it
 * moves the position. A failed read, skip or seek therefore leaves both the position and the
 * caller's value as they were. The writer appends to its output, and the two free functions
 * convert 32-bit little-endian words at any alignment.
 */
#include "engine/filesystem/byte_cursor.h"

#include <cstring>

namespace zubo::filesystem {

// Null data counts as empty whatever size is passed, so no later read can reach through the
// pointer.
ByteCursor::ByteCursor(const uint8_t* data, size_t size) : data(data), size(data == nullptr ? 0 : size) {}

bool ByteCursor::ReadBytes(void* out, size_t count) {
    // Comparing with what remains, rather than adding count to the position, cannot overflow for a
    // huge count.
    if (count > Remaining()) {
        return false;
    }
    // memcpy must not be given a null pointer even for zero bytes, and an empty cursor may hold
    // one.
    if (count > 0) {
        std::memcpy(out, data + position, count);
    }
    position += count;
    return true;
}

bool ByteCursor::Skip(size_t count) {
    if (count > Remaining()) {
        return false;
    }
    position += count;
    return true;
}

bool ByteCursor::SeekTo(size_t target) {
    // The end itself is a valid target: the cursor then has nothing remaining.
    if (target > size) {
        return false;
    }
    position = target;
    return true;
}

bool ByteCursor::ReadU16LE(uint16_t& value) {
    uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        return false;
    }
    value = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool ByteCursor::ReadU32LE(uint32_t& value) {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        return false;
    }
    value = LoadU32LE(b);
    return true;
}

bool ByteCursor::ReadU16BE(uint16_t& value) {
    uint8_t b[2];
    if (!ReadBytes(b, 2)) {
        return false;
    }
    value = static_cast<uint16_t>((b[0] << 8) | b[1]);
    return true;
}

bool ByteCursor::ReadU32BE(uint32_t& value) {
    uint8_t b[4];
    if (!ReadBytes(b, 4)) {
        return false;
    }
    // Each byte is widened to unsigned first; shifting a promoted int left by 24 could reach its
    // sign bit. Bytes 00 00 01 02 give 258.
    value = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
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
    // Emits the highest byte first: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void ByteWriter::PutBytes(const void* bytes, size_t count) {
    const auto* begin = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + count);
}

uint32_t LoadU32LE(const uint8_t* b) {
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

void StoreU32LE(uint8_t* b, uint32_t value) {
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
    b[2] = static_cast<uint8_t>(value >> 16);
    b[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace zubo::filesystem
