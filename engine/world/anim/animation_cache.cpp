/*
 * Keeps sampled bone poses so that models playing the same animation can share them. A
 * reference-counted entry borrows chunks of slot numbers from one shared pool, created when it is
 * first needed. A pose's number within its entry, row * rowLength + column, picks a chunk and a
 * place in it, and the slot number found there leads to the pose block. An entry is acquired
 * first, then given chunks, then written and read, and its chunks return to the pool with the last
 * reference. The mutex is not recursive, so the private helpers expect it to be held already.
 */
#include "engine/world/anim/animation_cache.h"

#include <cmath>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"

namespace zubo::world {

AnimationCacheBuffer::AnimationCacheBuffer(uint16_t blocksPerChunk, uint16_t chunkCount)
    : blocksPerChunk(blocksPerChunk),
      chunkCount(chunkCount),
      slots(static_cast<size_t>(blocksPerChunk) * chunkCount),
      usedBits(slots.size(), false) {
    freeChunks.reserve(chunkCount);
    for (uint32_t c = 0; c < chunkCount; ++c) {
        PoseChunk chunk(blocksPerChunk);
        for (uint32_t i = 0; i < blocksPerChunk; ++i) {
            // Slot numbers run on from chunk to chunk: with 1024 blocks per chunk, chunk 2 holds
            // 2048 to 3071. They must fit 16 bits, which the registry's 50 chunks do with 51199 as
            // the highest.
            chunk[i] = static_cast<uint16_t>(c * blocksPerChunk + i);
        }
        freeChunks.push_back(std::move(chunk));
    }
}

// Frees the pose blocks but leaves the free list alone, so chunks already handed out stay with
// their holders.
void AnimationCacheBuffer::Clear() {
    for (auto& slot : slots) {
        slot.reset();
    }
    usedBits.assign(slots.size(), false);
    usedCount = 0;
}

bool AnimationCacheBuffer::GetBlock(uint32_t slot, PoseBlock& out) const {
    // The used bit decides, not the pointer: a released slot keeps its old block in memory, and
    // that pose must not be read by the next holder.
    if (slot >= slots.size() || !usedBits[slot]) {
        return false;
    }
    out = *slots[slot];
    return true;
}

bool AnimationCacheBuffer::SetBlock(uint32_t slot, const Matrix& boneMatrix, const Vector3& position, uint32_t word) {
    if (slot >= slots.size()) {
        return false;
    }
    // The first use of a slot allocates its block; later uses overwrite it in place, even after
    // the slot has changed hands.
    if (!slots[slot]) {
        StoreBlock(slot, boneMatrix, position, word);
        return true;
    }
    *slots[slot] = {Quaternion::FromRotationMatrix(boneMatrix), position, word};
    const bool wasClear = !usedBits[slot];
    usedBits[slot] = true;
    return wasClear;
}

void AnimationCacheBuffer::StoreBlock(uint32_t slot, const Matrix& boneMatrix, const Vector3& position, uint32_t word) {
    if (slot >= slots.size()) {
        return;
    }
    slots[slot] = std::make_unique<PoseBlock>(PoseBlock{Quaternion::FromRotationMatrix(boneMatrix), position, word});
    usedBits[slot] = true;
    // Counts allocated blocks rather than readable poses, so releasing chunks does not lower it.
    ++usedCount;
}

void AnimationCacheBuffer::AllocateChunks(std::vector<PoseChunk>& out, uint32_t blockCount) {
    // Rounds up: with 1024 blocks per chunk, 1024 poses need one chunk and 1025 need (1025 + 1023)
    // / 1024 = 2.
    const size_t needed = (static_cast<size_t>(blockCount) + blocksPerChunk - 1) / blocksPerChunk;
    if (needed > freeChunks.size()) {
        return;
    }
    for (size_t i = 0; i < needed; ++i) {
        out.push_back(std::move(freeChunks[i]));
    }
    // The moved-from chunks at the front are empty vectors now and must leave the list, or they
    // would be handed out again without slots.
    freeChunks.erase(freeChunks.begin(), freeChunks.begin() + static_cast<std::ptrdiff_t>(needed));
}

void AnimationCacheBuffer::ReleaseChunks(std::vector<PoseChunk>& chunks) {
    for (PoseChunk& chunk : chunks) {
        for (uint16_t slot : chunk) {
            if (slot < usedBits.size()) {
                // Only the bit is cleared; the block stays allocated for the slot's next holder.
                usedBits[slot] = false;
            }
        }
        freeChunks.push_back(std::move(chunk));
    }
    chunks.clear();
}

AnimationCache& AnimationCache::Instance() {
    static AnimationCache cache;
    return cache;
}

bool AnimationCache::Acquire(uint32_t modelKey, uint16_t animIndex, bool create) {
    std::lock_guard<std::mutex> guard(mutex);
    Entry& entry = entries[KeyOf(modelKey, animIndex)];
    // The entry gets its pool on the first reference and only with create set; later calls just
    // raise the count.
    if (entry.references++ == 0 && create) {
        if (!shared) {
            shared = std::make_unique<AnimationCacheBuffer>(kBlocksPerChunk, kChunkCount);
        }
        entry.buffer = shared.get();
    }
    return true;
}

AnimationCache::Entry* AnimationCache::Find(uint32_t modelKey, uint16_t animIndex) {
    // The returned pointer is used after the lock is gone. An unordered_map keeps its elements in
    // place when it grows, so the pointer holds until the entry's last release or ClearAll.
    std::lock_guard<std::mutex> guard(mutex);
    auto found = entries.find(KeyOf(modelKey, animIndex));
    return found == entries.end() ? nullptr : &found->second;
}

bool AnimationCache::Release(uint32_t modelKey, uint16_t animIndex) {
    std::lock_guard<std::mutex> guard(mutex);
    auto found = entries.find(KeyOf(modelKey, animIndex));
    if (found == entries.end()) {
        return false;
    }
    if (--found->second.references <= 0) {
        ReleaseEntryChunks(found->second);
        entries.erase(found);
    }
    return true;
}

bool AnimationCache::HasChunks(const Entry& entry) {
    std::lock_guard<std::mutex> guard(mutex);
    return !entry.chunks.empty();
}

void AnimationCache::AllocateChunks(Entry& entry, uint32_t blockCount) {
    std::lock_guard<std::mutex> guard(mutex);
    // An entry that already has chunks keeps them, so repeated calls take nothing more from the
    // pool. When too few chunks are free the entry stays empty, which HasChunks reveals.
    if (entry.buffer != nullptr && entry.chunks.empty()) {
        entry.buffer->AllocateChunks(entry.chunks, blockCount);
    }
}

bool AnimationCache::SlotOf(const Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength,
                            uint32_t& slot) const {
    const uint64_t number = static_cast<uint64_t>(row) * rowLength + column;
    // Without a buffer the divisor is 1, which keeps the division valid until the check below
    // refuses the entry.
    const uint64_t perChunk = entry.buffer != nullptr ? entry.buffer->BlocksPerChunk() : 1;
    const uint64_t chunk = number / perChunk;
    // A number past 16 bits would wrap onto another bone's pose: refuse it instead.
    if (entry.buffer == nullptr || number > 0xFFFF || chunk >= entry.chunks.size()) {
        common::LogError("Quaternion Block idx %d > Block num %d", static_cast<int>(chunk),
                         static_cast<int>(entry.chunks.size()));
        return false;
    }
    // For row 30, column 5 and a row length of 60 the number is 1805: chunk 1 of 1024 blocks,
    // place 1805 - 1024 = 781.
    slot = entry.chunks[chunk][number - chunk * perChunk];
    return true;
}

bool AnimationCache::GetEntryBlock(const Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength,
                                   PoseBlock& out) {
    std::lock_guard<std::mutex> guard(mutex);
    uint32_t slot = 0;
    return SlotOf(entry, column, row, rowLength, slot) && entry.buffer->GetBlock(slot, out);
}

bool AnimationCache::GetEntryRow(const Entry& entry, uint32_t row, uint32_t rowLength, PoseBlock* out) {
    std::lock_guard<std::mutex> guard(mutex);
    for (uint32_t column = 0; column < rowLength; ++column) {
        uint32_t slot = 0;
        // Stops at the first missing pose; the columns before it have already been written to out,
        // so a caller must ignore the contents after false.
        if (!SlotOf(entry, column, row, rowLength, slot) || !entry.buffer->GetBlock(slot, out[column])) {
            return false;
        }
    }
    return true;
}

bool AnimationCache::SetEntryBlock(Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength,
                                   const Matrix& boneMatrix, const Vector3& position, uint32_t word) {
    std::lock_guard<std::mutex> guard(mutex);
    uint32_t slot = 0;
    if (!SlotOf(entry, column, row, rowLength, slot)) {
        return false;
    }
    // False here also means that the slot already held a pose. The new pose was still stored, but
    // filledCount counts a slot just once.
    if (!entry.buffer->SetBlock(slot, boneMatrix, position, word)) {
        return false;
    }
    ++entry.filledCount;
    return true;
}

void AnimationCache::ReleaseEntryChunks(Entry& entry) {
    if (entry.buffer != nullptr) {
        entry.buffer->ReleaseChunks(entry.chunks);
    }
    entry.chunks.clear();
    // The flags must go with the chunks, or a frame would count as complete after its poses were
    // given up.
    entry.completeFrames.clear();
}

bool AnimationCache::IsFrameComplete(const Entry& entry, uint32_t frame) {
    std::lock_guard<std::mutex> guard(mutex);
    return !entry.chunks.empty() && frame < entry.completeFrames.size() && entry.completeFrames[frame];
}

void AnimationCache::MarkFrameComplete(Entry& entry, uint32_t frame) {
    std::lock_guard<std::mutex> guard(mutex);
    // The limit on the frame number bounds the growth of the flag list below to 65536 entries.
    if (entry.chunks.empty() || frame > 0xFFFF) {
        return;
    }
    if (frame >= entry.completeFrames.size()) {
        entry.completeFrames.resize(size_t{frame} + 1, false);
    }
    entry.completeFrames[frame] = true;
}

void AnimationCache::NoteHit(Entry& entry, bool firstOfModel) {
    std::lock_guard<std::mutex> guard(mutex);
    ++entry.hits;
    entry.hitModels += firstOfModel ? 1 : 0;
}

void AnimationCache::LogStats() {
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& [key, entry] : entries) {
        if (entry.filledCount == 0 && entry.hits == 0) {
            continue;
        }
        size_t complete = 0;
        for (const bool frame : entry.completeFrames) {
            complete += frame ? 1 : 0;
        }
        common::LogInfo("Animation cache entry %08x/%d: %d models, %d blocks, %d complete frames, %u hits by %u models",
                        static_cast<uint32_t>(key >> 16), static_cast<int>(static_cast<int16_t>(key & 0xFFFF)),
                        entry.references, entry.filledCount, static_cast<int>(complete), entry.hits, entry.hitModels);
    }
}

void AnimationCache::ClearAll() {
    std::lock_guard<std::mutex> guard(mutex);
    // Entries point into the pool and hand their chunks back to it, so it is destroyed last. The
    // next Acquire that creates a first reference builds a new one.
    for (auto& [key, entry] : entries) {
        ReleaseEntryChunks(entry);
    }
    entries.clear();
    shared.reset();
}

void AnimationCache::DumpMemStats(utils::IXmlDoc& parent) {
    std::lock_guard<std::mutex> guard(mutex);
    double bytes = 0.0;
    if (shared) {
        bytes = 5.0 * shared->SlotCount() + 2.0 * shared->SlotCount() + 28.0 * shared->UsedCount();
    }
    utils::IXmlDoc* child = parent.AddChild("AnimationCache");
    if (child != nullptr) {
        // Scaling by 2^-20 turns bytes into mebibytes: 51200 slots without any block give 7 *
        // 51200 = 358400 bytes, about 0.34.
        const float mebibytes = static_cast<float>(std::ldexp(bytes, -20));
        child->SetAttrFloat(nullptr, "mem_size", &mebibytes);
        child->Release();
    }
}

}  // namespace zubo::world
