/*
 * Pairs a pointer with a count, where a count of zero means the pointer refers to the shared
 * static block, which must not be deleted. Construction, moves and Resize all keep that pairing,
 * and the destructor relies on it.
 */
#include "engine/utils/byte_buffer.h"

#include <cstring>

namespace zubo::common {
namespace {

uint8_t emptyBlock[1] = {0};

}  // namespace

ByteBuffer::ByteBuffer() : bytes(emptyBlock), count(0) {}

ByteBuffer::~ByteBuffer() {
    if (count != 0) {
        delete[] bytes;
    }
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept : bytes(other.bytes), count(other.count) {
    other.bytes = emptyBlock;
    other.count = 0;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        if (count != 0) {
            delete[] bytes;
        }
        bytes = other.bytes;
        count = other.count;
        other.bytes = emptyBlock;
        other.count = 0;
    }
    return *this;
}

void ByteBuffer::Resize(uint32_t n) {
    if (n == count) {
        return;
    }
    // The new block is allocated before the old one is released, so a throwing new leaves the
    // buffer as it was.
    uint8_t* block = n == 0 ? emptyBlock : new uint8_t[n];
    const uint32_t kept = n < count ? n : count;
    if (kept != 0) {
        std::memcpy(block, bytes, kept);
    }
    if (count != 0) {
        delete[] bytes;
    }
    bytes = block;
    count = n;
}

}  // namespace zubo::common
