#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::world {

// The bytes of one value: up to 16 inline, larger ones in a slot of the per-capacity block pools
// (32 to 1024 bytes, 256 slots a block). The data pointer points into the buffer itself, so a
// buffer is neither copied nor moved. Main thread.
class ValueBuffer {
public:
    static constexpr uint32_t kInlineBytes = 16;
    static constexpr uint32_t kLargestPooled = 1024;

    ValueBuffer() = default;
    ~ValueBuffer() { Release(); }
    ValueBuffer(const ValueBuffer&) = delete;
    ValueBuffer& operator=(const ValueBuffer&) = delete;

    // Copies size bytes in; pooled storage of another size is given back first. False (and the
    // buffer emptied) above the largest pool capacity or when the pool has no memory.
    bool Set(const void* bytes, uint32_t size);
    // Gives pooled storage back to its pool; the buffer is then empty.
    void Release();

    const void* GetData() const { return data; }
    void* GetData() { return data; }
    uint32_t GetSize() const { return size; }
    bool IsPooled() const { return pooled != nullptr; }

    // The live buffers of the pool of that capacity; 0 for a capacity no pool has.
    static size_t GetPooledLiveCount(uint32_t capacity);
    // The capacity a value of that size is pooled with; 0 when it stays inline or is too large.
    static uint32_t PoolCapacityFor(uint32_t size);

private:
    alignas(16) std::byte inlineBytes[kInlineBytes] = {};
    uint32_t size = 0;
    void* pooled = nullptr;
    void* data = inlineBytes;
};

}  // namespace zubo::world
