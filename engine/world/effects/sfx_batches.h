#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/utils/block_pool.h"
#include "engine/world/effects/sfx_render_merger.h"

namespace zubo::render {
class ISceneContext;
}

namespace zubo::world {

// One frame's batch of like effects under one merge key: drawn once the scene's pass is over (or early,
// when it is full), then released back to its kind's pool, which keeps its storage for the next frame.
// Main thread.
class SameSfxBase {
public:
    virtual void Draw(render::ISceneContext& queue) = 0;
    // Empties the batch and hands it back to its pool.
    virtual void Release() = 0;
    virtual bool IsEmpty() const = 0;
    // False when the effect waits in none of its entries (always for the kinds of the other interface).
    virtual bool Forget(IMergeableSfx&) { return false; }
    virtual bool Forget(IInstancedSfx&) { return false; }
    virtual uint32_t GetGroupCount() const { return 0; }

    SfxRenderMerger::Kind kind = SfxRenderMerger::Kind::kParticlePolies;
    uint32_t key = 0;
    SfxRenderMerger* merger = nullptr;

protected:
    virtual ~SameSfxBase() = default;
};

// Effects whose vertices share one block of the effect vertex pools, in one format and index source.
class SameVertexSfx : public SameSfxBase {
public:
    struct Entry {
        IMergeableSfx* effect;
        uint32_t vertices;
        uint32_t triangles;
    };

    // Draws what it holds first when the effect would not fit.
    void Add(IMergeableSfx& effect, uint32_t vertexCount, uint32_t triangleCount, render::ISceneContext& queue);
    void Draw(render::ISceneContext& queue) override;
    bool IsEmpty() const override { return entries.empty(); }
    bool Forget(IMergeableSfx& effect) override;
    const std::vector<Entry>& GetEntries() const { return entries; }
    uint32_t GetVertices() const { return vertices; }

    int32_t format = 0;
    bool quadIndices = true;

protected:
    void Clear();
    // Whether the totals may grow by the effect's.
    virtual bool Fits(uint32_t vertexCount, uint32_t triangleCount) const = 0;
    // The batch name a refused block is reported with; null for the kinds that say nothing.
    virtual const char* RefusalName() const { return nullptr; }
    // The total a refusal names.
    virtual uint32_t RefusalTotal() const { return vertices; }

    std::vector<Entry> entries;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
};

// CPU particle systems: below 8192 vertices and 12288 indices.
class SameParticlePolies final : public SameVertexSfx {
public:
    static SameParticlePolies* Take();
    void Release() override;

private:
    bool Fits(uint32_t vertexCount, uint32_t triangleCount) const override;
    const char* RefusalName() const override { return "SameParticlePolies"; }
};

// Sprites, under the particles' limits: past one block a sprite batch could not be drawn at all.
class SameSpritefies final : public SameVertexSfx {
public:
    static SameSpritefies* Take();
    void Release() override;

private:
    bool Fits(uint32_t vertexCount, uint32_t triangleCount) const override;
};

// Trails of six vertices a segment, below 1365 segments.
class SamePolyTubes final : public SameVertexSfx {
public:
    static SamePolyTubes* Take();
    void Release() override;

private:
    bool Fits(uint32_t vertexCount, uint32_t triangleCount) const override;
};

// Extended trails, as SamePolyTubes; a refused block is reported under the trails' batch name.
class SamePolyTubeEies final : public SameVertexSfx {
public:
    static SamePolyTubeEies* Take();
    void Release() override;

private:
    bool Fits(uint32_t vertexCount, uint32_t triangleCount) const override;
    const char* RefusalName() const override { return "SamePolyTubes"; }
    uint32_t RefusalTotal() const override;
};

// How a GPU kind lays out a group: the strides of its instance streams in the effects' order, the
// stream holding the instance index bytes, the float4 each per-instance array takes an instance, and
// whether every effect takes a range as long as the group's largest.
struct InstanceLayout {
    uint32_t streamCount;
    uint32_t strides[InstancedGroup::kMostStreams];
    uint32_t indexStream;
    uint32_t arrayCount;
    uint32_t arrayVectors[InstancedGroup::kMostArrays];
    uint32_t groupEffects;
    uint32_t groupWeight;
    bool evenRanges;
};

// GPU effects drawn as instanced draws, one a group of at most so many effects and so much weight.
class SameInstancedSfx : public SameSfxBase {
public:
    struct Entry {
        IInstancedSfx* effect;
        uint32_t slots;
        uint32_t weight;
    };
    struct Group {
        std::vector<Entry> entries;
        uint32_t weight = 0;
    };

    void Add(IInstancedSfx& effect, uint32_t weight);
    void Draw(render::ISceneContext& queue) override;
    bool IsEmpty() const override;
    bool Forget(IInstancedSfx& effect) override;
    uint32_t GetGroupCount() const override { return groupCount; }
    const Group& GetGroup(uint32_t index) const { return groups[index]; }

protected:
    explicit SameInstancedSfx(const InstanceLayout& layout) : layout(layout) {}
    void Clear();
    void DrawGroup(const Group& group, render::ISceneContext& queue);

    const InstanceLayout& layout;
    // The groups in use lead; those past the count keep their storage.
    std::vector<Group> groups;
    uint32_t groupCount = 0;
};

// GPU particle systems: 20 a group, a weight of 87381; streams 4 (48-byte records) and 5; the arrays
// "InstUpDir", "InstRightDir", "InstWorldMat" (three rows) and "InstColor_g".
class SameGpuParticlePolies final : public SameInstancedSfx {
public:
    static const InstanceLayout kLayout;
    static SameGpuParticlePolies* Take();
    void Release() override;

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;
    SameGpuParticlePolies() : SameInstancedSfx(kLayout) {}
};

// GPU trails: 40 a group, a weight of 95325; streams 4, 6 and 7 (44-byte points) and 5; the arrays
// "length_life_info", "InstWorldMat" (three rows) and "InstColor_g".
class SameGpuPolyTubeFx final : public SameInstancedSfx {
public:
    static const InstanceLayout kLayout;
    static SameGpuPolyTubeFx* Take();
    void Release() override;

private:
    template <typename, uint32_t, size_t>
    friend class zubo::BlockPool;
    SameGpuPolyTubeFx() : SameInstancedSfx(kLayout) {}
};

}  // namespace zubo::world
