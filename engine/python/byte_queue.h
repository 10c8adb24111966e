#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zubo::python {

// The socket debugger's send queue: the bytes from the read offset up to the write offset are
// queued. Space before the read offset is reclaimed only when an append does not fit.
class ByteQueue {
public:
    static constexpr size_t kMaxFramedMessage = 0xFFFF;

    void Append(const void* bytes, size_t count);
    // A 16-bit little-endian length, then the bytes; false (nothing queued) for a message
    // longer than the length can say.
    bool AppendFramed(const void* bytes, size_t count);

    const uint8_t* Data() const { return storage.data() + readOffset; }
    size_t Size() const { return static_cast<size_t>(writeOffset - readOffset); }
    // The sender has taken count bytes from the front.
    void Consume(size_t count);

    size_t GetReadOffset() const { return static_cast<size_t>(readOffset); }
    size_t GetWriteOffset() const { return static_cast<size_t>(writeOffset); }
    size_t GetStorageSize() const { return storage.size(); }

private:
    std::vector<uint8_t> storage;
    int32_t readOffset = 0;
    int32_t writeOffset = 0;
};

}  // namespace zubo::python
