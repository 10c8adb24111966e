#include "engine/python/byte_queue.h"

#include <cstring>

#include "engine/utils/log_front.h"

namespace zubo::python {

void ByteQueue::Append(const void* bytes, size_t count) {
    const auto* source = static_cast<const uint8_t*>(bytes);
    size_t freeSpace = storage.size() - writeOffset;
    if (freeSpace < count) {
        if (readOffset >= 1 && writeOffset > readOffset) {
            std::memmove(storage.data(), storage.data() + readOffset, writeOffset - readOffset);
        }
        writeOffset -= readOffset;
        readOffset = 0;
    }
    freeSpace = storage.size() - writeOffset;
    if (freeSpace < count) {
        if (freeSpace > 0) {
            std::memcpy(storage.data() + writeOffset, source, freeSpace);
        }
        storage.insert(storage.end(), source + freeSpace, source + count);
    } else if (count > 0) {
        std::memcpy(storage.data() + writeOffset, source, count);
    }
    writeOffset += count;
}

bool ByteQueue::AppendFramed(const void* bytes, size_t count) {
    if (count > kMaxFramedMessage) {
        return false;
    }
    if (limit != 0 && Size() + 2 + count > limit) {
        DropOldestFrames(2 + count);
    }
    const uint8_t length[2] = {static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
    Append(length, sizeof(length));
    Append(bytes, count);
    frames.push_back(2 + count);
    return true;
}

void ByteQueue::DropOldestFrames(size_t incoming) {
    // A message the sender has begun goes out whole; those after it go, oldest first, until half
    // the limit is free, so that a reader that falls behind costs one move now and then.
    const size_t kept = frontTaken > 0 ? 1 : 0;
    const size_t from = readOffset + (kept != 0 ? frames.front() - frontTaken : 0);
    size_t dropped = 0;
    size_t count = 0;
    while (kept + count < frames.size() && Size() - dropped + incoming > limit / 2) {
        dropped += frames[kept + count];
        ++count;
    }
    if (count == 0) {
        return;
    }
    std::memmove(storage.data() + from, storage.data() + from + dropped, writeOffset - from - dropped);
    writeOffset -= dropped;
    frames.erase(frames.begin() + static_cast<std::ptrdiff_t>(kept),
                 frames.begin() + static_cast<std::ptrdiff_t>(kept + count));
    droppedBytes += dropped;
    common::LogWarning("Socket debugger: the peer reads too slowly; %zu bytes of the oldest output were dropped",
                       dropped);
}

void ByteQueue::Consume(size_t count) {
    if (count > Size()) {
        count = Size();
    }
    readOffset += count;
    frontTaken += count;
    while (!frames.empty() && frontTaken >= frames.front()) {
        frontTaken -= frames.front();
        frames.pop_front();
    }
    if (frames.empty()) {
        frontTaken = 0;
    }
}

}  // namespace zubo::python
