#pragma once

#include <cstdint>
#include <memory>

#include "engine/world/model/i_render_data_adapter.h"

namespace zubo::world {

class IModelVertexPools;
class MeshBlockLayout;
class MeshRenderer;
class MeshSegment;
class SegmentDataAdapter;

// The renderer's side of one mesh segment of a model. A shared segment draws from the layout that every
// model of the same vertex data uses; a private one from its own, fed by the segment's own arrays.
class MeshRenderSegment final : public IRenderDataDirtyListener {
public:
    MeshRenderSegment(MeshRenderer& renderer, MeshSegment& segment, bool shared, IModelVertexPools& pools);
    // Gives the layout back: the last model of a shared layout frees its blocks.
    ~MeshRenderSegment();
    MeshRenderSegment(const MeshRenderSegment&) = delete;
    MeshRenderSegment& operator=(const MeshRenderSegment&) = delete;

    // The segment's arrays changed: the blocks read them again at the next flush.
    void OnStreamDirty(uint32_t stream);
    void OnIndicesDirty() { indicesDirty = true; }
    // The vertex arrays are in stream 0; the UV sets in the secondary stream of the layout.
    void OnDataDirty(uint32_t kind) override;
    // Marks the pool's blocks of the dirty streams and indices, then forgets the marks.
    void Flush();

    MeshRenderer& GetRenderer() const { return renderer; }
    MeshSegment& GetSegment() const { return segment; }
    bool IsShared() const { return shared; }
    MeshBlockLayout& GetLayout() const { return *layout; }
    // The layout entry of the segment's sub-mesh record.
    uint32_t GetEntry(uint32_t record) const { return firstEntry + record; }

private:
    MeshRenderer& renderer;
    MeshSegment& segment;
    bool shared;
    std::unique_ptr<SegmentDataAdapter> adapter;
    MeshBlockLayout* layout = nullptr;
    uint32_t firstEntry = 0;
    bool streamDirty[2] = {true, true};
    bool anyStreamDirty = true;
    bool indicesDirty = true;
};

}  // namespace zubo::world
