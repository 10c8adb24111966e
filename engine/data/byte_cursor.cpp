#include "engine/data/byte_cursor.h"

#include <cstring>

#include "engine/data/bindict_format.h"

namespace zubo::data::bindict {

bool ByteCursor::Seek(size_t position) {
    if (position > size_) {
        return false;
    }
    position_ = position;
    return true;
}

bool ByteCursor::ReadBytes(size_t count, const uint8_t*& bytes) {
    if (count > Remaining()) {
        return false;
    }
    bytes = data_ + position_;
    position_ += count;
    return true;
}

bool ByteCursor::ReadU8(uint8_t& value) {
    const uint8_t* bytes = nullptr;
    if (!ReadBytes(1, bytes)) {
        return false;
    }
    value = bytes[0];
    return true;
}

bool ByteCursor::ReadU32(uint32_t& value) {
    const uint8_t* bytes = nullptr;
    if (!ReadBytes(4, bytes)) {
        return false;
    }
    value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
    return true;
}

bool ByteCursor::ReadVarint(uint64_t& value) {
    uint64_t result = 0;
    for (size_t i = 0; i < kMaxVarintBytes && position_ + i < size_; ++i) {
        const uint8_t byte = data_[position_ + i];
        result |= uint64_t{byte & 0x7Fu} << (7 * i);
        if ((byte & 0x80) == 0) {
            position_ += i + 1;
            value = result;
            return true;
        }
    }
    return false;
}

bool ByteCursor::ReadFloat(float& value) {
    const uint8_t* bytes = nullptr;
    if (!ReadBytes(sizeof(value), bytes)) {
        return false;
    }
    std::memcpy(&value, bytes, sizeof(value));
    return true;
}

bool ByteCursor::ReadDouble(double& value) {
    const uint8_t* bytes = nullptr;
    if (!ReadBytes(sizeof(value), bytes)) {
        return false;
    }
    std::memcpy(&value, bytes, sizeof(value));
    return true;
}

}  // namespace zubo::data::bindict
