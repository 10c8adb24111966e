/*
 * Places blocks back to back in vertex and index segments and manages the storage and ids of those
 * segments. Each segment links its blocks, and the holes left by freed ones, in offset order;
 * links and offsets live in the owner's block records, one set per kind. Allocate appends at the
 * end, Free turns a block into a hole, and Compact later swaps holes towards the end, where they
 * are trimmed. Growing in Allocate drops the device storage, so CreateStorage has to run again
 * before the segment has buffers.
 */
#include "engine/render/vertex/vertex_segment.h"

#include <algorithm>

#include "engine/device/zubo_device.h"
#include "engine/render/vertex/primitive_type.h"
#include "engine/render/vertex/segment_host.h"

namespace zubo::render {

template <uint32_t Kind>
bool BaseSegment<Kind>::IsHole(int32_t block) {
    return block != kNoBlock && owner.Block(block).state == kBlockFree;
}

template <uint32_t Kind>
void BaseSegment<Kind>::SetOffset(int32_t block, uint32_t offset) {
    VertexBlock& record = owner.Block(block);
    record.offset[Kind] = offset;
    if (Kind == kVertexSegmentKind) {
        record.firstVertex = offset;
    } else {
        // Offsets in an index segment count primitives, so the first index depends on the owner's
        // primitive type.
        record.firstIndex = IndexCountOf(owner.GetPrimitiveType(), offset);
    }
}

// A missing neighbour means first or last takes over the link. A cursor on the block moves to its
// successor, so Compact does not resume from an unlinked block.
template <uint32_t Kind>
void BaseSegment<Kind>::Unlink(int32_t block) {
    VertexBlock& record = owner.Block(block);
    const int32_t before = record.previous[Kind];
    const int32_t after = record.next[Kind];
    (before != kNoBlock ? owner.Block(before).next[Kind] : first) = after;
    (after != kNoBlock ? owner.Block(after).previous[Kind] : last) = before;
    if (cursor == block) {
        cursor = after;
    }
    record.previous[Kind] = kNoBlock;
    record.next[Kind] = kNoBlock;
}

// With kNoBlock as after, the block goes to the front; in an empty list it becomes both first and
// last.
template <uint32_t Kind>
void BaseSegment<Kind>::InsertAfter(int32_t after, int32_t block) {
    VertexBlock& record = owner.Block(block);
    const int32_t following = after != kNoBlock ? owner.Block(after).next[Kind] : first;
    record.previous[Kind] = after;
    record.next[Kind] = following;
    (after != kNoBlock ? owner.Block(after).next[Kind] : first) = block;
    (following != kNoBlock ? owner.Block(following).previous[Kind] : last) = block;
}

template <uint32_t Kind>
void BaseSegment<Kind>::ReplaceInList(int32_t old, int32_t block) {
    // Both are read before Unlink, which clears the links and moves the cursor on.
    const int32_t before = owner.Block(old).previous[Kind];
    const bool wasCursor = cursor == old;
    Unlink(old);
    InsertAfter(before, block);
    if (wasCursor) {
        cursor = block;
    }
}

template <uint32_t Kind>
bool BaseSegment<Kind>::Allocate(int32_t block) {
    VertexBlock& record = owner.Block(block);
    const uint32_t size = record.SizeIn(Kind);
    if (static_cast<uint64_t>(used) + size > capacity) {
        // The shortfall is rounded up to whole steps: with capacity 1000, used 900, size 300 and
        // step 500, the excess is 200 and the capacity becomes 1500. A refusal returns before the
        // segment or the block has changed.
        const uint32_t step = std::max<uint32_t>(owner.GetSegmentStep(Kind), 1);
        const uint64_t excess = static_cast<uint64_t>(used) + size - capacity;
        const uint64_t grown = capacity + (excess + step - 1) / step * step;
        if (grown > kMaxCapacity) {
            return false;
        }
        capacity = static_cast<uint32_t>(grown);
        DropStorage();
        owner.OnSegmentResized();
    }
    InsertAfter(last, block);
    SetOffset(block, used);
    used += size;
    record.MarkDirtyIn(Kind);
    record.segment[Kind] = id;
    record.state = kBlockArranged;
    return true;
}

template <uint32_t Kind>
void BaseSegment<Kind>::DropHole(int32_t hole) {
    // Unlinking comes first because it reads the links from the record that ReleaseHole gives
    // back. The id is passed by value, so a caller may pass last itself.
    Unlink(hole);
    holes.erase(hole);
    owner.ReleaseHole(hole);
}

template <uint32_t Kind>
void BaseSegment<Kind>::TrimTrailingHoles() {
    // IsHole is false for kNoBlock, which ends the loop when the list runs empty. The size is
    // subtracted while the record still belongs to the hole.
    while (IsHole(last)) {
        used -= owner.Block(last).SizeIn(Kind);
        DropHole(last);
    }
}

template <uint32_t Kind>
void BaseSegment<Kind>::MergeNext(int32_t hole) {
    const int32_t following = owner.Block(hole).next[Kind];
    if (!IsHole(following)) {
        return;
    }
    VertexBlock& record = owner.Block(hole);
    // The successor starts where this hole ends, so only the size changes: holes of 4 and 6 become
    // one of 10 at the same offset.
    const uint32_t grown = record.SizeIn(Kind) + owner.Block(following).SizeIn(Kind);
    (Kind == kVertexSegmentKind ? record.vertexCount : record.primitiveCount) = grown;
    DropHole(following);
}

template <uint32_t Kind>
void BaseSegment<Kind>::Free(int32_t block) {
    VertexBlock& record = owner.Block(block);
    // A block that is not placed in this segment, or was already freed from it, is ignored.
    if (record.segment[Kind] != id) {
        return;
    }
    record.segment[Kind] = kNoSegment;
    layoutDirty = true;
    // The last block needs no hole: used shrinks by its size, and by any hole that now ends the
    // list.
    if (block == last) {
        used -= record.SizeIn(Kind);
        Unlink(block);
        TrimTrailingHoles();
        return;
    }
    // A hole of the same size and offset takes the block's place, so later blocks keep their
    // offsets. Merging with both neighbours keeps two holes from standing side by side, which
    // Compact relies on to find a block behind each hole.
    const int32_t hole = owner.NewHole();
    VertexBlock& holeRecord = owner.Block(hole);
    const VertexBlock& freed = owner.Block(block);
    (Kind == kVertexSegmentKind ? holeRecord.vertexCount : holeRecord.primitiveCount) = freed.SizeIn(Kind);
    holeRecord.offset[Kind] = freed.offset[Kind];
    holeRecord.segment[Kind] = id;
    ReplaceInList(block, hole);
    holes.insert(hole);
    MergeNext(hole);
    const int32_t before = owner.Block(hole).previous[Kind];
    if (IsHole(before)) {
        MergeNext(before);
    }
}

template <uint32_t Kind>
void BaseSegment<Kind>::Compact() {
    if (!layoutDirty) {
        return;
    }
    uint32_t moves = 0;
    // Resumes at the hole where the last call ran out of moves.
    int32_t current = cursor != kNoBlock ? cursor : first;
    while (current != kNoBlock) {
        const int32_t following = owner.Block(current).next[Kind];
        if (!IsHole(current) || following == kNoBlock || IsHole(following)) {
            current = following;
            continue;
        }
        // The block moves down into the hole and the hole moves up behind it.
        const uint32_t holeOffset = owner.Block(current).offset[Kind];
        Unlink(following);
        InsertAfter(owner.Block(current).previous[Kind], following);
        // With a hole of 4 at offset 10 and a block of 6 at 14, the block goes to 10 and the hole
        // to 16. The block is marked dirty because its data must be written again at the new
        // place.
        SetOffset(following, holeOffset);
        owner.Block(following).MarkDirtyIn(Kind);
        owner.Block(current).offset[Kind] = holeOffset + owner.Block(following).SizeIn(Kind);
        MergeNext(current);
        if (current == last) {
            TrimTrailingHoles();
            current = kNoBlock;
        }
        if (++moves == kMovesPerCompaction) {
            cursor = current;
            // Out of moves with list left to walk: layoutDirty stays set so that the next call
            // continues.
            if (current != kNoBlock) {
                return;
            }
        }
    }
    layoutDirty = false;
    cursor = first;
}

template class BaseSegment<kVertexSegmentKind>;
template class BaseSegment<kIndexSegmentKind>;

VertexSegment::VertexSegment(SegmentHost& owner, int32_t id, uint32_t capacity) : BaseSegment(owner, id, capacity) {
    streams.Describe(owner.GetSegmentFormat(), capacity);
}

bool VertexSegment::CreateStorage() {
    // Allocate may have raised the capacity since the last description, so the streams are
    // described anew while they have no buffers.
    if (!HasStorage()) {
        streams.Describe(owner.GetSegmentFormat(), capacity);
    }
    return streams.CreateMissing(false);
}

void VertexSegment::DropStorage() {
    streams.DropBuffers();
    ready = false;
}

bool IndexSegment::CreateStorage() {
    if (buffer) {
        return true;
    }
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    // The capacity counts primitives, at three indices of two bytes each: 100 primitives need 600
    // bytes.
    RefPtr<device::DeviceIndexBuffer> created =
        device != nullptr ? device->CreateIndexBuffer(GetBufferBytes(), 0) : nullptr;
    if (!created) {
        return false;
    }
    created->Init(nullptr);
    buffer = std::move(created);
    return true;
}

void IndexSegment::DropStorage() {
    buffer.Reset();
    ready = false;
}

// An id is an index into segments. The id released last is reused first, yet it joins active at
// the end. Segments are held by pointer, so the returned reference survives growth of the vector.
template <class Segment>
Segment& SegmentList<Segment>::Create(SegmentHost& owner, uint32_t capacity) {
    int32_t id;
    if (!freed.empty()) {
        id = freed.back();
        freed.pop_back();
    } else {
        id = static_cast<int32_t>(segments.size());
        segments.emplace_back();
    }
    segments[id] = std::make_unique<Segment>(owner, id, capacity);
    active.push_back(id);
    return *segments[id];
}

template <class Segment>
void SegmentList<Segment>::Release(int32_t id) {
    const auto found = std::find(active.begin(), active.end(), id);
    if (found == active.end()) {
        return;
    }
    active.erase(found);
    // The slot stays, empty, so other ids keep their meaning and Get returns null for this one.
    segments[id].reset();
    freed.push_back(id);
}

template <class Segment>
void SegmentList<Segment>::Clear() {
    segments.clear();
    active.clear();
    freed.clear();
}

template class SegmentList<VertexSegment>;
template class SegmentList<IndexSegment>;

}  // namespace zubo::render
