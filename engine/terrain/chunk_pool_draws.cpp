// The merged terrain's frame draw list: like chunks of one page in one draw.
#include <algorithm>

#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/chunk_vertex_pool.h"

namespace zubo::terrain {

void ChunkVertexPool::AddToDrawList(ChunkLod* chunk) {
    if (std::find(drawList.begin(), drawList.end(), chunk) == drawList.end())
        drawList.push_back(chunk);
}

void ChunkVertexPool::RemoveFromDrawList(ChunkLod* chunk) { std::erase(drawList, chunk); }

void ChunkVertexPool::DrawBatches(render::ISceneContext& context) {
    std::vector<PoolDrawItem> items;
    items.reserve(drawList.size());
    for (ChunkLod* chunk : drawList)
        items.push_back(chunk->GetPoolDrawItem());
    drawList.clear();
    for (const PoolBatch& batch : GroupPoolDraws(items, gridSize))
        items[batch.first].chunk->DrawPoolRanges(context, batch.ranges);
}

}  // namespace zubo::terrain
