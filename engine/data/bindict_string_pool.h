#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::data::bindict {

// The string pool at the start of a buffer: a u32 count N, N + 1 u32 offsets into the string
// data that follows them, and that data.
class StringPool {
public:
    // Reads the pool at the start of the bytes. False when its header or offsets run past
    // them, or the offsets decrease: every later String() then stays within the bytes.
    bool Read(const uint8_t* bytes, size_t size);

    uint32_t Count() const { return count_; }
    // Bytes the pool takes, header and string data included: where the body starts.
    size_t ByteSize() const { return byteSize_; }
    void String(uint32_t index, const uint8_t*& bytes, size_t& size) const;

private:
    uint32_t Offset(uint32_t index) const;

    uint32_t count_ = 0;
    const uint8_t* offsets_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t byteSize_ = 0;
};

}  // namespace zubo::data::bindict
