#include "engine/world/effects/sfx_render_merger.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/world/sfx/sfx_vertex_pools.h"

namespace zubo::world {

SfxRenderMerger& SfxRenderMerger::Instance() {
    // Never destroyed: a static one would end before effects that other statics keep.
    static SfxRenderMerger* const merger = new SfxRenderMerger();
    return *merger;
}

void SfxRenderMerger::Add(Kind kind, IMergeableSfx& effect, uint32_t key, render::ISceneContext& queue) {
    const uint32_t vertices = effect.GetMergedVertexCount();
    const uint32_t triangles = effect.GetMergedTriangleCount();
    if (vertices == 0)
        return;
    const int32_t format = effect.GetMergedFormat();
    const bool quadIndices = effect.UsesPoolQuadIndices();
    const auto pass = batches.begin() + static_cast<std::ptrdiff_t>(passStart);
    auto found = std::find_if(pass, batches.end(), [&](const Batch& batch) {
        return batch.kind == kind && batch.key == key && batch.format == format && batch.quadIndices == quadIndices;
    });
    if (found == batches.end()) {
        batches.push_back({kind, key, format, quadIndices, {}, 0, 0});
        found = batches.end() - 1;
    } else if (found->vertices + vertices >= kVertexLimit || 3 * (found->triangles + triangles) >= kIndexLimit) {
        Draw(*found, queue);
        found->entries.clear();
        found->vertices = found->triangles = 0;
    }
    found->entries.push_back({&effect, vertices, triangles});
    found->vertices += vertices;
    found->triangles += triangles;
}

void SfxRenderMerger::Forget(IMergeableSfx& effect) {
    // An effect that two passes of a frame handed over waits twice in one batch.
    for (Batch& batch : batches) {
        std::erase_if(batch.entries, [&](const Entry& entry) {
            if (entry.effect != &effect)
                return false;
            batch.vertices -= entry.vertices;
            batch.triangles -= entry.triangles;
            return true;
        });
    }
}

void SfxRenderMerger::DrawAndReset(render::ISceneContext& queue) {
    const auto pass = batches.begin() + static_cast<std::ptrdiff_t>(passStart);
    for (auto batch = pass; batch != batches.end(); ++batch)
        Draw(*batch, queue);
    batches.erase(pass, batches.end());
    lastDrawCount = drawCount;
    drawCount = 0;
}

void SfxRenderMerger::Draw(Batch& batch, render::ISceneContext& queue) {
    if (batch.entries.empty())
        return;
    IMergeableSfx& first = *batch.entries.front().effect;
    void* vertices = nullptr;
    int32_t block = -1;
    render::VertexPoolDynamic* pool = SfxVertexPools::Instance().GetVertexBlock(
        static_cast<int32_t>(batch.vertices), static_cast<int32_t>(batch.triangles), &vertices, &block, batch.format,
        batch.quadIndices);
    if (pool == nullptr || block < 0 || vertices == nullptr)
        return;
    void* indices = nullptr;
    if (!batch.quadIndices) {
        pool->GetIndexPointer(block, &indices);
        if (indices == nullptr)
            return;
    }
    uint32_t written = 0;
    uint32_t triangles = 0;
    for (const Entry& entry : batch.entries) {
        uint16_t* at = indices != nullptr ? static_cast<uint16_t*>(indices) + 3 * triangles : nullptr;
        entry.effect->WriteMerged(static_cast<uint8_t*>(vertices), at, written, entry.vertices);
        written += entry.vertices;
        triangles += entry.triangles;
    }
    ++drawCount;
    first.QueueMerged(queue, pool, block);
}

}  // namespace zubo::world
