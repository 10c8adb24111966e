/*
 * Reads numbers through one gate: each read asks Take for its bytes and builds the value only
 * after Take agrees, so a failed read leaves the caller's variable alone. Position never exceeds
 * size, which keeps the remaining count from wrapping. The cursor stores the pointer without
 * owning the bytes, which must outlive it and the views it hands out.
 */
#include "engine/zbimage/byte_cursor.h"

namespace zubo::image {

// A start past the end is pulled back to the end, leaving nothing to read.
ByteCursor::ByteCursor(const uint8_t* bytes, uint64_t byteCount, uint64_t start)
    : data(bytes), size(byteCount), position(start <= byteCount ? start : byteCount) {}

bool ByteCursor::Take(uint64_t count, const uint8_t** bytes) {
    // Comparing with the remainder avoids position + count, which could wrap for a huge count.
    if (count > size - position) {
        return false;
    }
    *bytes = data + position;
    position += count;
    return true;
}

bool ByteCursor::ReadU8(uint8_t* value) {
    const uint8_t* bytes = nullptr;
    if (!Take(1, &bytes)) {
        return false;
    }
    *value = bytes[0];
    return true;
}

bool ByteCursor::ReadU16LE(uint16_t* value) {
    const uint8_t* bytes = nullptr;
    if (!Take(2, &bytes)) {
        return false;
    }
    *value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool ByteCursor::ReadU16BE(uint16_t* value) {
    const uint8_t* bytes = nullptr;
    if (!Take(2, &bytes)) {
        return false;
    }
    *value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

bool ByteCursor::ReadU24LE(uint32_t* value) {
    const uint8_t* bytes = nullptr;
    if (!Take(3, &bytes)) {
        return false;
    }
    *value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16;
    return true;
}

bool ByteCursor::ReadU32LE(uint32_t* value) {
    const uint8_t* bytes = nullptr;
    if (!Take(4, &bytes)) {
        return false;
    }
    *value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return true;
}

// Once the seek succeeds the cursor stays at target even if fewer than four bytes follow.
bool ByteCursor::ReadU32LEAt(uint64_t target, uint32_t* value) { return Seek(target) && ReadU32LE(value); }

bool ByteCursor::ReadBytes(uint64_t count, const uint8_t** bytes) { return Take(count, bytes); }

bool ByteCursor::Skip(uint64_t count) {
    const uint8_t* bytes = nullptr;
    return Take(count, &bytes);
}

bool ByteCursor::Seek(uint64_t target) {
    // The end itself is a valid position.
    if (target > size) {
        return false;
    }
    position = target;
    return true;
}

}  // namespace zubo::image
