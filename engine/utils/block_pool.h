#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <map>
#include <set>
#include <new>
#include <utility>

#include "engine/utils/critical_section.h"

namespace zubo {

// Untyped pool of fixed-size slots in blocks of slotsPerBlock. Every slot is followed by a trailer
// (two guard words, the owning block, the slot index and an in-use mark) by which a returned slot
// is checked; a damaged trailer or a slot that is not in use is refused with "Fatal Error! invalid
// memory!". Blocks are freed when they fall empty, except the last one. Every call takes the pool's
// own lock. Objects still in the pool at its end are not destroyed.
class BlockPoolCore {
public:
    static constexpr uint32_t kGuardOver = 0x6F766572;
    static constexpr uint32_t kGuardStep = 0x73746570;

    BlockPoolCore(size_t objectSize, uint32_t slotsPerBlock, size_t alignment);
    ~BlockPoolCore();
    BlockPoolCore(const BlockPoolCore&) = delete;
    BlockPoolCore& operator=(const BlockPoolCore&) = delete;

    // Null when a block cannot be allocated.
    void* Allocate();
    // Checks the slot and takes away its in-use mark, so that one object is destroyed once; false
    // (and the error line) when the slot is damaged or not in use.
    bool Claim(void* object);
    // Hands a claimed slot back.
    void Return(void* object);
    // Claim and Return together.
    bool Release(void* object);

    uint32_t GetBlockCount() const;
    size_t GetTotalBytes() const;
    size_t GetStride() const { return stride; }

private:
    struct Block;
    struct Trailer {
        uint32_t guardOver;
        uint32_t guardStep;
        Block* block;
        uint32_t index;
        uint32_t inUse;
    };

    Block* NewBlock();
    void FreeBlock(Block* block);
    Trailer* TrailerOf(void* object) const;
    // The block whose slot starts at the address; null for any other address.
    Block* SlotBlock(void* object) const;
    bool IsOwnedSlot(void* object) const;

    const size_t objectBytes;
    const size_t stride;
    const size_t alignment;
    const uint32_t slotsPerBlock;
    struct EarlierBlock {
        bool operator()(const Block* a, const Block* b) const;
    };

    Block* first = nullptr;
    Block* last = nullptr;
    uint64_t blocksMade = 0;
    // By base address, so that an address is placed without reading memory around it.
    std::map<const std::byte*, Block*> blocks;
    // Blocks with a free slot, oldest first: allocation takes the first of them without walking full
    // blocks.
    std::set<Block*, EarlierBlock> roomy;
    mutable common::CriticalSection lock;
};

// The pool of one object class, N objects per block: constructs objects in slots and destroys them
// before their slots go back. One pool per (class, N) for the whole process.
template <typename T, uint32_t N, size_t Alignment = alignof(T)>
class BlockPool {
public:
    static BlockPool& Instance() {
        static BlockPool pool;
        return pool;
    }

    BlockPool() : core(sizeof(T), N, Alignment) {}

    template <typename... Args>
    T* New(Args&&... args) {
        void* slot = core.Allocate();
        if (slot == nullptr) {
            return nullptr;
        }
        T* object = ::new (slot) T(std::forward<Args>(args)...);
        live.fetch_add(1, std::memory_order_relaxed);
        return object;
    }

    // False when the object was not a live object of this pool; it is then left alone.
    bool Delete(T* object) {
        if (object == nullptr || !core.Claim(object)) {
            return false;
        }
        object->~T();
        core.Return(object);
        live.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    size_t GetLiveCount() const { return live.load(std::memory_order_relaxed); }
    BlockPoolCore& GetCore() { return core; }

private:
    BlockPoolCore core;
    std::atomic<size_t> live{0};
};

}  // namespace zubo
