#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/utils/block_pool.h"

namespace zubo::world {

// The pool every scene-graph node comes from: chunks of 4096 slots, 16-byte aligned, each slot
// checked by its guard words when it goes back. A chunk is given back once it is entirely free and
// another one exists. Any thread: every call takes the pool's lock.
class SpaceNodePool {
public:
    static constexpr uint32_t kSlotsPerChunk = 4096;
    static constexpr size_t kAlignment = 16;

    explicit SpaceNodePool(size_t nodeSize);

    // Null when a chunk cannot be allocated.
    void* Allocate() { return slots.Allocate(); }
    // Checks the slot and marks it released; false (logged, nothing changed) for a damaged slot or one
    // that is not in use.
    bool Claim(void* node) { return slots.Claim(node); }
    // Hands a claimed slot back.
    void Return(void* node) { slots.Return(node); }

    uint32_t GetChunkCount() const { return slots.GetBlockCount(); }
    size_t GetTotalBytes() const { return slots.GetTotalBytes(); }
    size_t GetSlotSize() const { return slots.GetStride(); }

private:
    BlockPoolCore slots;
};

}  // namespace zubo::world
