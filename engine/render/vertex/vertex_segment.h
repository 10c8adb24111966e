#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/device/device_buffers.h"
#include "engine/render/vertex/stream_buffer_set.h"
#include "engine/render/vertex/vertex_block.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::render {

class SegmentHost;

// The device side of a segment.
class BaseSegmentDevice {
public:
    virtual ~BaseSegmentDevice() = default;
    // Creates what is missing; false when a buffer cannot be made.
    virtual bool CreateStorage() = 0;
    virtual void DropStorage() = 0;
    virtual bool HasStorage() const = 0;

    bool ready = false;
};

// A growing run of vertices or primitives that blocks are placed in back to back; freed blocks leave
// holes that compaction closes a few moves at a time.
template <uint32_t Kind>
class BaseSegment : public BaseSegmentDevice {
public:
    static constexpr uint32_t kKind = Kind;
    static constexpr uint32_t kMaxCapacity = 65536;
    static constexpr uint32_t kMovesPerCompaction = 7;

    BaseSegment(SegmentHost& owner, int32_t id, uint32_t capacity) : owner(owner), id(id), capacity(capacity) {}

    // Places the block at the end, growing by whole steps; false past the largest capacity.
    bool Allocate(int32_t block);
    void Free(int32_t block);
    // At most seven moves of blocks down into holes.
    void Compact();

    int32_t GetId() const { return id; }
    uint32_t GetUsed() const { return used; }
    uint32_t GetCapacity() const { return capacity; }
    int32_t GetFirstBlock() const { return first; }
    bool IsEmpty() const { return first == kNoBlock; }
    bool IsLayoutDirty() const { return layoutDirty; }
    size_t GetHoleCount() const { return holes.size(); }

protected:
    SegmentHost& owner;
    uint32_t used = 0;
    int32_t id;
    uint32_t capacity;
    int32_t first = kNoBlock;
    int32_t last = kNoBlock;
    int32_t cursor = kNoBlock;
    std::set<int32_t> holes;
    bool layoutDirty = false;

private:
    void SetOffset(int32_t block, uint32_t offset);
    void Unlink(int32_t block);
    void InsertAfter(int32_t after, int32_t block);
    void ReplaceInList(int32_t old, int32_t block);
    void TrimTrailingHoles();
    // Merges the hole's successor into it when that is a hole too.
    void MergeNext(int32_t hole);
    void DropHole(int32_t hole);
    bool IsHole(int32_t block);
};

class VertexSegment final : public BaseSegment<kVertexSegmentKind> {
public:
    VertexSegment(SegmentHost& owner, int32_t id, uint32_t capacity);
    bool CreateStorage() override;
    void DropStorage() override;
    bool HasStorage() const override { return streams.HasBuffers(); }

    StreamBufferSet streams;
};

class IndexSegment final : public BaseSegment<kIndexSegmentKind> {
public:
    using BaseSegment::BaseSegment;
    bool CreateStorage() override;
    void DropStorage() override;
    bool HasStorage() const override { return static_cast<bool>(buffer); }
    uint32_t GetBufferBytes() const { return capacity * 3 * 2; }

    RefPtr<device::DeviceIndexBuffer> buffer;
};

// The segments of one kind: by id, the active ones in creation order, and freed ids reused first.
template <class Segment>
class SegmentList {
public:
    Segment& Create(SegmentHost& owner, uint32_t capacity);
    void Release(int32_t id);
    Segment* Get(int32_t id) const {
        return id >= 0 && static_cast<size_t>(id) < segments.size() ? segments[id].get() : nullptr;
    }
    const std::vector<int32_t>& GetActive() const { return active; }
    void Clear();

private:
    std::vector<std::unique_ptr<Segment>> segments;
    std::vector<int32_t> active;
    std::vector<int32_t> freed;
};

}  // namespace zubo::render
