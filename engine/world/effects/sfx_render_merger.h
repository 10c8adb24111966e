#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::render {
class ISceneContext;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

// An effect that writes its frame's vertices, already in world space, into a block it shares with like
// effects. Main thread.
class IMergeableSfx {
public:
    virtual uint32_t GetMergedVertexCount() = 0;
    virtual uint32_t GetMergedTriangleCount() = 0;
    // The request kind of the effect vertex pools.
    virtual int32_t GetMergedFormat() = 0;
    // True when the pool's own quad indices serve; otherwise the effect writes its indices.
    virtual bool UsesPoolQuadIndices() = 0;
    // At most `vertexCount` vertices (what it counted when it joined) into the block from vertex
    // `baseVertex` on and, when it writes them, its indices at `indices`, shifted by `baseVertex`.
    virtual void WriteMerged(uint8_t* block, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) = 0;
    // The batch's first effect queues the block with its draw item, for all of them.
    virtual void QueueMerged(render::ISceneContext& queue, render::VertexPoolDynamic* pool, int32_t block) = 0;

protected:
    ~IMergeableSfx() = default;
};

// Collects the effects that merge while a scene hands its objects to the queue, one batch per kind, merge
// key, vertex format and index source, and then draws each batch from one block of the effect vertex pools. A batch
// that would outgrow a pool's block is drawn at once and started afresh. Main thread.
class SfxRenderMerger {
public:
    static constexpr uint32_t kVertexLimit = 8192;
    static constexpr uint32_t kIndexLimit = 12288;
    enum class Kind { kParticlePolies, kSprites };

    // Lives for the process: an effect may go after the last frame, at exit.
    static SfxRenderMerger& Instance();

    void AddParticlePoly(IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
        Add(Kind::kParticlePolies, effect, key, queue);
    }
    void AddSprite(IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
        Add(Kind::kSprites, effect, key, queue);
    }
    // An effect that goes leaves the batches it waits in, however often it joined them, those of a
    // pass set aside too.
    void Forget(IMergeableSfx& effect);
    // Every batch of the pass into the queue, then none are left.
    void DrawAndReset(render::ISceneContext& queue);
    // A pass drawn inside another (a mirror's) batches on its own: the batches waiting from the pass
    // around it are neither joined nor drawn until EndPass. Answers what EndPass takes back.
    size_t BeginPass() { return std::exchange(passStart, batches.size()); }
    // Draws the inner pass's batches into its queue; the batches set aside wait again.
    void EndPass(size_t outer, render::ISceneContext& queue) {
        DrawAndReset(queue);
        passStart = outer;
    }
    // The batches waiting, those set aside included.
    size_t GetBatchCount() const { return batches.size(); }
    // The merged draws of the last DrawAndReset, with the batches drawn early since the one before.
    uint32_t GetMergedDrawCount() const { return lastDrawCount; }

private:
    struct Entry {
        IMergeableSfx* effect;
        uint32_t vertices;
        uint32_t triangles;
    };
    // Effects of one key may still differ in vertex stride (soft or not) or in their indices (a trim
    // outline or quads); one block holds only effects alike in both.
    struct Batch {
        Kind kind;
        uint32_t key;
        int32_t format;
        bool quadIndices;
        std::vector<Entry> entries;
        uint32_t vertices = 0;
        uint32_t triangles = 0;
    };

    SfxRenderMerger() { batches.reserve(1024); }
    void Add(Kind kind, IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue);
    void Draw(Batch& batch, render::ISceneContext& queue);

    std::vector<Batch> batches;
    // Where the batches of the pass being drawn begin; those before wait for an outer pass.
    size_t passStart = 0;
    uint32_t drawCount = 0;
    uint32_t lastDrawCount = 0;
};

}  // namespace zubo::world
