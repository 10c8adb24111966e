#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace zubo::python {
class PyCallback;
}

namespace zubo::game {

// Fixed-size slots for one kind of event, 256 to a chunk. A slot holds the object, then two
// guard words ("over", "step"), the slot's chunk and its index; a chunk is its slots followed
// by its header. A chunk whose slots are all free again is released.
class GameEventPool {
public:
    static constexpr uint32_t kSlotsPerChunk = 256;
    static constexpr uint32_t kGuardOver = 0x6F766572;
    static constexpr uint32_t kGuardStep = 0x73746570;

    explicit GameEventPool(size_t objectSize);
    ~GameEventPool();
    GameEventPool(const GameEventPool&) = delete;
    GameEventPool& operator=(const GameEventPool&) = delete;

    // Zeroed storage for one object, or null when memory runs out.
    void* Take();
    // The object has been destroyed; its slot goes back when its guard is intact.
    void GiveBack(void* object);

    uint32_t GetChunkCount() const;
    uint32_t GetLiveCount() const;
    size_t GetTotalBytes() const;
    size_t GetSlotSize() const { return slotSize; }

private:
    struct Chunk;
    struct SlotTrailer;

    Chunk* CreateChunk();
    void ReleaseChunk(Chunk* chunk);
    SlotTrailer* TrailerOf(void* object) const;

    size_t objectArea;
    size_t slotSize;
    Chunk* first = nullptr;
    Chunk* last = nullptr;
    uint32_t chunkCount = 0;
    size_t totalBytes = 0;
    uint32_t liveCount = 0;
    mutable std::mutex lock;
};

}  // namespace zubo::game
