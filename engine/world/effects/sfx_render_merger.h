#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace zubo::render {
class ISceneContext;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

class SameSfxBase;

// An effect that writes its frame's vertices, already in world space, into a block it shares with like
// effects. Main thread.
class IMergeableSfx {
public:
    virtual uint32_t GetMergedVertexCount() = 0;
    virtual uint32_t GetMergedTriangleCount() = 0;
    // The request kind of the effect vertex pools.
    virtual int32_t GetMergedFormat() = 0;
    // True when the pool's own indices serve (quads, or vertices in turn for kind 0); otherwise the
    // effect writes its indices.
    virtual bool UsesPoolQuadIndices() = 0;
    // At most `vertexCount` vertices (what it counted when it joined) into the block from vertex
    // `baseVertex` on and, when it writes them, its indices at `indices`, shifted by `baseVertex`.
    virtual void WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) = 0;
    // The batch's first effect queues the block with its draw item, for all of them.
    virtual void QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) = 0;
    // The file and the name a refused batch is reported with.
    virtual const char* GetMergedFileName() { return ""; }
    virtual const char* GetMergedName() { return ""; }

protected:
    ~IMergeableSfx() = default;
};

// One group of like GPU effects as its first effect draws it: the instance streams in the kind's order
// (particles 4 and 5; trails 4, 6, 7 and 5), the instances they hold, and the per-instance uniform
// arrays in the kind's order, each `effects` entries long.
struct InstancedGroup {
    static constexpr size_t kMostStreams = 4;
    static constexpr size_t kMostArrays = 4;
    std::array<const uint8_t*, kMostStreams> streams{};
    uint32_t instances = 0;
    std::array<const float*, kMostArrays> arrays{};
    uint32_t effects = 0;
};

// A GPU effect that draws as one range of an instanced draw shared with like effects: its instance
// records, and one entry of each per-instance array. Main thread.
class IInstancedSfx {
public:
    // The instances its records take: a particle system's slots, a trail's segments.
    virtual uint32_t GetInstanceSlots() = 0;
    // Its records into `slots` instances of each stream from the pointers on (the index stream
    // excepted, which the batch fills); instances beyond its own draw nothing.
    virtual void WriteInstances(uint8_t* const* streams, uint32_t slots) = 0;
    // Its entry of each per-instance array, as many float4 as the kind gives the array.
    virtual void WriteInstanceValues(float* const* arrays) = 0;
    // The group's first effect sets the arrays and its own values on its material and queues its draw
    // item over the group's instances, for all of them.
    virtual void QueueInstanced(render::ISceneContext& queue, const InstancedGroup& group) = 0;
    virtual const char* GetMergedFileName() { return ""; }
    virtual const char* GetMergedName() { return ""; }

protected:
    ~IInstancedSfx() = default;
};

// Collects the effects that merge while a scene hands its objects to the queue, one batch per kind and
// merge key (and for vertex batches per vertex format and index source), found through a table rather
// than a walk, and then draws each batch: the processor kinds from one block of the effect vertex
// pools, the GPU kinds as one instanced draw per group of like effects. A vertex batch that would
// outgrow a block is drawn at once and started afresh. Batches come from pools and keep their storage
// from frame to frame. The merger stands for every scene: only the current one draws, and a pass drawn
// inside another batches on its own. Main thread.
class SfxRenderMerger {
public:
    static constexpr uint32_t kVertexLimit = 8192;
    static constexpr uint32_t kIndexLimit = 12288;
    static constexpr uint32_t kSegmentLimit = 1365;
    static constexpr uint32_t kParticleGroupEffects = 20;
    static constexpr uint32_t kParticleGroupWeight = 87381;
    static constexpr uint32_t kTrailGroupEffects = 40;
    static constexpr uint32_t kTrailGroupWeight = 95325;
    static constexpr size_t kKeptBatchRoom = 1024;
    enum class Kind : uint8_t { kParticlePolies, kSprites, kPolyTubes, kPolyTubeExes, kGpuParticles, kGpuPolyTubes };

    // Lives for the process: an effect may go after the last frame, at exit.
    static SfxRenderMerger& Instance();

    void AddParticlePoly(IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
        AddVertices(Kind::kParticlePolies, effect, key, queue);
    }
    void AddSprite(IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
        AddVertices(Kind::kSprites, effect, key, queue);
    }
    // Trails of six vertices a segment; the segments are what the effect counts.
    void AddPolyTube(IMergeableSfx& effect, uint32_t key, uint32_t segments, render::ISceneContext& queue);
    void AddPolyTubeEx(IMergeableSfx& effect, uint32_t key, uint32_t segments, render::ISceneContext& queue);
    // The weight is the instance count the effect draws.
    void AddGpuParticle(IInstancedSfx& effect, uint32_t key, uint32_t weight, render::ISceneContext& queue) {
        AddInstanced(Kind::kGpuParticles, effect, key, weight, queue);
    }
    void AddGpuPolyTube(IInstancedSfx& effect, uint32_t key, uint32_t weight, render::ISceneContext& queue) {
        AddInstanced(Kind::kGpuPolyTubes, effect, key, weight, queue);
    }
    // An effect that goes leaves the batches it waits in, however often it joined them, those of a
    // pass set aside too.
    void Forget(IMergeableSfx& effect);
    void Forget(IInstancedSfx& effect);
    // Every batch of the pass into the queue, then none are left; the merged draws go to the frame's
    // statistics.
    void DrawAndReset(render::ISceneContext& queue);
    // A pass drawn inside another (a mirror's) batches on its own: the batches waiting from the pass
    // around it are neither joined nor drawn until EndPass. Answers what EndPass takes back.
    size_t BeginPass();
    // Draws the inner pass's batches into its queue; the batches set aside wait again.
    void EndPass(size_t outer, render::ISceneContext& queue);
    // The batches waiting, those set aside included.
    size_t GetBatchCount() const { return batches.size(); }
    // Room the batch list keeps between frames.
    size_t GetBatchRoom() const { return batches.capacity(); }
    // The merged draws of the last DrawAndReset, with the batches drawn early since the one before.
    uint32_t GetMergedDrawCount() const { return lastDrawCount; }
    // The instanced draws (groups) of the waiting GPU batches.
    uint32_t GetWaitingGroupCount() const;

    // What the batches share: a merged draw counted, the instance streams and arrays of a group, and
    // the refusals already reported.
    void CountDraw() { ++drawCount; }
    std::vector<uint8_t>& Scratch(size_t stream) { return streamScratch[stream]; }
    std::vector<float>& ArrayScratch(size_t array) { return arrayScratch[array]; }
    // True the first time a batch of this kind and key is refused; later refusals stay quiet.
    bool FirstRefusal(Kind kind, uint32_t key);

private:
    // A batch's table key: its kind, merge key, vertex format and index source.
    static uint64_t TableKey(Kind kind, uint32_t key, int32_t format, bool ownIndices);
    // The open-addressed table from table keys to the pass's batches; a stamp empties it at once.
    struct Slot {
        uint64_t key = 0;
        SameSfxBase* batch = nullptr;
        uint32_t stamp = 0;
    };

    SfxRenderMerger();
    void AddVertices(Kind kind, IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue);
    void AddInstanced(Kind kind, IInstancedSfx& effect, uint32_t key, uint32_t weight, render::ISceneContext& queue);
    SameSfxBase* Find(uint64_t tableKey) const;
    void Insert(uint64_t tableKey, SameSfxBase* batch);
    // Empties the table, then files the batches from `from` on again.
    void Refile(size_t from);
    void Grow();

    std::vector<SameSfxBase*> batches;
    std::vector<uint64_t> batchKeys;
    std::vector<Slot> table;
    uint32_t stamp = 1;
    size_t filed = 0;
    // Where the batches of the pass being drawn begin; those before wait for an outer pass.
    size_t passStart = 0;
    uint32_t drawCount = 0;
    uint32_t lastDrawCount = 0;
    std::array<std::vector<uint8_t>, InstancedGroup::kMostStreams> streamScratch;
    std::array<std::vector<float>, InstancedGroup::kMostArrays> arrayScratch;
    std::set<uint64_t> refusals;
};

}  // namespace zubo::world
