#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/render/vertex/vertex_segment.h"

namespace zubo::render {

// How a pool chooses the segments of its blocks.
enum class ArrangerPolicy { Simple, Classified, Cluster };

// The policy of render/DynamicDPBatching and render/UseClassifiedVertexPool: batching wins.
inline ArrangerPolicy ChooseArrangerPolicy(bool dynamicBatching, bool classified) {
    return dynamicBatching ? ArrangerPolicy::Cluster : classified ? ArrangerPolicy::Classified : ArrangerPolicy::Simple;
}

// Places and frees a pool's blocks in the segments of one kind.
template <class Segment>
class BlockArranger {
public:
    BlockArranger(SegmentHost& host, SegmentList<Segment>& segments) : host(host), segments(segments) {}
    virtual ~BlockArranger() = default;
    virtual bool Arrange(int32_t block) = 0;
    virtual void Free(int32_t block);
    // Compaction and other spread-out work, once a frame; packed says the pool freed nothing since it
    // was last arranged as a whole.
    virtual void Maintain(bool packed) = 0;
    virtual void Reset() {}

protected:
    static constexpr uint32_t kKind = Segment::kKind;
    Segment* SegmentOf(int32_t block);
    // A new segment that takes the block, or null (the segment is released again).
    Segment* PlaceInNewSegment(int32_t block);
    // Frees the block from its segment; the emptied segment's id, or kNoSegment.
    int32_t FreeFromSegment(int32_t block);
    void CompactAll();

    SegmentHost& host;
    SegmentList<Segment>& segments;
};

// First fit over every segment.
template <class Segment>
class SimpleBlockArranger : public BlockArranger<Segment> {
public:
    using BlockArranger<Segment>::BlockArranger;
    bool Arrange(int32_t block) override;
    void Maintain(bool packed) override;
};

// Segments shared only by blocks of one class key.
template <class Segment>
class ClassifiedBlockArranger final : public SimpleBlockArranger<Segment> {
public:
    using SimpleBlockArranger<Segment>::SimpleBlockArranger;
    bool Arrange(int32_t block) override;
    void Free(int32_t block) override;
    void Maintain(bool packed) override;

private:
    std::multimap<std::pair<uint32_t, uint32_t>, int32_t> classSegments;
};

// Fills the current segment; after a quiet spell re-sorts the blocks by class, a few per call.
template <class Segment>
class ClusterBlockArranger final : public BlockArranger<Segment> {
public:
    static constexpr uint32_t kQuietCalls = 30;
    static constexpr uint32_t kResortPerCall = 8;

    using BlockArranger<Segment>::BlockArranger;
    bool Arrange(int32_t block) override;
    void Free(int32_t block) override;
    void Maintain(bool packed) override;
    void Reset() override;

    bool IsResorting() const { return resorting; }

private:
    using Key = std::tuple<uint32_t, uint32_t, int32_t>;
    Key KeyOf(int32_t block);
    bool Place(int32_t block);

    int32_t current = kNoSegment;
    std::set<Key> blocks;
    std::set<Key> resorted;
    bool resorting = false;
    bool armed = false;
    uint32_t countdown = 0;
};

template <class Segment>
std::unique_ptr<BlockArranger<Segment>> MakeArranger(ArrangerPolicy policy, SegmentHost& host,
                                                     SegmentList<Segment>& segments);

}  // namespace zubo::render
