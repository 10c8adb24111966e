#include "engine/data/bindict_writer.h"

#include "engine/data/bindict_format.h"

namespace zubo::data::bindict {

bool MemoryWriter::Seek(int64_t offset, int origin) {
    const int64_t target = origin == 0 ? offset : static_cast<int64_t>(cursor_) + offset;
    if (target < 0 || static_cast<uint64_t>(target) > bytes_.size()) {
        return false;
    }
    cursor_ = static_cast<uint64_t>(target);
    return true;
}

bool MemoryWriter::Write(const void* bytes, size_t size) {
    if (size > limit_ || cursor_ > limit_ - size) {
        return false;
    }
    if (cursor_ + size > bytes_.size()) {
        bytes_.resize(cursor_ + size);
    }
    bytes_.replace(cursor_, size, static_cast<const char*>(bytes), size);
    cursor_ += size;
    return true;
}

bool WriteVarint(IWriter& writer, uint64_t value) {
    uint8_t bytes[kMaxVarintBytes];
    size_t size = 0;
    do {
        bytes[size] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
        bytes[size] |= value != 0 ? 0x80 : 0;
        ++size;
    } while (value != 0);
    return writer.Write(bytes, size);
}

uint64_t ZigZag(int64_t value) { return static_cast<uint64_t>(value) << 1 ^ static_cast<uint64_t>(value >> 63); }

bool WriteU32(IWriter& writer, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return writer.Write(bytes, sizeof(bytes));
}

bool WriteU8(IWriter& writer, uint8_t value) { return writer.Write(&value, 1); }

}  // namespace zubo::data::bindict
