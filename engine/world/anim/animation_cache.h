#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// One cached bone pose: the rotation of the bone matrix, its position and the caller's word.
struct PoseBlock {
    Quaternion rotation;
    Vector3 position;
    uint32_t word = 0;
};

// A list of slot numbers handed to one cache entry.
using PoseChunk = std::vector<uint16_t>;

// A pool of fixed-size pose blocks, handed out in chunks. Not locked itself: the registry that
// owns it serialises every use.
class AnimationCacheBuffer {
public:
    AnimationCacheBuffer(uint16_t blocksPerChunk, uint16_t chunkCount);
    virtual ~AnimationCacheBuffer() = default;

    virtual void Clear();
    virtual bool GetBlock(uint32_t slot, PoseBlock& out) const;
    // True only when the slot held no pose before.
    virtual bool SetBlock(uint32_t slot, const Matrix& boneMatrix, const Vector3& position, uint32_t word);
    virtual void StoreBlock(uint32_t slot, const Matrix& boneMatrix, const Vector3& position, uint32_t word);

    // The first ceil(blockCount / blocksPerChunk) free chunks, or none when too few are free.
    void AllocateChunks(std::vector<PoseChunk>& out, uint32_t blockCount);
    void ReleaseChunks(std::vector<PoseChunk>& chunks);

    uint16_t BlocksPerChunk() const { return blocksPerChunk; }
    uint32_t SlotCount() const { return static_cast<uint32_t>(slots.size()); }
    uint32_t UsedCount() const { return usedCount; }
    size_t FreeChunkCount() const { return freeChunks.size(); }

private:
    uint16_t blocksPerChunk;
    uint16_t chunkCount;
    uint32_t usedCount = 0;
    std::vector<std::unique_ptr<PoseBlock>> slots;
    std::vector<bool> usedBits;
    std::vector<PoseChunk> freeChunks;
};

// The process-wide registry of cached poses by (model key, animation index). Models update on
// several workers, so every call takes the registry's lock, which also guards the pool.
class AnimationCache {
public:
    static constexpr uint16_t kBlocksPerChunk = 1024;
    static constexpr uint16_t kChunkCount = 50;

    struct Entry {
        AnimationCacheBuffer* buffer = nullptr;
        std::vector<PoseChunk> chunks;
        uint16_t filledCount = 0;
        uint8_t flag = 0;
        int32_t references = 0;
        // Frames whose every bone a processor-skinned model stored: those are read, not sampled.
        std::vector<bool> completeFrames;
        // Frames read back whole, and the models that read at least one.
        uint32_t hits = 0;
        uint32_t hitModels = 0;
    };

    static AnimationCache& Instance();

    bool Acquire(uint32_t modelKey, uint16_t animIndex, bool create);
    Entry* Find(uint32_t modelKey, uint16_t animIndex);
    bool Release(uint32_t modelKey, uint16_t animIndex);
    bool HasChunks(const Entry& entry);
    // Chunks enough for blockCount poses from the entry's buffer.
    void AllocateChunks(Entry& entry, uint32_t blockCount);
    bool GetEntryBlock(const Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength, PoseBlock& out);
    bool SetEntryBlock(Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength, const Matrix& boneMatrix,
                       const Vector3& position, uint32_t word);
    // A whole row of rowLength blocks under one lock; false when any is missing.
    bool GetEntryRow(const Entry& entry, uint32_t row, uint32_t rowLength, PoseBlock* out);
    bool IsFrameComplete(const Entry& entry, uint32_t frame);
    void MarkFrameComplete(Entry& entry, uint32_t frame);
    void NoteHit(Entry& entry, bool firstOfModel);
    // One line per entry that holds poses: its key, models, filled blocks, complete frames and hits; nothing when
    // empty.
    void LogStats();
    void ClearAll();
    void DumpMemStats(utils::IXmlDoc& parent);

private:
    AnimationCache() = default;
    static uint64_t KeyOf(uint32_t modelKey, uint16_t animIndex) {
        return (static_cast<uint64_t>(modelKey) << 16) | animIndex;
    }
    // The slot of a block number, or false with the "Quaternion Block idx" line.
    bool SlotOf(const Entry& entry, uint32_t column, uint32_t row, uint32_t rowLength, uint32_t& slot) const;
    void ReleaseEntryChunks(Entry& entry);

    std::mutex mutex;
    std::unordered_map<uint64_t, Entry> entries;
    std::unique_ptr<AnimationCacheBuffer> shared;
};

}  // namespace zubo::world
