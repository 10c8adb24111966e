#pragma once

#include <cstdint>

namespace zubo::common {

// Owns its block; while empty it points to one static empty block. Movable, not copyable.
class ByteBuffer {
public:
    ByteBuffer();
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Keeps the first min(n, size) bytes; added bytes are not cleared.
    void Resize(uint32_t n);

    uint8_t* data() { return bytes; }
    const uint8_t* data() const { return bytes; }
    uint32_t size() const { return count; }

private:
    uint8_t* bytes;
    uint32_t count;
};

}  // namespace zubo::common
