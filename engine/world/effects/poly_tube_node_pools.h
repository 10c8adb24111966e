#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/utils/block_pool.h"

namespace zubo::world {

// The process-wide node buffers of the trails: six pools of buffers of 64 to 2048 nodes (44 bytes
// each), 16 buffers per chunk, each buffer checked by its guard words when it goes back. Any thread:
// every pool takes its own lock.
class PolyTubeNodePools {
public:
    static constexpr uint32_t kNodeBytes = 44;
    static constexpr uint32_t kBuffersPerChunk = 16;
    static constexpr std::array<uint32_t, 6> kCapacities = {64, 128, 256, 512, 1024, 2048};

    static PolyTubeNodePools& Instance();

    // A zero-filled buffer of exactly capacity nodes; null for a capacity no pool hands out or when
    // memory runs out.
    void* Take(uint32_t capacity);
    // False (and "Fatal Error! invalid memory!") for a buffer of another pool, a damaged one or one
    // already given back.
    bool Give(void* buffer, uint32_t capacity);
    // The next larger buffer size, or nothing above the largest.
    static std::optional<uint32_t> NextCapacity(uint32_t capacity);
    // 0 for a capacity no pool hands out.
    uint32_t GetChunkCount(uint32_t capacity) const;

private:
    PolyTubeNodePools();
    BlockPoolCore* PoolOf(uint32_t capacity) const;

    std::array<std::unique_ptr<BlockPoolCore>, kCapacities.size()> pools;
};

// The most nodes a trail of trailLength with nodes nodeLength apart may hold; nothing when that
// would exceed the largest buffer or the spacing is not a positive finite length.
std::optional<uint32_t> PolyTubeNodeLimit(float trailLength, float nodeLength);

}  // namespace zubo::world
