/*
 * Holds one render segment per mesh segment and settles, as each is added, whether it draws from
 * the shared layout. Adding also hands this renderer to the segment's sub-meshes. Both adding and
 * a removal in range leave the renderer dirty.
 */
#include "engine/world/mesh_renderer.h"

#include "engine/utils/log_front.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_object.h"
#include "engine/world/world_options.h"

namespace zubo::world {

void MeshRenderer::AddSegment(MeshSegment& segment, bool wantShared) {
    const WorldSwitches& switches = GetWorldSwitches();
    const bool instancingData = segment.GetVertexData()->GetFlag(MeshVertexData::kHwInstancingEnable);
    const bool instanced = (switches.hardwareInstancing || switches.shaderInstancing) && instancingData;
    // A segment that will be instanced is not merged, so merging cannot take its shared layout
    // away; primary streams are still needed for sharing.
    const bool merged = switches.mergeStaticModel && wantShared && !instanced;
    const bool shared = segment.GetPrimaryStreams() && !merged;
    if (!shared && instancingData)
        common::LogError("don't use instancing on non-static object %s!!", owner.GetFilename().c_str());
    segments.push_back(std::make_unique<MeshRenderSegment>(*this, segment, shared));
    sharedLayout = shared;
    for (uint32_t i = 0; i < segment.GetSubMeshCount(); ++i)
        segment.GetSubMesh(i)->SetRenderer(this);
    dirty = true;
}

void MeshRenderer::RemoveSegment(uint32_t index) {
    if (index >= segments.size())
        return;
    // Later segments move down by one index.
    segments.erase(segments.begin() + index);
    dirty = true;
}

void MeshRenderer::Clear() { segments.clear(); }

const MeshRenderSegment* MeshRenderer::GetRenderSegment(uint32_t index) const {
    return index < segments.size() ? segments[index].get() : nullptr;
}

}  // namespace zubo::world
