#pragma once

#include <algorithm>
#include <cstdint>
#include <bit>
#include <memory>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class StateDigest;
class Unit;

// What the spatial hash reads of the units, buildings and trees it holds.
class ISpatialObject {
public:
    virtual int32_t Id() const = 0;
    virtual Vector2 Position() const = 0;
    virtual float Radius() const = 0;
    // Units only: the movement state number and the flag word (bit 0x1 flying).
    virtual int32_t MovementStateNumber() const { return 0; }
    virtual uint32_t FlagWord() const { return 0; }
    // The unit this object is, or null: cheaper than a cast for walks that meet every neighbour.
    virtual Unit* AsUnit() { return nullptr; }
    virtual const Unit* AsUnit() const { return nullptr; }

protected:
    ~ISpatialObject() = default;
};

// The broad phase: a hash grid of object pointers over square cells. An object is entered into
// every cell of the square that bounds its circle, drawing entries from a fixed pool; a full pool
// leaves the object out of the remaining cells. Buckets repeat every bucket-count cells on both
// axes, so walks over wider squares visit each bucket position once and answer as a walk over
// every cell would. The order in which a walk meets objects is simulation state. Simulation
// thread only.
class SpatialHash {
public:
    static constexpr uint16_t kNoEntry = 0xFFFF;

    // name labels the one log line a full pool writes.
    SpatialHash(const char* name, uint16_t capacity, uint32_t bucketRequest, int32_t cellSize);
    SpatialHash(const SpatialHash&) = delete;
    SpatialHash& operator=(const SpatialHash&) = delete;
    ~SpatialHash();

    // Drops every entry; the bucket count is the request's next power of two.
    void Init(uint16_t capacity, uint32_t bucketRequest, int32_t cellSize);
    void Clear();
    // kNoEntry when the pool is full.
    uint16_t AllocEntry();
    void FreeEntry(uint16_t index);

    // The radius given on removal must be the one given on insertion.
    void InsertIntoHash(ISpatialObject& object, float radius);
    void RemoveFromHash(const ISpatialObject& object, float radius);

    // Objects strictly closer than radius to the point (their own radii ignored), through the
    // cells of the square point +- radius.
    bool AnyWithin(const Vector2& point, float radius) const;
    // An entry met through several cells that share its bucket counts once per such cell; the
    // count wraps at 32 bits.
    int32_t CountWithin(const Vector2& point, float radius) const;
    // Walks the square's cells row by row and each bucket chain in order, appending every object
    // the predicate accepts that out does not hold yet; ends when one more would pass limit.
    // Answers the number collected (out is cleared first).
    template <typename Accept>
    int32_t Collect(const Vector2& point, float radius, Accept&& accept, std::vector<ISpatialObject*>& out,
                    int32_t limit) const;
    // The first unit met, other than excluded, that waits or moves, is not flying, has a radius
    // of at least 2 and whose circle overlaps (point, radius).
    ISpatialObject* FindMovingUnitAt(const ISpatialObject* excluded, const Vector2& point, float radius) const;

    // The bucket of a cell: cells bucket-count apart on either axis share it.
    uint32_t BucketOf(int64_t column, int64_t row) const;
    uint32_t BucketCount() const { return bucketCount; }
    uint16_t Capacity() const { return capacity; }
    uint16_t FirstFreeHint() const { return firstFree; }
    int32_t UsedEntries() const;
    uint64_t GetMemoryUsed() const;
    // Geometry, the pool's bitmap and hint, and every chain as entry indices and object ids.
    void Digest(StateDigest& digest) const;

private:
    struct Entry {
        ISpatialObject* object;
        uint16_t next;
    };
    // Inclusive cell numbers along one axis; empty when last < first.
    struct Span {
        int64_t first;
        int64_t last;
    };

    Span AxisSpan(float centre, float radius) const;
    bool IsUsed(uint32_t index) const { return (used[index >> 5] >> (index & 31)) & 1u; }
    // Calls visit(bucket) for the square's cells in walk order, each bucket position once, while
    // visit answers true.
    template <typename Visit>
    void WalkDistinctCells(const Vector2& point, float radius, Visit&& visit) const;
    bool RemoveFirstEntryOf(uint32_t bucket, const ISpatialObject& object);

    const char* name;
    int32_t cellSize = 0;
    float scale = 0.0f;
    uint32_t bucketCount = 0;
    std::unique_ptr<uint16_t[]> heads;
    uint16_t wordCount = 0;
    uint16_t capacity = 0;
    uint16_t firstFree = 0;
    std::unique_ptr<Entry[]> entries;
    std::unique_ptr<uint32_t[]> used;
    bool reportedFull = false;
};

template <typename Visit>
void SpatialHash::WalkDistinctCells(const Vector2& point, float radius, Visit&& visit) const {
    const Span rows = AxisSpan(point.y, radius);
    const Span columns = AxisSpan(point.x, radius);
    // Rows and columns past one bucket pattern meet only buckets met already.
    const int64_t lastRow = std::min<int64_t>(rows.last, rows.first + bucketCount - 1);
    const int64_t lastColumn = std::min<int64_t>(columns.last, columns.first + bucketCount - 1);
    for (int64_t row = rows.first; row <= lastRow; ++row) {
        for (int64_t column = columns.first; column <= lastColumn; ++column) {
            if (!visit(BucketOf(column, row))) {
                return;
            }
        }
    }
}

template <typename Accept>
int32_t SpatialHash::Collect(const Vector2& point, float radius, Accept&& accept, std::vector<ISpatialObject*>& out,
                             int32_t limit) const {
    out.clear();
    // Short lists are searched; long ones keep an open-addressed set of pointers beside them.
    constexpr size_t kSearchedLength = 32;
    std::vector<const ISpatialObject*> listed;
    const auto slotOf = [&](const ISpatialObject* object) {
        size_t slot = (reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull;
        for (slot &= listed.size() - 1; listed[slot] != nullptr && listed[slot] != object;
             slot = (slot + 1) & (listed.size() - 1)) {
        }
        return slot;
    };
    const auto isListed = [&](const ISpatialObject* object) {
        if (out.size() <= kSearchedLength) {
            return std::find(out.begin(), out.end(), object) != out.end();
        }
        if (listed.size() < 2 * (out.size() + 1)) {
            // Kept at most half full, so every probe ends on a free slot.
            listed.assign(std::bit_ceil(4 * (out.size() + 1)), nullptr);
            for (const ISpatialObject* held : out) {
                listed[slotOf(held)] = held;
            }
        }
        return listed[slotOf(object)] == object;
    };
    WalkDistinctCells(point, radius, [&](uint32_t bucket) {
        for (uint16_t index = heads[bucket]; index != kNoEntry; index = entries[index].next) {
            ISpatialObject* object = entries[index].object;
            if (!accept(*object) || isListed(object)) {
                continue;
            }
            if (static_cast<int64_t>(out.size()) >= limit) {
                return false;
            }
            out.push_back(object);
            if (!listed.empty()) {
                listed[slotOf(object)] = object;
            }
        }
        return true;
    });
    return static_cast<int32_t>(out.size());
}

}  // namespace zubo::game
