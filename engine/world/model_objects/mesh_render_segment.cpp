/*
 * Ties one mesh segment to the layout that holds its pool blocks and passes changes in its arrays
 * on to the pool. Changes only set flags; Flush later marks the affected blocks, so several
 * changes between two flushes cost one pass. A shared segment borrows its layout from the
 * registry, while a private one owns layout and adapter and listens to the segment.
 */
#include "engine/world/model_objects/mesh_render_segment.h"

#include "engine/render/vertex/vertex_pool.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/segment_data_adapter.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {

MeshRenderSegment::MeshRenderSegment(MeshRenderer& renderer, MeshSegment& segment, bool shared,
                                     IModelVertexPools& pools)
    : renderer(renderer), segment(segment), shared(shared) {
    MeshVertexData& data = *segment.GetVertexData();
    const bool instanceIndex = GetWorldSwitches().shaderInstancing && data.GetFlag(MeshVertexData::kHwInstancingEnable);
    MeshBlockLayout::Key key{1,
                             1,
                             1,
                             static_cast<uint8_t>(!data.GetColours().empty()),
                             data.GetUvLayerCount(),
                             static_cast<uint8_t>(data.HasTangents()),
                             static_cast<uint8_t>(renderer.IsGpuSkinning()),
                             static_cast<uint8_t>(instanceIndex)};
    if (shared) {
        // The vertex data's own adapter: it lives as long as the data, whichever model goes first.
        layout = MeshBlockLayoutRegistry::Instance().Acquire(&data, [&] {
            auto* made = new MeshBlockLayout(key, pools);
            made->Register(data.GetRenderDataAdapter());
            return made;
        });
    } else {
        key[0] = static_cast<uint8_t>(segment.GetPrimaryStreams());
        // The layout keeps a pointer to this adapter. The destructor body lets the layout go
        // before the adapter member is destroyed.
        adapter = std::make_unique<SegmentDataAdapter>(segment);
        layout = new MeshBlockLayout(key, pools);
        firstEntry = layout->Register(*adapter);
        segment.SetDirtyListener(this);
    }
}

MeshRenderSegment::~MeshRenderSegment() {
    if (shared) {
        MeshBlockLayoutRegistry::Instance().Release(segment.GetVertexData());
    } else {
        segment.SetDirtyListener(nullptr);
        if (layout->Release())
            delete layout;
    }
}

// Lightmap UVs on a skinned mesh mark stream 1; on an unskinned, complete layout they share stream
// 0 with the rest.
void MeshRenderSegment::OnDataDirty(uint32_t kind) {
    const bool secondary = layout->GetKey()[6] != 0 || !layout->IsComplete();
    OnStreamDirty(kind == kLightmapUvs && secondary ? 1 : 0);
}

void MeshRenderSegment::OnStreamDirty(uint32_t stream) {
    if (stream < 2) {
        streamDirty[stream] = true;
        anyStreamDirty = true;
    }
}

void MeshRenderSegment::Flush() {
    render::IVertexPool* pool = layout->GetPool();
    // The flags are kept when there is no pool, so the marks wait for a flush that finds one.
    if (pool == nullptr)
        return;
    const uint32_t count = segment.GetSubMeshCount();
    if (anyStreamDirty) {
        for (uint32_t stream = 0; stream < 2; ++stream) {
            for (uint32_t i = 0; streamDirty[stream] && i < count; ++i) {
                // Entries without an allocated block are passed over, as there is nothing in the
                // pool to mark.
                if (const int32_t block = layout->GetBlock(GetEntry(i)); block != -1) {
                    pool->MarkStreamDirty(block, stream);
                }
            }
            streamDirty[stream] = false;
        }
        anyStreamDirty = false;
    }
    if (indicesDirty) {
        for (uint32_t i = 0; i < count; ++i) {
            if (const int32_t block = layout->GetBlock(GetEntry(i)); block != -1) {
                pool->MarkIndicesDirty(block);
            }
        }
        indicesDirty = false;
    }
}

}  // namespace zubo::world
