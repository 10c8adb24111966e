#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <new>

#include "engine/utils/block_pool.h"

namespace zubo {

// Node allocator of the engine's ordered maps: single nodes come from a block pool of 100 slots
// per block shared by every map of the same node type; anything larger from the heap.
template <typename T>
class ZuboMapAllocator {
public:
    using value_type = T;
    static constexpr uint32_t kNodesPerBlock = 100;

    ZuboMapAllocator() = default;
    template <typename U>
    ZuboMapAllocator(const ZuboMapAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count != 1) {
            return std::allocator<T>().allocate(count);
        }
        void* slot = Pool().Allocate();
        if (slot == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(slot);
    }
    void deallocate(T* pointer, size_t count) {
        if (count != 1) {
            std::allocator<T>().deallocate(pointer, count);
            return;
        }
        Pool().Release(pointer);
    }

    template <typename U>
    bool operator==(const ZuboMapAllocator<U>&) const {
        return true;
    }

private:
    // Never destroyed: maps held by process-wide objects may give nodes back at exit after a
    // static pool would be gone.
    static BlockPoolCore& Pool() {
        static BlockPoolCore* pool = new BlockPoolCore(sizeof(T), kNodesPerBlock, alignof(T));
        return *pool;
    }
};

template <typename Key, typename Value, typename Compare = std::less<Key>>
using ZuboMap = std::map<Key, Value, Compare, ZuboMapAllocator<std::pair<const Key, Value>>>;

}  // namespace zubo
