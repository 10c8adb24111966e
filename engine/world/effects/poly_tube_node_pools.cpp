/*
 * Hands out node buffers from one block pool per capacity and works out how many nodes a trail may
 * hold. A buffer has to go back with the capacity it was taken with, because that number alone
 * selects the pool.
 */
#include "engine/world/effects/poly_tube_node_pools.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zubo::world {

PolyTubeNodePools& PolyTubeNodePools::Instance() {
    // Never destroyed: trails released at exit still give their buffers back.
    static PolyTubeNodePools* pools = new PolyTubeNodePools();
    return *pools;
}

PolyTubeNodePools::PolyTubeNodePools() {
    // Pool i serves kCapacities[i]; PoolOf relies on the two arrays sharing their index.
    for (size_t i = 0; i < kCapacities.size(); ++i)
        pools[i] = std::make_unique<BlockPoolCore>(kCapacities[i] * kNodeBytes, kBuffersPerChunk, alignof(float));
}

BlockPoolCore* PolyTubeNodePools::PoolOf(uint32_t capacity) const {
    const auto* found = std::find(kCapacities.begin(), kCapacities.end(), capacity);
    return found == kCapacities.end() ? nullptr : pools[static_cast<size_t>(found - kCapacities.begin())].get();
}

void* PolyTubeNodePools::Take(uint32_t capacity) {
    BlockPoolCore* pool = PoolOf(capacity);
    void* buffer = pool == nullptr ? nullptr : pool->Allocate();
    // A buffer may come back from earlier use, so it is cleared at each handout.
    if (buffer != nullptr)
        std::memset(buffer, 0, static_cast<size_t>(capacity) * kNodeBytes);
    return buffer;
}

bool PolyTubeNodePools::Give(void* buffer, uint32_t capacity) {
    BlockPoolCore* pool = PoolOf(capacity);
    return pool != nullptr && buffer != nullptr && pool->Release(buffer);
}

std::optional<uint32_t> PolyTubeNodePools::NextCapacity(uint32_t capacity) {
    // Strictly larger, which needs kCapacities in ascending order: 64 gives 128, 2048 gives
    // nothing.
    const auto* next = std::upper_bound(kCapacities.begin(), kCapacities.end(), capacity);
    if (next == kCapacities.end())
        return std::nullopt;
    return *next;
}

uint32_t PolyTubeNodePools::GetChunkCount(uint32_t capacity) const {
    const BlockPoolCore* pool = PoolOf(capacity);
    return pool == nullptr ? 0 : pool->GetBlockCount();
}

std::optional<uint32_t> PolyTubeNodeLimit(float trailLength, float nodeLength) {
    constexpr double kSmallest = 64.0;
    constexpr uint32_t kLargest = PolyTubeNodePools::kCapacities.back();
    // The negated comparison also rejects a NaN spacing.
    if (!(nodeLength > 0.0f) || !std::isfinite(nodeLength) || std::isnan(trailLength))
        return std::nullopt;
    const double spans = std::trunc(2.0 * static_cast<double>(trailLength) / nodeLength);
    if (!std::isfinite(spans))
        return std::nullopt;
    // 1199 spans are 18.7 times 64, so 4 whole doublings and a limit of 64 * 16 = 1024. Below 128
    // spans the limit is 0; six doublings give 2304 and are refused.
    const double doublings = std::trunc(std::log(std::max(spans, kSmallest) / kSmallest) / std::log(2.0));
    const double limit = kSmallest * doublings * doublings;
    if (limit > kLargest)
        return std::nullopt;
    return static_cast<uint32_t>(limit);
}

}  // namespace zubo::world
