/*
 * Hands out fixed-size slots from larger blocks, each slot followed by a trailer that records its
 * block, index and state. A linked list of blocks serves teardown, a map by base address checks
 * pointers, and a set of blocks with room supplies the next slot. A slot goes from free to in use
 * in Allocate, to claimed in Claim and back to free in Return; Release does the last two together.
 * Those steps take the lock themselves, and the helpers they call expect it held.
 */
#include "engine/utils/block_pool.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/utils/log_front.h"

namespace zubo {
namespace {

constexpr const char* kInvalidMemory = "Fatal Error! invalid memory!";

// Integer division drops the remainder: 13 with step 8 gives 20 / 8 = 2, then 16.
size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

}  // namespace

struct BlockPoolCore::Block {
    std::byte* base = nullptr;
    Block* next = nullptr;
    Block* prev = nullptr;
    uint64_t serial = 0;
    uint32_t freeCount = 0;
    // Indices handed out from the top: the most recently freed one first.
    std::unique_ptr<uint32_t[]> freeIndices;
};

bool BlockPoolCore::EarlierBlock::operator()(const Block* a, const Block* b) const { return a->serial < b->serial; }

// The stride is computed from objectBytes, so objectBytes has to be declared before it in the
// class. The alignment feeds aligned operator new and must be a power of two.
BlockPoolCore::BlockPoolCore(size_t objectSize, uint32_t slotsPerBlock, size_t alignment)
    : objectBytes(RoundUp(std::max<size_t>(objectSize, 1), alignof(Trailer))),
      stride(RoundUp(objectBytes + sizeof(Trailer), std::max(alignment, alignof(Trailer)))),
      alignment(std::max(alignment, alignof(Trailer))),
      slotsPerBlock(std::max<uint32_t>(slotsPerBlock, 1)) {}

// Frees the raw blocks even if slots are in use, running no destructors on what they hold, and
// takes no lock, so other threads must be done with the pool.
BlockPoolCore::~BlockPoolCore() {
    while (first != nullptr) {
        Block* next = first->next;
        ::operator delete (first->base, std::align_val_t{alignment});
        delete first;
        first = next;
    }
}

BlockPoolCore::Trailer* BlockPoolCore::TrailerOf(void* object) const {
    return reinterpret_cast<Trailer*>(static_cast<std::byte*>(object) + objectBytes);
}

BlockPoolCore::Block* BlockPoolCore::NewBlock() {
    auto* block = new (std::nothrow) Block;
    if (block == nullptr) {
        return nullptr;
    }
    block->base =
        static_cast<std::byte*>(::operator new (stride* slotsPerBlock, std::align_val_t{alignment}, std::nothrow));
    block->freeIndices.reset(new (std::nothrow) uint32_t[slotsPerBlock]);
    if (block->base == nullptr || block->freeIndices == nullptr) {
        ::operator delete (block->base, std::align_val_t{alignment});
        delete block;
        return nullptr;
    }
    for (uint32_t i = 0; i < slotsPerBlock; ++i) {
        // Filled in reverse because slots are taken from the top: four slots store 3, 2, 1, 0 and
        // slot 0 leaves first.
        block->freeIndices[i] = slotsPerBlock - 1 - i;
        auto* trailer = TrailerOf(block->base + stride * i);
        *trailer = Trailer{kGuardOver, kGuardStep, block, i, 0};
    }
    block->freeCount = slotsPerBlock;
    block->serial = blocksMade++;
    block->prev = last;
    (last != nullptr ? last->next : first) = block;
    last = block;
    blocks.emplace(block->base, block);
    roomy.insert(block);
    return block;
}

void BlockPoolCore::FreeBlock(Block* block) {
    (block->prev != nullptr ? block->prev->next : first) = block->next;
    (block->next != nullptr ? block->next->prev : last) = block->prev;
    blocks.erase(block->base);
    // The set orders blocks by reading their serial, so the block must leave it before being
    // deleted.
    roomy.erase(block);
    ::operator delete (block->base, std::align_val_t{alignment});
    delete block;
}

void* BlockPoolCore::Allocate() {
    common::ScopedLock guard(&lock);
    // The set is ordered by serial, so the oldest block with a free slot is used first.
    Block* block = roomy.empty() ? NewBlock() : *roomy.begin();
    if (block == nullptr) {
        return nullptr;
    }
    const uint32_t index = block->freeIndices[--block->freeCount];
    if (block->freeCount == 0) {
        roomy.erase(block);
    }
    std::byte* slot = block->base + stride * index;
    TrailerOf(slot)->inUse = 1;
    return slot;
}

// The address is placed among the blocks before its trailer is read: a pointer from elsewhere may have
// nothing readable behind it.
BlockPoolCore::Block* BlockPoolCore::SlotBlock(void* object) const {
    const auto* address = static_cast<const std::byte*>(object);
    auto above = blocks.upper_bound(address);
    if (above == blocks.begin()) {
        return nullptr;
    }
    Block* block = std::prev(above)->second;
    const size_t offset = static_cast<size_t>(address - block->base);
    // With a stride of 32 and four slots, offset 64 is a slot, 70 falls inside one and 128 lies
    // past the block.
    return offset < stride * slotsPerBlock && offset % stride == 0 ? block : nullptr;
}

bool BlockPoolCore::IsOwnedSlot(void* object) const {
    const Block* block = SlotBlock(object);
    if (block == nullptr) {
        return false;
    }
    const Trailer* trailer = TrailerOf(object);
    return trailer->guardOver == kGuardOver && trailer->guardStep == kGuardStep && trailer->block == block &&
           block->base + stride * trailer->index == object && block->freeCount < slotsPerBlock && trailer->inUse == 1;
}

// The lock is dropped on return, so the caller can finish with the object before Return frees the
// slot.
bool BlockPoolCore::Claim(void* object) {
    if (object == nullptr) {
        return false;
    }
    common::ScopedLock guard(&lock);
    if (!IsOwnedSlot(object)) {
        common::LogError("%s", kInvalidMemory);
        return false;
    }
    Trailer* trailer = TrailerOf(object);
    // Claimed but not yet returned: a second release in between is refused as well.
    trailer->inUse = 2;
    return true;
}

// Reads the trailer without searching for the block, so it must follow a successful Claim on the
// same pointer.
void BlockPoolCore::Return(void* object) {
    common::ScopedLock guard(&lock);
    Trailer* trailer = TrailerOf(object);
    if (trailer->inUse != 2) {
        common::LogError("%s", kInvalidMemory);
        return;
    }
    trailer->inUse = 0;
    Block* block = trailer->block;
    block->freeIndices[block->freeCount++] = trailer->index;
    // A count of one means the block was full until now and had left the set.
    if (block->freeCount == 1) {
        roomy.insert(block);
    }
    // An empty block is given back unless it is the last one, which stays for the next Allocate.
    if (block->freeCount == slotsPerBlock && blocks.size() > 1) {
        FreeBlock(block);
    }
}

bool BlockPoolCore::Release(void* object) {
    if (!Claim(object)) {
        return false;
    }
    Return(object);
    return true;
}

uint32_t BlockPoolCore::GetBlockCount() const {
    common::ScopedLock guard(&lock);
    return static_cast<uint32_t>(blocks.size());
}

// Counts trailers, padding and free slots too.
size_t BlockPoolCore::GetTotalBytes() const {
    common::ScopedLock guard(&lock);
    return blocks.size() * stride * slotsPerBlock;
}

}  // namespace zubo
