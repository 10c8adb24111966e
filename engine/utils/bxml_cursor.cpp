#include "engine/utils/bxml_cursor.h"

#include <cstring>

#include "engine/utils/bxml_format.h"

namespace bxml {

Cursor::Cursor(const uint8_t* data, size_t limit, size_t position)
    : data(data), limit(limit), position(position <= limit ? position : limit) {}

bool Cursor::ReadU8(uint8_t* value) {
    if (Remaining() < 1) {
        return false;
    }
    *value = data[position++];
    return true;
}

bool Cursor::ReadU32(uint32_t* value) {
    if (Remaining() < 4) {
        return false;
    }
    uint32_t result = 0;
    for (int i = 3; i >= 0; --i) {
        result = (result << 8) | data[position + i];
    }
    *value = result;
    position += 4;
    return true;
}

bool Cursor::ReadU64(uint64_t* value) {
    if (Remaining() < 8) {
        return false;
    }
    uint64_t result = 0;
    for (int i = 7; i >= 0; --i) {
        result = (result << 8) | data[position + i];
    }
    *value = result;
    position += 8;
    return true;
}

bool Cursor::ReadVarint(uint64_t* value) {
    uint64_t result = 0;
    for (size_t i = 0; i < kMaxVarintBytes && i < Remaining(); ++i) {
        const uint8_t byte = data[position + i];
        // The tenth byte holds only bit 63.
        if (i == kMaxVarintBytes - 1 && byte > 1) {
            return false;
        }
        result |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            *value = result;
            position += i + 1;
            return true;
        }
    }
    return false;
}

bool Cursor::SkipString(size_t* start) {
    if (Remaining() == 0) {
        return false;
    }
    const void* end = std::memchr(data + position, 0, Remaining());
    if (end == nullptr) {
        return false;
    }
    *start = position;
    position = static_cast<size_t>(static_cast<const uint8_t*>(end) - data) + 1;
    return true;
}

bool Cursor::Skip(uint64_t count) {
    if (count > Remaining()) {
        return false;
    }
    position += static_cast<size_t>(count);
    return true;
}

}  // namespace bxml
