/*
 * Decides which segment holds each block of a pool and releases segments that run empty. A block
 * is offered to existing segments first, and when none of those tried takes it, a new segment is
 * created for it. Freeing goes through one shared helper that reports the id of a segment it
 * emptied, so that arrangers which remember segment ids can forget that one. The arrangers differ
 * in which segments they try and in the upkeep they do in Maintain, and all work on the host's
 * block records and the segment list passed to them.
 */
#include "engine/render/vertex/block_arrangers.h"

#include "engine/render/vertex/segment_host.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

template <class Segment>
Segment* BlockArranger<Segment>::SegmentOf(int32_t block) {
    return segments.Get(host.Block(block).segment[kKind]);
}

template <class Segment>
Segment* BlockArranger<Segment>::PlaceInNewSegment(int32_t block) {
    Segment& segment = segments.Create(host, host.GetSegmentStep(kKind));
    if (segment.Allocate(block)) {
        return &segment;
    }
    // Without this release, a segment that could not take the block would stay in the active list
    // with nothing in it.
    segments.Release(segment.GetId());
    return nullptr;
}

// kNoSegment means that no segment went away: either the block had none, or its segment still
// holds other blocks.
template <class Segment>
int32_t BlockArranger<Segment>::FreeFromSegment(int32_t block) {
    Segment* segment = SegmentOf(block);
    if (segment == nullptr) {
        return kNoSegment;
    }
    segment->Free(block);
    if (!segment->IsEmpty()) {
        return kNoSegment;
    }
    const int32_t id = segment->GetId();
    segments.Release(id);
    return id;
}

template <class Segment>
void BlockArranger<Segment>::Free(int32_t block) {
    FreeFromSegment(block);
}

template <class Segment>
void BlockArranger<Segment>::CompactAll() {
    for (int32_t id : segments.GetActive()) {
        segments.Get(id)->Compact();
    }
}

template <class Segment>
bool SimpleBlockArranger<Segment>::Arrange(int32_t block) {
    for (int32_t id : this->segments.GetActive()) {
        if (this->segments.Get(id)->Allocate(block)) {
            return true;
        }
    }
    if (this->PlaceInNewSegment(block) != nullptr) {
        return true;
    }
    common::LogError("Failed to arrange block...!!");
    return false;
}

template <class Segment>
void SimpleBlockArranger<Segment>::Maintain(bool packed) {
    // A packed pool has had nothing freed since it was last arranged as a whole, so there are no
    // gaps to close.
    if (!packed) {
        this->CompactAll();
    }
}

template <class Segment>
bool ClassifiedBlockArranger<Segment>::Arrange(int32_t block) {
    const VertexBlock& record = this->host.Block(block);
    const std::pair<uint32_t, uint32_t> key{record.classHigh, record.classLow};
    // One class can fill several segments, hence the multimap. If a class owns segments 4 and 9,
    // both are tried, and a third is added under the same key only when neither has room.
    const auto [begin, end] = classSegments.equal_range(key);
    for (auto entry = begin; entry != end; ++entry) {
        if (this->segments.Get(entry->second)->Allocate(block)) {
            return true;
        }
    }
    Segment* segment = this->PlaceInNewSegment(block);
    if (segment == nullptr) {
        return false;
    }
    classSegments.emplace(key, segment->GetId());
    return true;
}

template <class Segment>
void ClassifiedBlockArranger<Segment>::Free(int32_t block) {
    const int32_t emptied = this->FreeFromSegment(block);
    if (emptied == kNoSegment) {
        return;
    }
    // The map is keyed by class, so the id has to be searched for by value. A segment is entered
    // once, when it is created, so the first match is the only one. A stale entry would send a
    // later Arrange to a released segment.
    for (auto entry = classSegments.begin(); entry != classSegments.end(); ++entry) {
        if (entry->second == emptied) {
            classSegments.erase(entry);
            return;
        }
    }
}

template <class Segment>
void ClassifiedBlockArranger<Segment>::Maintain(bool) {
    this->CompactAll();
}

// The class words lead, so the sets sort by class, and the block id keeps keys of one class
// distinct: {2, 1, 7} comes before {2, 3, 4}. Free rebuilds the key to find the block, so its
// class must not change while it is arranged.
template <class Segment>
typename ClusterBlockArranger<Segment>::Key ClusterBlockArranger<Segment>::KeyOf(int32_t block) {
    const VertexBlock& record = this->host.Block(block);
    return {record.classHigh, record.classLow, block};
}

// Only the current segment is tried, even if older ones have room, so blocks placed in succession
// end up together. This is what turns the sorted order of a re-sort into the layout.
template <class Segment>
bool ClusterBlockArranger<Segment>::Place(int32_t block) {
    Segment* segment = this->segments.Get(current);
    if (segment != nullptr && segment->Allocate(block)) {
        return true;
    }
    segment = this->PlaceInNewSegment(block);
    if (segment == nullptr) {
        return false;
    }
    current = segment->GetId();
    return true;
}

template <class Segment>
bool ClusterBlockArranger<Segment>::Arrange(int32_t block) {
    blocks.insert(KeyOf(block));
    const bool placed = Place(block);
    // Each arrival restarts the quiet spell. A re-sort already under way goes on and picks up the
    // new block from the same set.
    armed = true;
    countdown = kQuietCalls;
    return placed;
}

template <class Segment>
void ClusterBlockArranger<Segment>::Free(int32_t block) {
    const Key key = KeyOf(block);
    // During a re-sort the block may be in either set, so it is erased from both.
    blocks.erase(key);
    resorted.erase(key);
    if (this->FreeFromSegment(block) == current && current != kNoSegment) {
        current = kNoSegment;
    }
}

// With 20 blocks and no further arrivals, the 30th packed call ends the countdown and moves 8
// blocks at once, the 31st moves 8, and the 32nd moves the last 4 and finishes. An unpacked call
// only compacts: it neither counts down nor advances a re-sort, which resumes at the next packed
// call.
template <class Segment>
void ClusterBlockArranger<Segment>::Maintain(bool packed) {
    if (!packed) {
        this->CompactAll();
        return;
    }
    // Testing armed first keeps the countdown from wrapping below zero once it has run out.
    if (armed && --countdown == 0) {
        armed = false;
        resorting = true;
    }
    if (!resorting) {
        return;
    }
    for (uint32_t moved = 0; moved < kResortPerCall && !blocks.empty(); ++moved) {
        // The key is copied because the erase destroys the set's own element.
        const Key key = *blocks.begin();
        blocks.erase(blocks.begin());
        resorted.insert(key);
        const int32_t block = std::get<2>(key);
        // The block must leave its old segment before it is placed again. If that empties the
        // current segment, its id is dropped so that Place does not use it.
        if (this->FreeFromSegment(block) == current) {
            current = kNoSegment;
        }
        Place(block);
    }
    if (blocks.empty()) {
        // The swap puts the full set back into blocks and leaves resorted empty for the next
        // re-sort.
        blocks.swap(resorted);
        resorting = false;
    }
}

template <class Segment>
void ClusterBlockArranger<Segment>::Reset() {
    const auto& active = this->segments.GetActive();
    current = active.empty() ? kNoSegment : active.front();
}

template <class Segment>
std::unique_ptr<BlockArranger<Segment>> MakeArranger(ArrangerPolicy policy, SegmentHost& host,
                                                     SegmentList<Segment>& segments) {
    switch (policy) {
        case ArrangerPolicy::Cluster:
            return std::make_unique<ClusterBlockArranger<Segment>>(host, segments);
        case ArrangerPolicy::Classified:
            return std::make_unique<ClassifiedBlockArranger<Segment>>(host, segments);
        case ArrangerPolicy::Simple:
            break;
    }
    // Simple arrives here by its break, as would a value outside the enum.
    return std::make_unique<SimpleBlockArranger<Segment>>(host, segments);
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations listed here. A further segment type needs its own lines.
template class BlockArranger<VertexSegment>;
template class BlockArranger<IndexSegment>;
template class SimpleBlockArranger<VertexSegment>;
template class SimpleBlockArranger<IndexSegment>;
template class ClassifiedBlockArranger<VertexSegment>;
template class ClassifiedBlockArranger<IndexSegment>;
template class ClusterBlockArranger<VertexSegment>;
template class ClusterBlockArranger<IndexSegment>;
template std::unique_ptr<BlockArranger<VertexSegment>> MakeArranger(ArrangerPolicy, SegmentHost&,
                                                                    SegmentList<VertexSegment>&);
template std::unique_ptr<BlockArranger<IndexSegment>> MakeArranger(ArrangerPolicy, SegmentHost&,
                                                                   SegmentList<IndexSegment>&);

}  // namespace zubo::render
