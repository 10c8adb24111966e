/*
 * Hands out raw storage for audio events from blocks of fixed size. Take pops a free index off a
 * block's stack, and Give pushes it back, reaching the block through the header pointer kept
 * behind the storage in the record. Neither runs an event's constructor or destructor. Both change
 * the shared block list and the stacks under the lock.
 */
#include "engine/audio/module/audio_event_pool.h"

#include <algorithm>
#include <new>

#include "engine/audio/module/audio_event.h"
#include "engine/utils/log_front.h"

namespace zubo::audio {
namespace {

constexpr uint32_t kGuardBefore = 0x41554456;
constexpr uint32_t kGuardAfter = 0x45564e54;

}  // namespace

struct AudioEventPool::Block {
    struct Header;
    struct Record {
        // Must stay the first member: Give turns the storage pointer straight back into a record
        // pointer.
        alignas(AudioEvent) unsigned char storage[sizeof(AudioEvent)];
        uint32_t guards[2];
        Header* header;
        uint32_t index;
    };
    struct Header {
        Block* base;
        uint32_t zero[2];
        uint32_t freeCount;
        uint32_t freeIndices[kRecordsPerBlock];
    };
    Record records[kRecordsPerBlock];
    Header header;
};

AudioEventPool::AudioEventPool() { blocks.push_back(NewBlock()); }

AudioEventPool::~AudioEventPool() {
    for (Block* block : blocks)
        delete block;
}

// Take calls this with the lock held, and a std::mutex cannot be locked twice by one thread, so
// this must not lock.
AudioEventPool::Block* AudioEventPool::NewBlock() {
    auto* block = new Block;
    block->header.base = block;
    block->header.zero[0] = block->header.zero[1] = 0;
    block->header.freeCount = kRecordsPerBlock;
    // Filled from 255 down to 0, so 0 is on top.
    for (uint32_t i = 0; i < kRecordsPerBlock; ++i) {
        block->header.freeIndices[i] = kRecordsPerBlock - 1 - i;
        Block::Record& record = block->records[i];
        record.guards[0] = kGuardBefore;
        record.guards[1] = kGuardAfter;
        record.header = &block->header;
        record.index = i;
    }
    return block;
}

void* AudioEventPool::Take() {
    std::lock_guard<std::mutex> guard(lock);
    auto found = std::find_if(blocks.begin(), blocks.end(), [](Block* b) { return b->header.freeCount > 0; });
    Block* block = found != blocks.end() ? *found : blocks.emplace_back(NewBlock());
    // In a new block freeCount drops from 256 to 255 and freeIndices[255] is 0; the next Take
    // reads slot 254 and gets 1.
    const uint32_t index = block->header.freeIndices[--block->header.freeCount];
    return block->records[index].storage;
}

void AudioEventPool::Give(void* storage) {
    std::lock_guard<std::mutex> guard(lock);
    auto* record = reinterpret_cast<Block::Record*>(storage);
    const bool known = std::any_of(blocks.begin(), blocks.end(), [record](Block* b) {
        return record >= b->records && record < b->records + kRecordsPerBlock;
    });
    // The address test comes first, so the guards and header of a pointer outside the blocks are
    // not read.
    if (!known || record->guards[0] != kGuardBefore || record->guards[1] != kGuardAfter ||
        record->header->freeCount >= kRecordsPerBlock) {
        common::LogError("Fatal Error! invalid memory!");
        return;
    }
    Block::Header& header = *record->header;
    header.freeIndices[header.freeCount++] = record->index;
    if (header.freeCount == kRecordsPerBlock && blocks.size() > 1) {
        // The header lies inside the block, so the list entry goes first and the delete is the
        // header's last use.
        blocks.erase(std::find(blocks.begin(), blocks.end(), header.base));
        delete header.base;
    }
}

size_t AudioEventPool::BlockCount() {
    std::lock_guard<std::mutex> guard(lock);
    return blocks.size();
}

size_t AudioEventPool::ByteCount() {
    std::lock_guard<std::mutex> guard(lock);
    return blocks.size() * BlockBytes();
}

size_t AudioEventPool::RecordBytes() { return sizeof(Block::Record); }

size_t AudioEventPool::BlockBytes() { return sizeof(Block); }

}  // namespace zubo::audio
