#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace zubo::python {

// The socket debugger's byte queues: the bytes from the read offset up to the write offset are
// queued. Space before the read offset is reclaimed only when an append does not fit. A queue is
// filled either framed or plain, not both.
class ByteQueue {
public:
    static constexpr size_t kMaxFramedMessage = 0xFFFF;

    // With a limit, framed appends keep at most that many bytes queued (at least one whole message).
    explicit ByteQueue(size_t limit = 0) : limit(limit) {}

    void Append(const void* bytes, size_t count);
    // A 16-bit little-endian length, then the bytes; false (nothing queued) for a message
    // longer than the length can say. Past the limit the oldest messages not yet begun are
    // dropped, down to half the limit, with a note in the log.
    bool AppendFramed(const void* bytes, size_t count);

    const uint8_t* Data() const { return storage.data() + readOffset; }
    size_t Size() const { return writeOffset - readOffset; }
    // The sender has taken count bytes from the front.
    void Consume(size_t count);

    size_t GetReadOffset() const { return readOffset; }
    size_t GetWriteOffset() const { return writeOffset; }
    size_t GetStorageSize() const { return storage.size(); }
    // Bytes of framed messages dropped for the limit so far.
    uint64_t GetDroppedBytes() const { return droppedBytes; }

private:
    void DropOldestFrames(size_t incoming);

    std::vector<uint8_t> storage;
    size_t readOffset = 0;
    size_t writeOffset = 0;
    size_t limit;
    // Framed queues only: the length of each queued message with its prefix, and how much of the
    // first one the sender has taken.
    std::deque<size_t> frames;
    size_t frontTaken = 0;
    uint64_t droppedBytes = 0;
};

}  // namespace zubo::python
