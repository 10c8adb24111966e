/*
 * Gathers effects that share a merge key and turns each batch into as few draws as its limits
 * allow. Vertex batches pack the effects one after another into a single pool block, while
 * instanced batches split them into groups and write each group through the merger's scratch
 * buffers. A batch comes from its kind's pool by Take, is filled by Add, drawn by Draw and emptied
 * by Release. Entries hold plain pointers to the effects, so an effect that goes away while it
 * waits has to be taken out with Forget before the next Draw.
 */
#include "engine/world/effects/sfx_batches.h"

#include <algorithm>
#include <cstring>

#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {
namespace {

constexpr uint32_t kTrailVerticesPerSegment = 6;

// The pool of one batch kind: slots from a block pool of 256, and the batches released, kept with their
// storage so that a warm frame allocates nothing. Never destroyed: an effect may leave its batch at exit.
template <typename T>
class BatchPool {
public:
    static BatchPool& Instance() {
        static BatchPool* const pool = new BatchPool();
        return *pool;
    }
    T* Take() {
        if (!idle.empty()) {
            T* batch = idle.back();
            idle.pop_back();
            return batch;
        }
        return slots->New();
    }
    // The batch has to be emptied first, as Take hands it out again just as it is. Giving it twice
    // would let two takers fill the same batch.
    void Give(T* batch) { idle.push_back(batch); }

private:
    BatchPool() : slots(new BlockPool<T, 256>()) {}
    BlockPool<T, 256>* const slots;
    std::vector<T*> idle;
};

template <typename T>
void GiveBack(T* batch) {
    // Only the key and the merger are reset; a reused batch still carries its last kind, format
    // and quadIndices.
    batch->key = 0;
    batch->merger = nullptr;
    BatchPool<T>::Instance().Give(batch);
}

}  // namespace

void SameVertexSfx::Add(IMergeableSfx& effect, uint32_t vertexCount, uint32_t triangleCount,
                        render::ISceneContext& queue) {
    // The test for an empty batch lets an effect that is too large by itself in, leaving it to
    // Draw to be refused. With a limit of 8192 and 8000 vertices waiting, an effect of 200 draws
    // those 8000 first and then starts the batch anew.
    if (!entries.empty() && !Fits(vertexCount, triangleCount)) {
        Draw(queue);
        Clear();
    }
    entries.push_back({&effect, vertexCount, triangleCount});
    vertices += vertexCount;
    triangles += triangleCount;
}

void SameVertexSfx::Clear() {
    entries.clear();
    vertices = triangles = 0;
}

bool SameVertexSfx::Forget(IMergeableSfx& effect) {
    // An effect that two passes of a frame handed over waits twice in one batch.
    const size_t before = entries.size();
    // The totals shrink in the same pass as the entries, because Draw sizes its block by them.
    std::erase_if(entries, [&](const Entry& entry) {
        if (entry.effect != &effect)
            return false;
        vertices -= entry.vertices;
        triangles -= entry.triangles;
        return true;
    });
    return entries.size() != before;
}

// Leaves the entries in place, so a second call without Clear would draw them again.
void SameVertexSfx::Draw(render::ISceneContext& queue) {
    if (entries.empty())
        return;
    IMergeableSfx& first = *entries.front().effect;
    void* block = nullptr;
    int32_t id = -1;
    render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetVertexBlock(
        static_cast<int32_t>(vertices), static_cast<int32_t>(triangles), &block, &id, format, quadIndices);
    void* indices = nullptr;
    // With quadIndices set no index pointer is fetched, and the effects are handed a null one.
    if (pool != nullptr && id >= 0 && !quadIndices)
        pool->GetIndexPointer(id, &indices);
    if (pool == nullptr || id < 0 || block == nullptr || (!quadIndices && indices == nullptr)) {
        // The batch draws nothing this frame; a batch too large stays so, and is told of once.
        if (const char* name = RefusalName(); name != nullptr && merger != nullptr && merger->FirstRefusal(kind, key))
            common::LogError("GetVertexBlock failed - too large:%d in %s sfx:%s : %s",
                             static_cast<int32_t>(RefusalTotal()), name, first.GetMergedFileName(),
                             first.GetMergedName());
        return;
    }
    uint32_t written = 0;
    uint32_t drawnTriangles = 0;
    for (const Entry& entry : entries) {
        // The index pointer is moved on for each effect, but the vertex block is passed from its
        // start together with the offset. After effects of 40 and 16 vertices with 10 and 4
        // triangles, the third gets offset 56 and index 42.
        uint16_t* at = indices != nullptr ? static_cast<uint16_t*>(indices) + 3 * drawnTriangles : nullptr;
        entry.effect->WriteMerged(static_cast<uint8_t*>(block), at, written, entry.vertices);
        written += entry.vertices;
        drawnTriangles += entry.triangles;
    }
    if (merger != nullptr)
        merger->CountDraw();
    // One effect queues the draw for the whole block, so its own drawing state serves all the
    // entries.
    first.QueueMerged(queue, pool, id);
}

SameParticlePolies* SameParticlePolies::Take() { return BatchPool<SameParticlePolies>::Instance().Take(); }

void SameParticlePolies::Release() {
    // Clearing comes first, since after GiveBack the batch belongs to the pool and may be taken by
    // another user.
    Clear();
    GiveBack(this);
}

// Both limits are exclusive: 4095 triangles make 12285 indices and fit, 4096 make 12288 and do
// not. The sums are 64-bit so that huge counts cannot wrap round to a small total.
bool SameParticlePolies::Fits(uint32_t vertexCount, uint32_t triangleCount) const {
    return uint64_t{vertices} + vertexCount < SfxRenderMerger::kVertexLimit &&
           3 * (uint64_t{triangles} + triangleCount) < SfxRenderMerger::kIndexLimit;
}

SameSpritefies* SameSpritefies::Take() { return BatchPool<SameSpritefies>::Instance().Take(); }

void SameSpritefies::Release() {
    Clear();
    GiveBack(this);
}

bool SameSpritefies::Fits(uint32_t vertexCount, uint32_t triangleCount) const {
    return uint64_t{vertices} + vertexCount < SfxRenderMerger::kVertexLimit &&
           3 * (uint64_t{triangles} + triangleCount) < SfxRenderMerger::kIndexLimit;
}

SamePolyTubes* SamePolyTubes::Take() { return BatchPool<SamePolyTubes>::Instance().Take(); }

void SamePolyTubes::Release() {
    Clear();
    GiveBack(this);
}

// Whole segments are compared, rounded down: 8189 vertices count as 1364 and fit, 8190 count as
// 1365 and do not.
bool SamePolyTubes::Fits(uint32_t vertexCount, uint32_t) const {
    return (uint64_t{vertices} + vertexCount) / kTrailVerticesPerSegment < SfxRenderMerger::kSegmentLimit;
}

SamePolyTubeEies* SamePolyTubeEies::Take() { return BatchPool<SamePolyTubeEies>::Instance().Take(); }

void SamePolyTubeEies::Release() {
    Clear();
    GiveBack(this);
}

bool SamePolyTubeEies::Fits(uint32_t vertexCount, uint32_t) const {
    return (uint64_t{vertices} + vertexCount) / kTrailVerticesPerSegment < SfxRenderMerger::kSegmentLimit;
}

uint32_t SamePolyTubeEies::RefusalTotal() const { return vertices / kTrailVerticesPerSegment; }

// Only the last group is tried; room that Forget leaves in earlier groups is not filled again.
void SameInstancedSfx::Add(IInstancedSfx& effect, uint32_t weight) {
    const uint32_t slots = effect.GetInstanceSlots();
    if (slots == 0)
        return;
    bool fresh = groupCount == 0;
    if (!fresh) {
        const Group& open = groups[groupCount - 1];
        // An empty group accepts an effect of any weight, so one above the limit still gets a
        // group. A total equal to the limit fits: 87000 and 381 share a group of 87381, 87000 and
        // 382 do not.
        fresh = !open.entries.empty() &&
                (open.entries.size() >= layout.groupEffects || uint64_t{open.weight} + weight > layout.groupWeight);
    }
    if (fresh) {
        if (groups.size() <= groupCount)
            groups.emplace_back();
        ++groupCount;
    }
    // Taken only now, because emplace_back may move the groups.
    Group& group = groups[groupCount - 1];
    group.entries.push_back({&effect, slots, weight});
    group.weight += weight;
}

// Forget can empty a group without lowering groupCount, so the groups themselves have to be looked
// at.
bool SameInstancedSfx::IsEmpty() const {
    for (uint32_t i = 0; i < groupCount; ++i) {
        if (!groups[i].entries.empty())
            return false;
    }
    return true;
}

bool SameInstancedSfx::Forget(IInstancedSfx& effect) {
    bool found = false;
    for (uint32_t i = 0; i < groupCount; ++i) {
        Group& group = groups[i];
        std::erase_if(group.entries, [&](const Entry& entry) {
            if (entry.effect != &effect)
                return false;
            group.weight -= entry.weight;
            found = true;
            return true;
        });
    }
    return found;
}

void SameInstancedSfx::Clear() {
    for (uint32_t i = 0; i < groupCount; ++i) {
        groups[i].entries.clear();
        groups[i].weight = 0;
    }
    groupCount = 0;
}

void SameInstancedSfx::Draw(render::ISceneContext& queue) {
    for (uint32_t i = 0; i < groupCount; ++i) {
        if (!groups[i].entries.empty())
            DrawGroup(groups[i], queue);
    }
}

void SameInstancedSfx::DrawGroup(const Group& group, render::ISceneContext& queue) {
    const auto effects = static_cast<uint32_t>(group.entries.size());
    // Even ranges are as long as the group's largest, so that no effect writes past its own.
    uint32_t widest = 0;
    uint64_t total = 0;
    for (const Entry& entry : group.entries) {
        widest = std::max(widest, entry.slots);
        total += entry.slots;
    }
    // Slots of 10, 30 and 20 need 90 instances with even ranges and 60 when packed.
    const uint64_t instances = layout.evenRanges ? uint64_t{widest} * effects : total;
    if (instances == 0 || instances > UINT32_MAX || merger == nullptr)
        return;
    std::array<uint8_t*, InstancedGroup::kMostStreams> bases{};
    for (uint32_t s = 0; s < layout.streamCount; ++s) {
        std::vector<uint8_t>& scratch = merger->Scratch(s);
        scratch.resize(instances * layout.strides[s]);
        bases[s] = scratch.data();
    }
    std::array<float*, InstancedGroup::kMostArrays> arrays{};
    for (uint32_t a = 0; a < layout.arrayCount; ++a) {
        std::vector<float>& scratch = merger->ArrayScratch(a);
        // Zeroed anew for each group, unlike the streams above, where resize keeps bytes already
        // there.
        scratch.assign(size_t{effects} * layout.arrayVectors[a] * 4, 0.0f);
        arrays[a] = scratch.data();
    }
    uint64_t at = 0;
    for (uint32_t i = 0; i < effects; ++i) {
        const Entry& entry = group.entries[i];
        const uint32_t range = layout.evenRanges ? widest : entry.slots;
        std::array<uint8_t*, InstancedGroup::kMostStreams> streams{};
        for (uint32_t s = 0; s < layout.streamCount; ++s)
            streams[s] = bases[s] + at * layout.strides[s];
        // The index stream is filled after the effect has written, so it replaces whatever the
        // effect put there. The third effect, with a stride of 4, gets 0x02020202. The place has
        // to fit in one byte, which bounds groupEffects to 256.
        entry.effect->WriteInstances(streams.data(), range);
        // Every byte of an instance's index word is the effect's place in the group.
        std::memset(streams[layout.indexStream], static_cast<int>(i),
                    size_t{range} * layout.strides[layout.indexStream]);
        // An array of three vectors gives each effect 12 floats, so the third effect starts at
        // float 24.
        std::array<float*, InstancedGroup::kMostArrays> values{};
        for (uint32_t a = 0; a < layout.arrayCount; ++a)
            values[a] = arrays[a] + size_t{i} * layout.arrayVectors[a] * 4;
        entry.effect->WriteInstanceValues(values.data());
        at += range;
    }
    // These pointers aim into the merger's scratch, which the next group rewrites, so they hold
    // only until QueueInstanced returns.
    InstancedGroup drawn;
    for (uint32_t s = 0; s < layout.streamCount; ++s)
        drawn.streams[s] = bases[s];
    for (uint32_t a = 0; a < layout.arrayCount; ++a)
        drawn.arrays[a] = arrays[a];
    drawn.instances = static_cast<uint32_t>(instances);
    drawn.effects = effects;
    merger->CountDraw();
    group.entries.front().effect->QueueInstanced(queue, drawn);
}

// Entries past streamCount and arrayCount are never read.
const InstanceLayout SameGpuParticlePolies::kLayout = {2,
                                                       {48, 4, 0, 0},
                                                       1,
                                                       4,
                                                       {1, 1, 3, 1},
                                                       SfxRenderMerger::kParticleGroupEffects,
                                                       SfxRenderMerger::kParticleGroupWeight,
                                                       true};

SameGpuParticlePolies* SameGpuParticlePolies::Take() { return BatchPool<SameGpuParticlePolies>::Instance().Take(); }

void SameGpuParticlePolies::Release() {
    Clear();
    GiveBack(this);
}

// Ranges are packed here: effects of 5 and 8 slots start at instances 0 and 5, 13 in all.
const InstanceLayout SameGpuPolyTubeFx::kLayout = {
    4,    {44, 44, 44, 4}, 3, 3, {1, 3, 1, 0}, SfxRenderMerger::kTrailGroupEffects, SfxRenderMerger::kTrailGroupWeight,
    false};

SameGpuPolyTubeFx* SameGpuPolyTubeFx::Take() { return BatchPool<SameGpuPolyTubeFx>::Instance().Take(); }

void SameGpuPolyTubeFx::Release() {
    Clear();
    GiveBack(this);
}

}  // namespace zubo::world
