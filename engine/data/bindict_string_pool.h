#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::data::bindict {

// The string pool at the start of a buffer: a u32 count N, N + 1 u32 offsets into the string
// data that follows them, and that data.
class StringPool {
public:
    enum class Check { kEveryOffset, kOnUse };

    // Reads the pool at the start of the bytes. False when its header or data run past them,
    // or (checking every offset) the offsets decrease. kOnUse keeps opening O(1): a string's
    // two offsets are then checked when it is read.
    bool Read(const uint8_t* bytes, size_t size, Check check = Check::kEveryOffset);

    uint32_t Count() const { return count_; }
    // Bytes the pool takes, header and string data included: where the body starts.
    size_t ByteSize() const { return byteSize_; }
    // String index (below Count()); false when its offsets decrease or pass the data.
    bool String(uint32_t index, const uint8_t*& bytes, size_t& size) const;

private:
    uint32_t Offset(uint32_t index) const;

    uint32_t count_ = 0;
    const uint8_t* offsets_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t byteSize_ = 0;
};

}  // namespace zubo::data::bindict
