/*
 * Places mesh blocks in shared vertex and index segments and tracks what has to be uploaded again.
 * A block gets an id from AllocBlock, takes its sources through the setters, and becomes drawable
 * once Commit finds room for it in both kinds of segment. Records, segment chains and arrangers
 * refer to blocks by id, so a freed block leaves its segments before its id is recycled. Commit,
 * the dirty marks and newly made storage clear the unchanged flag.
 */
#include "engine/render/vertex/vertex_pool.h"

#include "engine/device/vertex_layout.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

VertexPool::VertexPool(VertexFormat* poolFormat, uint32_t type, uint32_t verticesPerSegment,
                       uint32_t primitivesPerSegment, std::string name, ArrangerPolicy policy)
    : VertexBufferBase(std::move(name)),
      verticesPerSegment(verticesPerSegment),
      primitivesPerSegment(primitivesPerSegment),
      policy(policy) {
    format = poolFormat;
    primitiveType = type;
    for (uint32_t element = 0; element < format->GetElementCount(); ++element) {
        // If two elements share a usage, the later one wins, so SetElementData reaches only that
        // one.
        usageElements[format->GetLayout()->GetDeclaration().GetElement(element).Usage()] = element;
        elementStreams.push_back(format->GetElementStream(element));
    }
    // Comes last because the arrangers get this pool as their host, and the host's getters read
    // the format and primitive type set above.
    MakeArrangers();
}

VertexPool::~VertexPool() = default;

void VertexPool::MakeArrangers() {
    vertexArranger = MakeArranger(policy, static_cast<SegmentHost&>(*this), vertexSegments);
    indexArranger = MakeArranger(policy, static_cast<SegmentHost&>(*this), indexSegments);
}

void VertexPool::Release() { VertexBufferMgr::Instance().Destroy(this); }

uint32_t VertexPool::GetSegmentStep(uint32_t kind) const {
    return kind == kVertexSegmentKind ? verticesPerSegment : primitivesPerSegment;
}

void VertexPool::OnSegmentResized() {
    resourcesReady = 0;
    restored = 0;
}

// Negative ids, ids past the end and free records give null, which is how the public methods
// ignore ids no longer in use. A recycled id passes this test and reaches the new block.
VertexBlock* VertexPool::Find(int32_t block) {
    return block >= 0 && static_cast<size_t>(block) < blocks.size() && blocks[block].state != kBlockFree
               ? &blocks[block]
               : nullptr;
}

const VertexBlock* VertexPool::GetBlock(int32_t block) const {
    return block >= 0 && static_cast<size_t>(block) < blocks.size() ? &blocks[block] : nullptr;
}

// Reuses the id released last before the deque grows: after 3 and then 7 were released, the next
// id is 7.
int32_t VertexPool::NewHole() {
    if (!freeIds.empty()) {
        const int32_t id = freeIds.back();
        freeIds.pop_back();
        ResetRecord(blocks[id]);
        return id;
    }
    blocks.emplace_back();
    return static_cast<int32_t>(blocks.size() - 1);
}

void VertexPool::ReleaseHole(int32_t id) {
    ResetRecord(blocks[id]);
    freeIds.push_back(id);
}

void VertexPool::ResetRecord(VertexBlock& record) { record = VertexBlock{}; }

int32_t VertexPool::AllocBlock(uint32_t vertexCount, uint32_t primitiveCount) {
    const int32_t id = NewHole();
    VertexBlock& record = blocks[id];
    record.vertexCount = vertexCount;
    record.primitiveCount = primitiveCount;
    record.elementSources.assign(elementStreams.size(), nullptr);
    record.streamSources.assign(format->GetStreamSlots(), nullptr);
    record.dirtyStreams = kAllStreamsDirty;
    record.indicesDirty = 1;
    record.state = kBlockAllocated;
    return id;
}

// Only queues the id. The block keeps its state and placement until ProcessPendingFrees runs, so
// it can still be drawn meanwhile and its id is not handed out again.
void VertexPool::FreeBlock(int32_t block) {
    if (Find(block) == nullptr) {
        return;
    }
    pendingFrees.push_back(block);
    packed = false;
}

// Drops the blocks at once instead of queueing them. Numbering restarts at 0, so an id kept from
// before may name a different block afterwards.
void VertexPool::ClearBlocks() {
    blocks.clear();
    freeIds.clear();
    pendingFrees.clear();
    drawList.clear();
    previousDrawList.clear();
    // Segments list blocks by id, so they go with them.
    vertexSegments.Clear();
    indexSegments.Clear();
    MakeArrangers();
    unchanged = 0;
}

// Keeps the address, not a copy, so the memory must stay valid while the block may still be
// uploaded from it. The dirty mask has one bit per stream: an element in stream 2 sets 0x4.
// CutBatches then leaves the block out until the next Commit, even though it keeps its placement.
bool VertexPool::SetElementData(int32_t block, uint32_t usage, const void* data) {
    VertexBlock* record = Find(block);
    const auto element = usageElements.find(usage);
    if (record == nullptr || element == usageElements.end()) {
        return false;
    }
    record->elementSources[element->second] = data;
    record->dirtyStreams |= 1u << elementStreams[element->second];
    record->state = kBlockNeedsArranging;
    return true;
}

bool VertexPool::SetStreamData(int32_t block, uint32_t stream, const void* data) {
    VertexBlock* record = Find(block);
    if (record == nullptr || stream >= record->streamSources.size()) {
        return false;
    }
    record->streamSources[stream] = data;
    record->dirtyStreams |= 1u << stream;
    record->state = kBlockNeedsArranging;
    return true;
}

void VertexPool::SetIndexData(int32_t block, const uint16_t* indices, uint32_t indexBaseVertex) {
    if (VertexBlock* record = Find(block)) {
        record->indices = indices;
        record->indicesDirty = 1;
        record->indexBase = indexBaseVertex;
        record->state = kBlockNeedsArranging;
    }
}

void VertexPool::SetDataProvider(int32_t block, std::unique_ptr<IBlockDataProvider> provider) {
    if (VertexBlock* record = Find(block)) {
        record->provider = std::move(provider);
    }
}

// A block becomes kBlockArranged only with both placements. The second argument has no effect,
// since the record itself shows what is missing. A block that failed is tried again by
// RearrangeAll.
void VertexPool::Commit(int32_t block, uint32_t) {
    VertexBlock* record = Find(block);
    if (record == nullptr) {
        return;
    }
    unchanged = 0;
    // A block keeps a placement it already has; only what is missing is arranged.
    if (record->segment[kVertexSegmentKind] == kNoSegment && !vertexArranger->Arrange(block)) {
        record->state = kBlockNeedsArranging;
        return;
    }
    if (record->segment[kIndexSegmentKind] == kNoSegment && !indexArranger->Arrange(block)) {
        // Without room for the indices the vertex placement is given back, so the block holds no
        // vertex space it cannot use.
        Unplace(block, 1);
        record->state = kBlockNeedsArranging;
        return;
    }
    record->state = kBlockArranged;
}

void VertexPool::Unplace(int32_t block, uint32_t flags) {
    if ((flags & 1) != 0 && blocks[block].segment[kVertexSegmentKind] != kNoSegment) {
        vertexArranger->Free(block);
    }
    if ((flags & 2) != 0 && blocks[block].segment[kIndexSegmentKind] != kNoSegment) {
        indexArranger->Free(block);
    }
}

// Blocks whose data was set again since their last Commit are not in the arranged state and keep
// their placement. The others are not drawn until committed again; after flag 2 alone, Commit
// looks only for index room.
void VertexPool::Rearrange(uint32_t flags) {
    for (size_t id = 0; id < blocks.size(); ++id) {
        if (blocks[id].state == kBlockArranged) {
            Unplace(static_cast<int32_t>(id), flags);
            blocks[id].state = kBlockNeedsArranging;
        }
    }
}

void VertexPool::RearrangeAll() {
    ProcessPendingFrees();
    // Arranged blocks give up their space before the first Commit, so they are placed again in id
    // order and not around neighbours about to move.
    Rearrange(3);
    for (size_t id = 0; id < blocks.size(); ++id) {
        if (blocks[id].state == kBlockNeedsArranging) {
            Commit(static_cast<int32_t>(id), 3);
        }
    }
    vertexArranger->Reset();
    indexArranger->Reset();
    unchanged = 0;
    packed = true;
}

void VertexPool::ProcessPendingFrees() {
    for (int32_t block : pendingFrees) {
        // An id can be queued twice. A second ReleaseHole would put it on freeIds twice and let
        // two blocks share one record. The check relies on a reset record reading as free.
        if (Find(block) == nullptr) {
            continue;
        }
        Unplace(block, 3);
        ReleaseHole(block);
    }
    pendingFrees.clear();
}

void VertexPool::MarkBlockDirty(int32_t block) {
    if (VertexBlock* record = Find(block)) {
        record->dirtyStreams = kAllStreamsDirty;
        record->indicesDirty = 1;
        unchanged = 0;
    }
}

void VertexPool::MarkStreamDirty(int32_t block, uint32_t stream) {
    if (VertexBlock* record = Find(block); record != nullptr && stream < device::kVertexStreamCount) {
        record->dirtyStreams |= 1u << stream;
        unchanged = 0;
    }
}

void VertexPool::MarkIndicesDirty(int32_t block) {
    if (VertexBlock* record = Find(block)) {
        record->indicesDirty = 1;
        unchanged = 0;
    }
}

void VertexPool::AddToDrawList(const int32_t* ids, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const size_t position = drawList.size();
        // Compares with the previous list while the new one grows. With 4, 7, 9 before, adding 4,
        // 7, 8 clears the flag at the third id; adding only 4, 7 leaves it, as lengths are not
        // compared here.
        if (unchanged != 0 && (position >= previousDrawList.size() || previousDrawList[position] != ids[i])) {
            unchanged = 0;
        }
        drawList.push_back(ids[i]);
    }
}

void VertexPool::SetBlockClass(int32_t block, uint32_t low, uint32_t high) {
    VertexBlock* record = Find(block);
    if (record != nullptr && record->classLow == kUnsetClass && record->classHigh == kUnsetClass) {
        record->classLow = low;
        record->classHigh = high;
    }
}

void VertexPool::SetBlockRepeat(int32_t block, uint32_t count) {
    if (VertexBlock* record = Find(block); record != nullptr && count != 0) {
        record->repeat = count;
    }
}

// Null until the block has a vertex segment with a device buffer for that stream. The first call
// locks the whole buffer and keeps the address in the segment's record, where later calls find it.
void* VertexPool::GetMappedElementPointer(int32_t block, uint32_t element) {
    VertexBlock* record = Find(block);
    if (record == nullptr || element >= elementStreams.size()) {
        return nullptr;
    }
    VertexSegment* segment = vertexSegments.Get(record->segment[kVertexSegmentKind]);
    const uint32_t stream = elementStreams[element];
    if (segment == nullptr || stream >= segment->streams.records.size() || !segment->streams.records[stream].buffer) {
        return nullptr;
    }
    StreamBufferSet::Record& buffer = segment->streams.records[stream];
    if (buffer.mapped == nullptr) {
        buffer.mapped = static_cast<uint8_t*>(buffer.buffer->Lock(0, buffer.size, false));
        if (buffer.mapped == nullptr) {
            return nullptr;
        }
    }
    const uint32_t stride = format->GetStreamStride(stream);
    // With baseVertex 100, firstVertex 10, stride 32 and element offset 12 this is byte 110 * 32 +
    // 12 = 3532 of the stream.
    return buffer.mapped + (record->firstVertex + record->baseVertex) * stride + format->GetElementOffset(element);
}

// The flag sits in the segment's stream record, so blocks in the same segment share it.
void VertexPool::SetStreamRecordFlag(uint8_t value, int32_t block, uint32_t element) {
    VertexBlock* record = Find(block);
    if (record == nullptr || element >= elementStreams.size()) {
        return;
    }
    VertexSegment* segment = vertexSegments.Get(record->segment[kVertexSegmentKind]);
    const uint32_t stream = elementStreams[element];
    if (segment != nullptr && stream < segment->streams.records.size()) {
        segment->streams.records[stream].recordFlag = value;
    }
}

// Follows the segment's chain of ids until kNoBlock. Newly made storage holds none of the blocks'
// data, so they must be uploaded again.
void VertexPool::MarkSegmentBlocksDirty(int32_t firstBlock, uint32_t kind) {
    for (int32_t block = firstBlock; block != kNoBlock; block = blocks[block].next[kind]) {
        if (blocks[block].state != kBlockFree) {
            blocks[block].MarkDirtyIn(kind);
        }
    }
}

// A failure is logged and the loop goes on, so the other segments still get storage. The failed
// one stays unready and is tried again on the next call.
bool VertexPool::CreateResources() {
    bool complete = true;
    const auto create = [&](auto& list, uint32_t kind, const char* message) {
        for (int32_t id : list.GetActive()) {
            auto& segment = *list.Get(id);
            if (segment.ready) {
                continue;
            }
            segment.ready = segment.CreateStorage();
            if (!segment.ready) {
                common::LogError("%s", message);
                complete = false;
                continue;
            }
            MarkSegmentBlocksDirty(segment.GetFirstBlock(), kind);
            unchanged = 0;
        }
    };
    create(vertexSegments, kVertexSegmentKind, "Failed to create vertex buffer");
    create(indexSegments, kIndexSegmentKind, "Failed to create index buffer");
    resourcesReady = complete ? 1 : 0;
    return complete;
}

bool VertexPool::RestoreResources() {
    bool complete = true;
    const auto restore = [&](auto& list, uint32_t kind) {
        for (int32_t id : list.GetActive()) {
            auto& segment = *list.Get(id);
            if (!segment.ready) {
                continue;
            }
            // Must be read before CreateStorage: only storage that was gone and now exists has
            // lost its contents and needs a full upload.
            const bool missing = !segment.HasStorage();
            if (!segment.CreateStorage()) {
                common::LogError("Failed to create vertex buffer!");
                complete = false;
            }
            if (missing && segment.HasStorage()) {
                MarkSegmentBlocksDirty(segment.GetFirstBlock(), kind);
                unchanged = 0;
            }
        }
    };
    restore(vertexSegments, kVertexSegmentKind);
    restore(indexSegments, kIndexSegmentKind);
    restored = complete ? 1 : 0;
    return complete;
}

void VertexPool::ReleaseResources() {
    for (int32_t id : vertexSegments.GetActive()) {
        vertexSegments.Get(id)->DropStorage();
    }
    for (int32_t id : indexSegments.GetActive()) {
        indexSegments.Get(id)->DropStorage();
    }
    resourcesReady = 0;
    restored = 0;
}

// The segments' ready flags and the blocks' placements are left alone, so RestoreResources can
// make the buffers again in place.
void VertexPool::ReleaseDeviceBuffers() {
    for (int32_t id : vertexSegments.GetActive()) {
        vertexSegments.Get(id)->streams.DropBuffers();
    }
    for (int32_t id : indexSegments.GetActive()) {
        indexSegments.Get(id)->buffer.Reset();
    }
    restored = 0;
}

HeldBytes VertexPool::GetHeldBytes() const {
    HeldBytes bytes;
    for (int32_t id : vertexSegments.GetActive()) {
        for (const StreamBufferSet::Record& record : vertexSegments.Get(id)->streams.records) {
            bytes.vertex += record.buffer ? record.buffer->GetSize() : 0;
        }
    }
    for (int32_t id : indexSegments.GetActive()) {
        const IndexSegment& segment = *indexSegments.Get(id);
        bytes.index += segment.buffer ? segment.buffer->GetSize() : 0;
    }
    return bytes;
}

// Frees come first so that the arrangers see the released space, and storage comes last so that
// segments changed by the upkeep can get buffers in the same call.
void VertexPool::Update() {
    ProcessPendingFrees();
    vertexArranger->Maintain(packed);
    indexArranger->Maintain(packed);
    CreateResources();
    RestoreResources();
}

}  // namespace zubo::render
