/*
 * Declares a pool for geometry that is rewritten each frame, together with the interface through
 * which callers reserve space, fetch write addresses and switch draw merging. Allocation ids tie
 * these steps together: Allocate creates them, the pointer getters and Draw look them up, and
 * BeginFrame makes them invalid. Frame control and drawing are on the concrete class only.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/render/vertex/stream_buffer_set.h"
#include "engine/render/vertex/vertex_buffer_base.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

class IVertexPoolDynamic {
public:
    virtual ~IVertexPoolDynamic() = default;
    // VertexBufferMgr destroys the pool.
    virtual void Release() = 0;
    // The pool has none.
    virtual VertexFormat* GetFormat() = 0;
    // -1 when the allocation is larger than a chunk or no chunk can be made.
    virtual int32_t Allocate(uint32_t vertexCount, uint32_t primitiveCount, VertexFormat* format,
                             uint32_t primitiveType) = 0;
    virtual void GetVertexPointer(int32_t allocation, uint32_t stream, void** out) = 0;
    virtual void GetIndexPointer(int32_t allocation, void** out) = 0;
    virtual void SetMergeDraws(bool on) = 0;
};

// Geometry rebuilt every frame, written straight into large mapped chunks by a bump allocator.
class VertexPoolDynamic final : public VertexBufferBase, public IVertexPoolDynamic {
public:
    static constexpr uint8_t kChunkStreamFlags = 6;

    // What one Allocate call reserved. Pointer lookup and drawing work from this record alone, so
    // it holds the chunk numbers as well as the positions inside them.
    struct Allocation {
        uint32_t vertexChunk = 0;
        uint32_t indexChunk = 0;
        uint32_t baseVertex = 0;
        uint32_t primitiveCount = 0;
        uint32_t vertexCount = 0;
        // Counted in indices from the start of the index chunk, not in bytes.
        uint32_t firstIndex = 0;
        // A plain pointer that is read again when drawing, so the format has to outlive the
        // frame's draws.
        VertexFormat* format = nullptr;
        uint32_t primitiveType = 0;
        // Counted in bytes from the start of the vertex chunk.
        uint32_t byteOffset = 0;
    };

    VertexPoolDynamic(uint32_t vertexChunkBytes, uint32_t indexChunkCount, std::string name);
    ~VertexPoolDynamic() override;

    void Release() override;
    VertexFormat* GetFormat() override { return nullptr; }
    int32_t Allocate(uint32_t vertexCount, uint32_t primitiveCount, VertexFormat* format,
                     uint32_t primitiveType) override;
    void GetVertexPointer(int32_t allocation, uint32_t stream, void** out) override;
    void GetIndexPointer(int32_t allocation, void** out) override;
    // Read while Draw runs, so it affects later draws and not how space is allocated.
    void SetMergeDraws(bool on) override { mergeDraws = on; }

    bool CreateResources() override;
    void ReleaseResources() override;
    bool RestoreResources() override;
    void ReleaseDeviceBuffers() override;

    void BeginFrame();
    void EndFrame();
    void Draw(const std::vector<int32_t>& allocations);

    uint32_t GetVertexChunkBytes() const { return vertexChunkBytes; }
    uint32_t GetIndexChunkCount() const { return indexChunkCount; }
    size_t GetVertexChunkTotal() const { return vertexChunks.size(); }
    size_t GetIndexChunkTotal() const { return indexChunks.size(); }
    // The list grows with each successful Allocate and is emptied by BeginFrame, so references to
    // its elements should not be held across either.
    const std::vector<Allocation>& GetAllocations() const { return allocations; }
    // Bytes of the chunk buffers that exist.
    HeldBytes GetHeldBytes() const;

private:
    bool OpenVertexChunk();
    bool OpenIndexChunk();
    // Back to back in one vertex chunk, so one draw covers both.
    bool Follows(const Allocation& previous, const Allocation& next) const;
    void DrawRun(const Allocation& first, uint32_t primitives, uint32_t vertices);

    uint32_t vertexChunkBytes;
    // Zero means a pool without indices: no index chunk is opened and draws are not indexed.
    uint32_t indexChunkCount;
    std::vector<StreamBufferSet> vertexChunks;
    // Runs parallel to vertexChunks, one entry per chunk, and is null while that chunk is not
    // mapped.
    std::vector<uint8_t*> vertexMapped;
    // The value -1 means no chunk is open yet in this frame, which makes the first allocation open
    // chunk 0.
    int32_t currentVertexChunk = -1;
    uint32_t usedBytes = 0;
    std::vector<RefPtr<device::DeviceIndexBuffer>> indexChunks;
    std::vector<uint8_t*> indexMapped;
    int32_t currentIndexChunk = -1;
    // Fill level of the current index chunk in indices. Like usedBytes, it restarts at zero
    // whenever a chunk is opened.
    uint32_t usedIndices = 0;
    std::vector<Allocation> allocations;
    bool mergeDraws = false;
};

}  // namespace zubo::render
