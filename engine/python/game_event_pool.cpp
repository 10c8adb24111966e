#include "engine/python/game_event_pool.h"

#include <cstring>
#include <new>

#include "engine/utils/log_front.h"

namespace zubo::game {
namespace {

constexpr size_t kSlotAlignment = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t value, size_t to) { return (value + to - 1) / to * to; }

}  // namespace

struct GameEventPool::SlotTrailer {
    uint32_t guard[2];
    Chunk* chunk;
    uint32_t index;
    // Set while the slot is handed out, so that a second give-back is caught.
    uint32_t inUse;
};

struct GameEventPool::Chunk {
    unsigned char* base;
    Chunk* next;
    Chunk* previous;
    uint32_t freeCount;
    uint32_t freeStack[kSlotsPerChunk];
};

GameEventPool::GameEventPool(size_t objectSize)
    : objectArea(RoundUp(objectSize, alignof(SlotTrailer))),
      slotSize(RoundUp(objectArea + sizeof(SlotTrailer), kSlotAlignment)) {}

GameEventPool::~GameEventPool() {
    while (first != nullptr) {
        ReleaseChunk(first);
    }
}

GameEventPool::SlotTrailer* GameEventPool::TrailerOf(void* object) const {
    return reinterpret_cast<SlotTrailer*>(static_cast<unsigned char*>(object) + objectArea);
}

GameEventPool::Chunk* GameEventPool::CreateChunk() {
    const size_t slotsBytes = slotSize * kSlotsPerChunk;
    const size_t bytes = slotsBytes + sizeof(Chunk);
    auto* block = static_cast<unsigned char*>(::operator new(bytes, std::align_val_t(kSlotAlignment), std::nothrow));
    if (block == nullptr) {
        return nullptr;
    }
    auto* chunk = new (block + slotsBytes) Chunk();
    chunk->base = block;
    chunk->next = nullptr;
    chunk->previous = nullptr;
    chunk->freeCount = kSlotsPerChunk;
    // Index 0 sits on top, so it is taken first.
    for (uint32_t i = 0; i < kSlotsPerChunk; ++i) {
        chunk->freeStack[i] = kSlotsPerChunk - 1 - i;
    }
    for (uint32_t i = 0; i < kSlotsPerChunk; ++i) {
        auto* trailer = new (block + i * slotSize + objectArea) SlotTrailer();
        trailer->guard[0] = kGuardOver;
        trailer->guard[1] = kGuardStep;
        trailer->chunk = chunk;
        trailer->index = i;
        trailer->inUse = 0;
    }
    ++chunkCount;
    totalBytes += bytes;
    return chunk;
}

void GameEventPool::ReleaseChunk(Chunk* chunk) {
    if (chunk->previous != nullptr) {
        chunk->previous->next = chunk->next;
    } else {
        first = chunk->next;
    }
    if (chunk->next != nullptr) {
        chunk->next->previous = chunk->previous;
    } else {
        last = chunk->previous;
    }
    --chunkCount;
    totalBytes -= slotSize * kSlotsPerChunk + sizeof(Chunk);
    ::operator delete(chunk->base, std::align_val_t(kSlotAlignment));
}

void* GameEventPool::Take() {
    unsigned char* slot = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (first == nullptr) {
            first = last = CreateChunk();
            if (first == nullptr) {
                return nullptr;
            }
        }
        Chunk* chunk = first;
        while (chunk != nullptr && chunk->freeCount == 0) {
            chunk = chunk->next;
        }
        if (chunk == nullptr) {
            chunk = CreateChunk();
            if (chunk == nullptr) {
                return nullptr;
            }
            chunk->previous = last;
            last->next = chunk;
            last = chunk;
        }
        --chunk->freeCount;
        const uint32_t index = chunk->freeStack[chunk->freeCount];
        slot = chunk->base + index * slotSize;
        TrailerOf(slot)->inUse = 1;
        ++liveCount;
    }
    std::memset(slot, 0, objectArea);
    return slot;
}

void GameEventPool::GiveBack(void* object) {
    if (object == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    SlotTrailer* trailer = TrailerOf(object);
    if (trailer->guard[0] != kGuardOver || trailer->guard[1] != kGuardStep) {
        common::LogError("Fatal Error! invalid memory!");
        --liveCount;
        return;
    }
    // A slot given back twice must not enter the free stack twice.
    if (trailer->inUse != 1) {
        common::LogError("Fatal Error! invalid memory!");
        return;
    }
    trailer->inUse = 0;
    --liveCount;
    Chunk* chunk = trailer->chunk;
    if (chunk->freeCount >= kSlotsPerChunk) {
        common::LogError("Fatal Error! invalid memory!");
        return;
    }
    chunk->freeStack[chunk->freeCount] = trailer->index;
    ++chunk->freeCount;
    if (chunk->freeCount == kSlotsPerChunk) {
        ReleaseChunk(chunk);
    }
}

uint32_t GameEventPool::GetChunkCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return chunkCount;
}

uint32_t GameEventPool::GetLiveCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return liveCount;
}

size_t GameEventPool::GetTotalBytes() const {
    std::lock_guard<std::mutex> guard(lock);
    return totalBytes;
}

}  // namespace zubo::game
