/*
 * Files objects under the grid cells their square covers, as bucket chains of entries taken from a
 * fixed pool and linked by 16-bit indices. An object takes an entry per covered cell, so a query
 * can meet it more than once. Insertion and removal both work out the cells from the object's
 * position at that moment, so an object has to be removed with its old radius before it moves.
 * Queries walk the buckets of a square and then test exact distances.
 */
#include "engine/battle/spatial_hash.h"

#include <algorithm>
#include <cmath>

#include "engine/battle/battle_log.h"
#include "engine/battle/plane_geometry.h"
#include "engine/battle/state_digest.h"
#include "engine/battle/truncation.h"

namespace zubo::game {
namespace {

constexpr uint32_t kRowFactor = 19349663u;
constexpr uint32_t kColumnFactor = 73856093u;
constexpr uint32_t kFlyingFlag = 0x1;
constexpr int32_t kWaitingState = 3;
constexpr float kSmallestBlockingRadius = 2.0f;
// Squares of up to this many cells are withdrawn cell by cell; wider ones per bucket position.
constexpr int64_t kPlainRemovalCells = 64;

// How many numbers of [first, last] share first + offset's residue modulo period.
uint32_t Repeats(int64_t first, int64_t last, int64_t offset, int64_t period) {
    // Counting 0 to 9 with offset 1 and period 4 finds 1, 5 and 9: (9 - 1) / 4 + 1 = 3. The offset
    // must not reach past last, which callers ensure by stopping at the smaller of the length and
    // the period.
    return static_cast<uint32_t>((last - (first + offset)) / period + 1);
}

}  // namespace

SpatialHash::SpatialHash(const char* label, uint16_t entryCapacity, uint32_t bucketRequest, int32_t cells)
    : name(label) {
    Init(entryCapacity, bucketRequest, cells);
}

SpatialHash::~SpatialHash() = default;

void SpatialHash::Init(uint16_t entryCapacity, uint32_t bucketRequest, int32_t cells) {
    cellSize = cells;
    scale = 1.0f / static_cast<float>(cells);
    // BucketOf masks with bucketCount - 1, which needs a power of two.
    bucketCount = NextPowerOfTwo(bucketRequest);
    heads = std::make_unique<uint16_t[]>(bucketCount);
    capacity = entryCapacity;
    // The added word covers the remainder: 40 entries need 2 words. For a multiple of 32 it is a
    // spare.
    wordCount = static_cast<uint16_t>(capacity / 32 + 1);
    entries = std::make_unique<Entry[]>(capacity);
    used = std::make_unique<uint32_t[]>(wordCount);
    Clear();
}

// Old entries keep their contents but can no longer be reached, as the chain heads and the used
// bits are reset. The flag for a reported full pool is left as it is.
void SpatialHash::Clear() {
    std::fill_n(heads.get(), bucketCount, kNoEntry);
    firstFree = 0;
    std::fill_n(used.get(), wordCount, 0u);
}

uint16_t SpatialHash::AllocEntry() {
    if (firstFree >= capacity) {
        return kNoEntry;
    }
    // firstFree is the lowest free index, or the capacity when the pool is full. Handing out the
    // lowest one makes indices depend purely on the order of calls, which matters because the
    // digest includes them.
    const uint16_t index = firstFree;
    used[index >> 5] |= 1u << (index & 31);
    uint32_t next = index + 1u;
    while (next < capacity && used[next >> 5] == 0xFFFFFFFFu) {
        // Jumps over a full word to the start of the next: from 40 to 64.
        next = (next & ~31u) + 32;
    }
    while (next < capacity && IsUsed(next)) {
        ++next;
    }
    firstFree = static_cast<uint16_t>(std::min<uint32_t>(next, capacity));
    return index;
}

void SpatialHash::FreeEntry(uint16_t index) {
    used[index >> 5] &= ~(1u << (index & 31));
    // Keeps firstFree the lowest free index; a higher one will be found by the search in
    // AllocEntry.
    if (index < firstFree) {
        firstFree = index;
    }
}

// Rounding down matters below zero: with cells of 10, centre -5 and radius 2 give -0.7 to -0.3,
// both in cell -1. Cutting off the fraction would put them in cell 0.
SpatialHash::Span SpatialHash::AxisSpan(float centre, float radius) const {
    // NaN and positions past the int32 range land where an x86 peer's conversion puts them.
    return {TruncateToInt32(std::floor((centre - radius) * scale)),
            TruncateToInt32(std::floor((centre + radius) * scale))};
}

uint32_t SpatialHash::BucketOf(int64_t column, int64_t row) const {
    // Unsigned arithmetic wraps, and the mask keeps low bits that depend on just the low bits of
    // row and column. Cells bucketCount apart along an axis therefore share a bucket, which is
    // what the period in removal and counting relies on.
    const uint32_t hash = (static_cast<uint32_t>(row) * kRowFactor) ^ (static_cast<uint32_t>(column) * kColumnFactor);
    return hash & (bucketCount - 1);
}

void SpatialHash::InsertIntoHash(ISpatialObject& object, float radius) {
    const Vector2 position = object.Position();
    const Span rows = AxisSpan(position.y, radius);
    const Span columns = AxisSpan(position.x, radius);
    for (int64_t row = rows.first; row <= rows.last; ++row) {
        for (int64_t column = columns.first; column <= columns.last; ++column) {
            const uint16_t index = AllocEntry();
            if (index == kNoEntry) {
                // Nothing frees an entry during the walk: every remaining cell is skipped too.
                if (!reportedFull) {
                    reportedFull = true;
                    BattleLog(kBattleLogRejected, "%s: the pool of %u entries is full, objects are left out of cells",
                              name, static_cast<unsigned>(capacity));
                }
                // The entries made so far stay, so the object can still be found through those
                // cells.
                return;
            }
            const uint32_t bucket = BucketOf(column, row);
            entries[index] = {&object, heads[bucket]};
            // New entries go to the front, so a chain is met newest first.
            heads[bucket] = index;
        }
    }
}

bool SpatialHash::RemoveFirstEntryOf(uint32_t bucket, const ISpatialObject& object) {
    // The pointer refers to either the bucket head or the next field of the previous entry, so
    // unlinking the first entry needs no special case.
    uint16_t* link = &heads[bucket];
    while (*link != kNoEntry) {
        const uint16_t index = *link;
        if (entries[index].object == &object) {
            *link = entries[index].next;
            FreeEntry(index);
            return true;
        }
        link = &entries[index].next;
    }
    return false;
}

void SpatialHash::RemoveFromHash(const ISpatialObject& object, float radius) {
    const Vector2 position = object.Position();
    const Span rows = AxisSpan(position.y, radius);
    const Span columns = AxisSpan(position.x, radius);
    // Insertion loops add nothing for such a span, so there is nothing to remove. It also keeps
    // the height from being zero in the division below.
    if (rows.last < rows.first || columns.last < columns.first) {
        return;
    }
    const int64_t height = rows.last - rows.first + 1;
    const int64_t width = columns.last - columns.first + 1;
    // Dividing avoids the overflow that width * height could cause. At height 5 the limit is 64 /
    // 5 = 12 columns, or 60 cells.
    if (width <= kPlainRemovalCells / height) {
        for (int64_t row = rows.first; row <= rows.last; ++row) {
            for (int64_t column = columns.first; column <= columns.last; ++column) {
                RemoveFirstEntryOf(BucketOf(column, row), object);
            }
        }
        return;
    }
    // Each visit takes the first entry of the object from its bucket, so the end state depends
    // only on how often each bucket is visited: withdraw per bucket position, stopping once the
    // object has no entry left.
    int32_t remaining = 0;
    for (uint32_t index = 0; index < capacity; ++index) {
        // The used bit has to be checked, because a freed entry still holds its old object
        // pointer.
        remaining += IsUsed(index) && entries[index].object == &object ? 1 : 0;
    }
    const int64_t period = bucketCount;
    for (int64_t i = 0; i < std::min(height, period) && remaining > 0; ++i) {
        const uint32_t rowRepeats = Repeats(rows.first, rows.last, i, period);
        for (int64_t j = 0; j < std::min(width, period) && remaining > 0; ++j) {
            const uint32_t bucket = BucketOf(columns.first + j, rows.first + i);
            // Widened to 64 bits before multiplying, as two 32-bit counts can exceed 32 bits
            // together.
            const uint64_t visits = static_cast<uint64_t>(rowRepeats) * Repeats(columns.first, columns.last, j, period);
            for (uint64_t visit = 0; visit < visits && remaining > 0; ++visit) {
                // The bucket has no more entries of the object, so further visits would find
                // nothing.
                if (!RemoveFirstEntryOf(bucket, object)) {
                    break;
                }
                --remaining;
            }
        }
    }
}

bool SpatialHash::AnyWithin(const Vector2& point, float radius) const {
    const float squared = radius * radius;
    bool found = false;
    WalkDistinctCells(point, radius, [&](uint32_t bucket) {
        for (uint16_t index = heads[bucket]; index != kNoEntry; index = entries[index].next) {
            // Measured to the object's position, ignoring its own radius; exactly at the radius
            // does not count.
            if ((entries[index].object->Position() - point).LengthSquared() < squared) {
                found = true;
                return false;
            }
        }
        return true;
    });
    return found;
}

// Counts entries, not objects: a unit within the radius that is filed under two of the searched
// cells adds at least 2. A bucket's matches are counted once and multiplied by the number of cells
// repeating it, so a huge radius does not mean walking every cell.
int32_t SpatialHash::CountWithin(const Vector2& point, float radius) const {
    const Span rows = AxisSpan(point.y, radius);
    const Span columns = AxisSpan(point.x, radius);
    const float squared = radius * radius;
    const int64_t period = bucketCount;
    uint32_t count = 0;
    for (int64_t i = 0; i < std::min(rows.last - rows.first + 1, period); ++i) {
        const uint32_t rowRepeats = Repeats(rows.first, rows.last, i, period);
        for (int64_t j = 0; j < std::min(columns.last - columns.first + 1, period); ++j) {
            uint32_t matches = 0;
            const uint32_t bucket = BucketOf(columns.first + j, rows.first + i);
            for (uint16_t index = heads[bucket]; index != kNoEntry; index = entries[index].next) {
                matches += (entries[index].object->Position() - point).LengthSquared() < squared ? 1 : 0;
            }
            // A peer walking every cell counts the same, modulo 2^32.
            count += matches * rowRepeats * Repeats(columns.first, columns.last, j, period);
        }
    }
    return static_cast<int32_t>(count);
}

ISpatialObject* SpatialHash::FindMovingUnitAt(const ISpatialObject* excluded, const Vector2& point,
                                              float radius) const {
    ISpatialObject* found = nullptr;
    WalkDistinctCells(point, radius, [&](uint32_t bucket) {
        for (uint16_t index = heads[bucket]; index != kNoEntry; index = entries[index].next) {
            ISpatialObject* unit = entries[index].object;
            const float reach = unit->Radius() + radius;
            // Passes over the excluded object, units in a state below 3, flying ones and those
            // with a radius under 2. Circles that merely touch do not match: radii 3 and 2 need a
            // distance below 5.
            if (unit != excluded && unit->MovementStateNumber() >= kWaitingState &&
                (unit->FlagWord() & kFlyingFlag) == 0 && unit->Radius() >= kSmallestBlockingRadius &&
                reach * reach > (unit->Position() - point).LengthSquared()) {
                // The first match in walk order is taken, which need not be the nearest.
                found = unit;
                return false;
            }
        }
        return true;
    });
    return found;
}

int32_t SpatialHash::UsedEntries() const {
    int32_t count = 0;
    for (uint32_t index = 0; index < capacity; ++index) {
        count += IsUsed(index) ? 1 : 0;
    }
    return count;
}

uint64_t SpatialHash::GetMemoryUsed() const {
    return 2ull * bucketCount + 4ull * (wordCount + 2ull * (capacity + 5ull));
}

void SpatialHash::Digest(StateDigest& digest) const {
    digest.AddI32(cellSize);
    digest.AddU32(bucketCount);
    digest.AddU16(capacity);
    // The free index and the used bits decide which entries come next, so equal chains alone would
    // not make two tables behave alike.
    digest.AddU16(firstFree);
    for (uint32_t word = 0; word < wordCount; ++word) {
        digest.AddU32(used[word]);
    }
    for (uint32_t bucket = 0; bucket < bucketCount; ++bucket) {
        // Chains are added in link order, so the same objects inserted in another order can give a
        // different digest. Objects are named by id because their addresses differ between
        // processes.
        for (uint16_t index = heads[bucket]; index != kNoEntry; index = entries[index].next) {
            digest.AddU32(bucket);
            digest.AddU16(index);
            digest.AddI32(entries[index].object->Id());
        }
    }
}

}  // namespace zubo::game
