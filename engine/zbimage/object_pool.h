#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "engine/utils/spin_lock.h"

namespace zubo::image {

// Storage for many small objects of one class without a heap call each: slots come in growing chunks and go
// back to a free list. The lock is held only while a slot is taken or returned.
template <typename T>
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Null when the pool cannot grow.
    template <typename... Args>
    T* Construct(Args&&... args) {
        Slot* slot = Take();
        if (slot == nullptr) {
            return nullptr;
        }
        return new (slot->storage) T(std::forward<Args>(args)...);
    }

    void Destroy(T* object) {
        object->~T();
        Slot* slot = reinterpret_cast<Slot*>(object);
        std::lock_guard<utils::SpinLock> guard(lock);
        slot->next = freeList;
        freeList = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char storage[sizeof(T)];
    };

    Slot* Take() {
        std::lock_guard<utils::SpinLock> guard(lock);
        if (freeList == nullptr && !Grow()) {
            return nullptr;
        }
        Slot* slot = freeList;
        freeList = slot->next;
        return slot;
    }

    bool Grow() {
        std::unique_ptr<Slot[]> chunk(new (std::nothrow) Slot[chunkSize]);
        if (chunk == nullptr) {
            return false;
        }
        try {
            chunks.push_back(std::move(chunk));
        } catch (const std::bad_alloc&) {
            return false;
        }
        Slot* slots = chunks.back().get();
        for (size_t i = 0; i < chunkSize; ++i) {
            slots[i].next = freeList;
            freeList = &slots[i];
        }
        chunkSize *= 2;
        return true;
    }

    utils::SpinLock lock;
    Slot* freeList = nullptr;
    size_t chunkSize = 32;
    std::vector<std::unique_ptr<Slot[]>> chunks;
};

}  // namespace zubo::image
