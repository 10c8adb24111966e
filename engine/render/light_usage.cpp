/*
 * A light list that keeps its pointers packed at the front of storage, which points at either the
 * inline array or the heap block. Lights are referenced, not owned. Index lists are interned
 * beside them: the map finds the key of an equal list, and the vector leads from a key back to the
 * list.
 */
#include "engine/render/light_usage.h"

#include <algorithm>

namespace zubo::render {

LightUsage::LightUsage(uint32_t requestedCapacity)
    : storage(inlineLights.data()), capacity(std::min(requestedCapacity, kInlineCapacity)) {}

void LightUsage::Release() { delete this; }

bool LightUsage::Add(ILightBase* light) {
    if (count >= capacity) {
        return false;
    }
    storage[count++] = light;
    return true;
}

bool LightUsage::Remove(ILightBase* light) {
    ILightBase** end = storage + count;
    ILightBase** found = std::find(storage, end, light);
    if (found == end) {
        return false;
    }
    // Later lights move down one index and keep their order; the freed last slot is nulled.
    std::copy(found + 1, end, found);
    storage[--count] = nullptr;
    return true;
}

void LightUsage::Clear() {
    std::fill(storage, storage + capacity, nullptr);
    count = 0;
    defaultIndices.clear();
    combinations.clear();
    keys.clear();
}

void LightUsage::SetCapacity(uint32_t newCapacity) {
    if (newCapacity == capacity) {
        return;
    }
    // The old block stays alive until its pointers are copied. Going from capacity 8 to 4 with 7
    // lights, the first 4 move inline and the other 3 are dropped.
    std::unique_ptr<ILightBase*[]> newHeap;
    if (newCapacity > kInlineCapacity) {
        newHeap = std::make_unique<ILightBase*[]>(newCapacity);
    }
    ILightBase** target = newHeap ? newHeap.get() : inlineLights.data();
    const uint32_t kept = std::min(count, newCapacity);
    // Inline to inline needs no copy; the other moves may not overlap.
    if (target != storage) {
        std::copy(storage, storage + kept, target);
    }
    std::fill(target + kept, target + newCapacity, nullptr);
    heap = std::move(newHeap);
    storage = target;
    capacity = newCapacity;
    count = kept;
}

ILightBase* LightUsage::Get(uint32_t index) { return index < count ? storage[index] : nullptr; }

uint32_t LightUsage::RegisterIndices(const IndexList& indices) {
    if (indices.empty()) {
        return 0;
    }
    const auto found = keys.find(indices);
    if (found != keys.end()) {
        return found->second;
    }
    // Keys start at 1 because 0 means the default combination.
    const auto key = static_cast<uint32_t>(combinations.size() + 1);
    const auto inserted = keys.emplace(indices, key).first;
    // Map nodes do not move on insertion, so this pointer to the key holds until Clear empties
    // both containers.
    combinations.push_back(&inserted->first);
    return key;
}

const LightUsage::IndexList& LightUsage::GetIndices(uint32_t key) const {
    return key != 0 && key <= combinations.size() ? *combinations[key - 1] : defaultIndices;
}

}  // namespace zubo::render
