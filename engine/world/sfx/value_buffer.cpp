/*
 * Keeps a value's bytes either in the buffer itself or in a slot of a block pool chosen by
 * capacity. Set picks the place and copies the bytes, and Release returns the slot. The capacity
 * is not stored but worked out again from size, so size must stay the one the slot was taken for
 * until the slot is freed.
 */
#include "engine/world/sfx/value_buffer.h"

#include <cstring>
#include <utility>

#include "engine/utils/block_pool.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr uint32_t kSlotsPerBlock = 256;
constexpr uint32_t kCapacities[] = {32, 48, 64, 80, 96, 112, 128, 256, 512, 1024};

template <uint32_t Capacity>
struct alignas(16) Slot {
    std::byte bytes[Capacity];
};

template <uint32_t Capacity>
using SlotPool = BlockPool<Slot<Capacity>, kSlotsPerBlock>;

// Calls visit with the pool of the capacity; false for a capacity no pool has.
template <typename Visit, size_t... I>
bool VisitPool(uint32_t capacity, Visit&& visit, std::index_sequence<I...>) {
    // The fold stops at the first match: for 48 it compares 32, then 48, visits that pool and
    // ends. The pools are distinct types, so visit has to accept each of them.
    return ((capacity == kCapacities[I] ? (visit(SlotPool<kCapacities[I]>::Instance()), true) : false) || ...);
}

template <typename Visit>
bool VisitPool(uint32_t capacity, Visit&& visit) {
    return VisitPool(capacity, std::forward<Visit>(visit), std::make_index_sequence<std::size(kCapacities)>());
}

void* AllocateSlot(uint32_t capacity) {
    void* slot = nullptr;
    VisitPool(capacity, [&slot](auto& pool) { slot = pool.New(); });
    return slot;
}

void FreeSlot(uint32_t capacity, void* slot) {
    VisitPool(capacity, [slot](auto& pool) {
        using SlotType = std::remove_pointer_t<decltype(pool.New())>;
        pool.Delete(static_cast<SlotType*>(slot));
    });
}

}  // namespace

// Takes the first capacity that fits, so the table must stay ascending: 17 bytes get 32 and 129
// get 256, while 16 and 1025 both get 0.
uint32_t ValueBuffer::PoolCapacityFor(uint32_t bytes) {
    if (bytes <= kInlineBytes)
        return 0;
    for (uint32_t capacity : kCapacities)
        if (bytes <= capacity)
            return capacity;
    return 0;
}

size_t ValueBuffer::GetPooledLiveCount(uint32_t capacity) {
    size_t live = 0;
    VisitPool(capacity, [&live](auto& pool) { live = pool.GetLiveCount(); });
    return live;
}

bool ValueBuffer::Set(const void* bytes, uint32_t newSize) {
    // A new size gives the slot back even if the capacity would be the same, as from 40 to 44
    // bytes; an equal size overwrites it in place.
    if (newSize != size)
        Release();
    if (newSize <= kInlineBytes) {
        data = inlineBytes;
    } else if (pooled == nullptr) {
        const uint32_t capacity = PoolCapacityFor(newSize);
        pooled = capacity != 0 ? AllocateSlot(capacity) : nullptr;
        // Size is still 0 here, so a failed call leaves the buffer empty.
        if (pooled == nullptr) {
            common::LogError("ValueBuffer::Set failed: no storage for a value of %u bytes!", newSize);
            return false;
        }
        data = pooled;
    }
    size = newSize;
    std::memcpy(data, bytes, newSize);
    return true;
}

void ValueBuffer::Release() {
    if (pooled != nullptr)
        FreeSlot(PoolCapacityFor(size), pooled);
    pooled = nullptr;
    data = inlineBytes;
    size = 0;
}

}  // namespace zubo::world
