#pragma once

#include <cstdint>

namespace zubo::image {

// Reads numbers from a file held in memory. A read past the end fails and leaves the position where it was; it
// never reads outside the bytes.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, uint64_t size, uint64_t position = 0);

    bool ReadU8(uint8_t* value);
    bool ReadU16LE(uint16_t* value);
    bool ReadU16BE(uint16_t* value);
    bool ReadU24LE(uint32_t* value);
    bool ReadU32LE(uint32_t* value);
    // Moves to the position first: header fields at their offsets.
    bool ReadU32LEAt(uint64_t position, uint32_t* value);
    // A view of the next count bytes.
    bool ReadBytes(uint64_t count, const uint8_t** bytes);
    bool Skip(uint64_t count);
    bool Seek(uint64_t position);

    uint64_t GetPosition() const { return position; }
    uint64_t GetRemaining() const { return size - position; }

private:
    bool Take(uint64_t count, const uint8_t** bytes);

    const uint8_t* data;
    uint64_t size;
    uint64_t position;
};

}  // namespace zubo::image
