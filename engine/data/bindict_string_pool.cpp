/*
 * Opens a string table in place: Read checks the bytes and keeps pointers into them, copying
 * nothing, so they must outlive the pool, and String may be called only after Read succeeds.
 */
#include "engine/data/bindict_string_pool.h"

#include "engine/utils/byte_cursor.h"

namespace zubo::data::bindict {

bool StringPool::Read(const uint8_t* bytes, size_t size, Check check) {
    common::ByteCursor cursor(bytes, size);
    uint32_t count = 0;
    const uint8_t* offsets = nullptr;
    // Widening to 64 bits before adding one keeps a count of 0xFFFFFFFF from wrapping to an empty
    // offset table.
    if (!cursor.ReadU32LE(count) || !cursor.ReadView((uint64_t{count} + 1) * 4, offsets)) {
        return false;
    }
    count_ = count;
    offsets_ = offsets;
    uint32_t previous = Offset(check == Check::kEveryOffset ? 0 : count);
    for (uint32_t i = 1; check == Check::kEveryOffset && i <= count; ++i) {
        const uint32_t next = Offset(i);
        if (next < previous) {
            return false;
        }
        previous = next;
    }
    if (previous > cursor.Remaining()) {
        return false;
    }
    data_ = bytes + cursor.Position();
    byteSize_ = cursor.Position() + previous;
    return true;
}

uint32_t StringPool::Offset(uint32_t index) const {
    const uint8_t* word = offsets_ + size_t{index} * 4;
    return uint32_t{word[0]} | uint32_t{word[1]} << 8 | uint32_t{word[2]} << 16 | uint32_t{word[3]} << 24;
}

bool StringPool::String(uint32_t index, const uint8_t*& bytes, size_t& size) const {
    const uint32_t begin = Offset(index);
    const uint32_t end = Offset(index + 1);
    // Under kOnUse these two offsets were not checked by Read, which compared only the last one
    // with the data size.
    if (begin > end || end > Offset(count_)) {
        return false;
    }
    bytes = data_ + begin;
    size = end - begin;
    return true;
}

}  // namespace zubo::data::bindict
