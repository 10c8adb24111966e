/*
 * Declares a pool that puts many meshes into shared vertex and index buffers, and the abstract
 * interface callers use it through. Callers hold block ids, set the data sources, commit the
 * blocks and list those to draw. The pool is also the host of its two arrangers, which reach block
 * records and sizes through the private SegmentHost side. Update brings placements and device
 * storage up to date, and Draw joins listed blocks into common device draws where their placements
 * allow it.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/vertex/block_arrangers.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/vertex/segment_host.h"
#include "engine/render/vertex/vertex_block.h"
#include "engine/render/vertex/vertex_buffer_base.h"
#include "engine/render/vertex/vertex_segment.h"

namespace zubo::device {
class DeviceVertexFormat;
struct StreamBoundState;
}  // namespace zubo::device

namespace zubo::render {

class IInstanceInfo;

// The ids from AllocBlock are the handles for the other calls. In VertexPool, a setter or dirty
// mark given an id that is out of range or free does nothing; AddToDrawList stores its ids
// unchecked.
class IVertexPool {
public:
    // VertexBufferMgr destroys the pool.
    virtual void Release() = 0;
    virtual VertexFormat* GetFormat() = 0;
    virtual bool IsRestored(uint32_t unused) = 0;
    virtual int32_t AllocBlock(uint32_t vertexCount, uint32_t primitiveCount) = 0;
    virtual void FreeBlock(int32_t block) = 0;
    virtual void ClearBlocks() = 0;
    // False when the id is not in use or the format has no element with that usage.
    virtual bool SetElementData(int32_t block, uint32_t usage, const void* data) = 0;
    virtual bool SetStreamData(int32_t block, uint32_t stream, const void* data) = 0;
    virtual void SetIndexData(int32_t block, const uint16_t* indices, uint32_t indexBaseVertex) = 0;
    virtual void SetDataProvider(int32_t block, std::unique_ptr<IBlockDataProvider> provider) = 0;
    // Needed again after SetElementData, SetStreamData or SetIndexData, as these take the block
    // out of the arranged state.
    virtual void Commit(int32_t block, uint32_t flags) = 0;
    // Flag 1 frees the vertex placements, flag 2 the index placements.
    virtual void Rearrange(uint32_t flags) = 0;
    virtual void RearrangeAll() = 0;
    virtual void MarkBlockDirty(int32_t block) = 0;
    virtual void MarkStreamDirty(int32_t block, uint32_t stream) = 0;
    virtual void MarkIndicesDirty(int32_t block) = 0;
    virtual void PrepareDraw() = 0;
    virtual void SetPackByDrawList(bool on) = 0;
    virtual void AddToDrawList(const int32_t* ids, uint32_t count) = 0;
    // Only while the block's class is unset.
    virtual void SetBlockClass(int32_t block, uint32_t low, uint32_t high) = 0;
    virtual void SetBlockRepeat(int32_t block, uint32_t count) = 0;
    virtual void EnableDrawStatistics() = 0;
    virtual void* GetMappedElementPointer(int32_t block, uint32_t element) = 0;
    virtual void SetStreamRecordFlag(uint8_t value, int32_t block, uint32_t element) = 0;

protected:
    // Protected and not virtual, so a pool cannot be deleted through this interface; Release is
    // the way to end it.
    ~IVertexPool() = default;
};

// Many small meshes packed into shared segments: blocks are placed by the pool's arrangers, only what
// changed is uploaded, and neighbouring blocks are drawn together.
class VertexPool final : public VertexBufferBase, public IVertexPool, private SegmentHost {
public:
    VertexPool(VertexFormat* format, uint32_t primitiveType, uint32_t verticesPerSegment, uint32_t primitivesPerSegment,
               std::string name, ArrangerPolicy policy);
    ~VertexPool() override;

    void Release() override;
    VertexFormat* GetFormat() override { return format; }
    // The argument has no effect. RestoreResources sets the flag when it meets no failure;
    // releasing storage or resizing a segment clears it.
    bool IsRestored(uint32_t) override { return restored != 0; }
    int32_t AllocBlock(uint32_t vertexCount, uint32_t primitiveCount) override;
    void FreeBlock(int32_t block) override;
    void ClearBlocks() override;
    bool SetElementData(int32_t block, uint32_t usage, const void* data) override;
    bool SetStreamData(int32_t block, uint32_t stream, const void* data) override;
    void SetIndexData(int32_t block, const uint16_t* indices, uint32_t indexBaseVertex) override;
    void SetDataProvider(int32_t block, std::unique_ptr<IBlockDataProvider> provider) override;
    void Commit(int32_t block, uint32_t flags) override;
    void Rearrange(uint32_t flags) override;
    void RearrangeAll() override;
    void MarkBlockDirty(int32_t block) override;
    void MarkStreamDirty(int32_t block, uint32_t stream) override;
    void MarkIndicesDirty(int32_t block) override;
    void PrepareDraw() override;
    // Changes how a plain Draw groups blocks: all listed blocks in the same segments form one
    // batch, instead of runs of neighbours.
    void SetPackByDrawList(bool on) override { packByDrawList = on; }
    bool IsPackedByDrawList() const { return packByDrawList; }
    void AddToDrawList(const int32_t* ids, uint32_t count) override;
    void SetBlockClass(int32_t block, uint32_t low, uint32_t high) override;
    void SetBlockRepeat(int32_t block, uint32_t count) override;
    void EnableDrawStatistics() override { drawStatistics = true; }
    void* GetMappedElementPointer(int32_t block, uint32_t element) override;
    void SetStreamRecordFlag(uint8_t value, int32_t block, uint32_t element) override;

    bool CreateResources() override;
    void ReleaseResources() override;
    bool RestoreResources() override;
    void ReleaseDeviceBuffers() override;

    // Pending frees, the arrangers' upkeep, then missing device storage.
    void Update();
    // The pool does not own the source. Null means a plain draw; otherwise its instancing type
    // picks the device format and the way of drawing.
    void SetInstanceSource(IInstanceInfo* source) { instanceSource = source; }
    void Draw(const std::vector<int32_t>& blocks);

    const VertexBlock* GetBlock(int32_t block) const;
    const SegmentList<VertexSegment>& GetVertexSegments() const { return vertexSegments; }
    const SegmentList<IndexSegment>& GetIndexSegments() const { return indexSegments; }
    const DrawStatistics& GetStatistics() const { return statistics; }
    bool IsPacked() const { return packed; }
    // Bytes of the device buffers of every segment.
    HeldBytes GetHeldBytes() const;

    // The walk of the skin cache and the plain draw: runs of blocks in the same segments, each the
    // index-segment successor of the one before.
    struct Batch {
        // FillBatch takes the segments, the first index and the vertex base of the whole batch
        // from this block.
        int32_t first = kNoBlock;
        uint32_t primitiveCount = 0;
        uint32_t vertexCount = 0;
    };
    std::vector<Batch> CutBatches(const std::vector<int32_t>& blocks);
    // Fills the bound state of a batch with the pool's streams at stride times the base; false when
    // its segments have no device storage.
    bool FillBatch(const Batch& batch, device::StreamBoundState& bound);
    // One device draw of the pool, counted while its statistics are on.
    void CountDraw(uint32_t primitives);

private:
    // Unchecked, so the arrangers must pass ids that exist.
    VertexBlock& Block(int32_t id) override { return blocks[id]; }
    int32_t NewHole() override;
    void ReleaseHole(int32_t id) override;
    uint32_t GetSegmentStep(uint32_t kind) const override;
    uint32_t GetPrimitiveType() const override { return primitiveType; }
    const VertexFormat& GetSegmentFormat() const override { return *format; }
    void OnSegmentResized() override;

    VertexBlock* Find(int32_t block);
    void ResetRecord(VertexBlock& record);
    void ProcessPendingFrees();
    void Unplace(int32_t block, uint32_t flags);
    bool Joins(const VertexBlock& previous, const VertexBlock& next, int32_t nextId) const;
    void MakeArrangers();
    void MarkSegmentBlocksDirty(int32_t firstBlock, uint32_t kind);
    void UploadVertexSegment(VertexSegment& segment);
    void UploadStream(VertexSegment& segment, uint32_t stream);
    bool WriteBlockStream(VertexBlock& block, uint32_t stream, uint8_t* vertex);
    void UploadIndexSegment(IndexSegment& segment);
    uint32_t WriteBlockIndices(VertexBlock& block, uint16_t* out, uint32_t room, bool repeat);
    void DrawBatches(const std::vector<int32_t>& list, device::DeviceVertexFormat* deviceFormat);
    void DrawInstanced(const std::vector<int32_t>& list, device::DeviceVertexFormat* deviceFormat);
    void Submit(device::StreamBoundState& bound, uint32_t primitives);

    // Maps a usage to its declaration index, which in turn indexes elementStreams and a block's
    // elementSources.
    std::map<uint32_t, uint32_t> usageElements;
    std::vector<uint32_t> elementStreams;
    // A deque, because growing it at the end leaves references to existing records valid; a vector
    // could move them while a caller holds one.
    std::deque<VertexBlock> blocks;
    std::vector<int32_t> freeIds;
    // Ids freed but still placed; they reach freeIds only after Unplace has run for them.
    std::vector<int32_t> pendingFrees;
    std::vector<int32_t> drawList;
    // AddToDrawList compares new ids with this list, position by position, to decide whether
    // unchanged can stay set.
    std::vector<int32_t> previousDrawList;
    bool packByDrawList = false;
    uint32_t verticesPerSegment;
    uint32_t primitivesPerSegment;
    // Handed to the arrangers' Maintain. FreeBlock clears it, since the freed block will leave a
    // gap, and RearrangeAll sets it.
    bool packed = true;
    // Gates only this pool's own counters; the frame totals are counted either way.
    bool drawStatistics = false;
    ArrangerPolicy policy;
    SegmentList<VertexSegment> vertexSegments;
    SegmentList<IndexSegment> indexSegments;
    // Declared after the segment lists they were made with, so the arrangers are destroyed first.
    std::unique_ptr<BlockArranger<VertexSegment>> vertexArranger;
    std::unique_ptr<BlockArranger<IndexSegment>> indexArranger;
    IInstanceInfo* instanceSource = nullptr;
    DrawStatistics statistics;
};

}  // namespace zubo::render
