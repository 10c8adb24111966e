/*
 * Links a model to its scene node and hands its drawing to the renderer. Refresh caches whether
 * the current segment allows instancing, and RefreshVisibility uses that cached answer to decide
 * whether a changed shared layout makes the renderer dirty before it updates.
 */
#include <cstring>

#include "engine/render/render_context.h"
#include "engine/world/i_space_node.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_object.h"
#include "engine/world/world_options.h"

namespace zubo::world {

bool Model::RefreshVisibility() {
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || node->GetScene() == nullptr)
        return false;
    // Another model changed the copies per block of the shared layout: blocks are made again.
    if (GetWorldSwitches().shaderInstancing && canInstance && renderer.CheckLayoutGeneration())
        renderer.MarkDirty();
    return renderer.Update();
}

void Model::Refresh() {
    keysChanged = true;
    MeshSegment* segment = GetSegment(currentSegment);
    canInstance = segment != nullptr && segment->GetVertexData()->GetFlag(MeshVertexData::kHwInstancingEnable);
}

bool Model::IsAnimAccumEnabled() const {
    const MeshSegment* segment = GetSegment(currentSegment);
    return segment != nullptr && segment->GetVertexData()->GetFlag(MeshVertexData::kAnimAccumEnable);
}

// Each output bit is set when its scene bit is clear: bit 23 clear gives 64, bit 6 clear gives
// 128. Without a node the flags count as 0, so the result is 192.
uint8_t Model::GetDrawFlags() const {
    const ISpaceNode* node = GetSpaceNode();
    const int32_t flags = node != nullptr ? node->GetSceneFlag() : 0;
    return static_cast<uint8_t>(((flags & (1 << 23)) == 0 ? 64 : 0) | ((flags & (1 << 6)) == 0 ? 128 : 0));
}

void Model::Draw(render::ISceneContext& queue) {
    // Identity stays in use for a model without a node.
    MeshRenderer::Matrix matrix = render::RenderContext::kIdentityMatrix;
    if (ISpaceNode* node = GetSpaceNode())
        std::memcpy(matrix.data(), &node->GetWorldMatrix().m[0][0], sizeof matrix);
    renderer.DrawAll(queue, matrix, GetDrawFlags());
}

}  // namespace zubo::world
