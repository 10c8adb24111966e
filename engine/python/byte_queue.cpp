#include "engine/python/byte_queue.h"

#include <cstring>

namespace zubo::python {

void ByteQueue::Append(const void* bytes, size_t count) {
    const auto* source = static_cast<const uint8_t*>(bytes);
    size_t freeSpace = storage.size() - static_cast<size_t>(writeOffset);
    if (freeSpace < count) {
        if (readOffset >= 1 && writeOffset > readOffset) {
            std::memmove(storage.data(), storage.data() + readOffset, static_cast<size_t>(writeOffset - readOffset));
        }
        writeOffset -= readOffset;
        readOffset = 0;
    }
    freeSpace = storage.size() - static_cast<size_t>(writeOffset);
    if (freeSpace < count) {
        if (freeSpace > 0) {
            std::memcpy(storage.data() + writeOffset, source, freeSpace);
        }
        storage.insert(storage.end(), source + freeSpace, source + count);
    } else if (count > 0) {
        std::memcpy(storage.data() + writeOffset, source, count);
    }
    writeOffset += static_cast<int32_t>(count);
}

bool ByteQueue::AppendFramed(const void* bytes, size_t count) {
    if (count > kMaxFramedMessage) {
        return false;
    }
    const uint8_t length[2] = {static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
    Append(length, sizeof(length));
    Append(bytes, count);
    return true;
}

void ByteQueue::Consume(size_t count) {
    if (count > Size()) {
        count = Size();
    }
    readOffset += static_cast<int32_t>(count);
}

}  // namespace zubo::python
