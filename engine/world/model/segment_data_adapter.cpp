/*
 * Answers requests for drawing arrays by passing them on, so it holds no vertex data of its own.
 * Positions, normals, UVs, tangents and indices are asked of the segment; colours, sub-mesh ranges
 * and bone data come straight from its vertex data.
 */
#include "engine/world/model/segment_data_adapter.h"

#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

// Looked up on each call, not cached. The segment must have vertex data by then, because the
// pointer is used unchecked.
IRenderDataAdapter& SegmentDataAdapter::Data() { return segment.GetVertexData()->GetRenderDataAdapter(); }

const float* SegmentDataAdapter::GetPositions() { return segment.GetPositions(); }
const float* SegmentDataAdapter::GetNormals() { return segment.GetNormals(); }
const uint32_t* SegmentDataAdapter::GetColours() { return Data().GetColours(); }

const float* const* SegmentDataAdapter::GetUvArrays() {
    // The returned array is this adapter's own member: it lives as long as the adapter, and the
    // next call refills it.
    for (uint32_t layer = 0; layer < 4; ++layer) {
        uvs[layer] = segment.GetUvs(layer);
    }
    return uvs;
}

const float* SegmentDataAdapter::GetTangents() { return segment.GetTangents(); }
uint32_t SegmentDataAdapter::GetSubMeshCount() { return Data().GetSubMeshCount(); }
const SubMeshRange* SegmentDataAdapter::GetSubMeshRanges() { return Data().GetSubMeshRanges(); }
const uint16_t* SegmentDataAdapter::GetIndices() { return segment.GetIndices(); }
const float* SegmentDataAdapter::GetBoneWeights() { return Data().GetBoneWeights(); }
const uint8_t* SegmentDataAdapter::GetPaletteMap() { return Data().GetPaletteMap(); }
const uint8_t* SegmentDataAdapter::GetBoneIndices() { return Data().GetBoneIndices(); }

void SegmentDataAdapter::Prepare() {
    segment.PrepareVertexArrays();
    segment.UpdateVertices();
}

}  // namespace zubo::world
