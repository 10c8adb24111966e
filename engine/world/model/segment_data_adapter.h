#pragma once

#include "engine/world/model/i_render_data_adapter.h"

namespace zubo::world {

class MeshSegment;

// The arrays a segment draws: its baked copies where it has them, the vertex data's otherwise.
class SegmentDataAdapter final : public IRenderDataAdapter {
public:
    explicit SegmentDataAdapter(MeshSegment& segment) : segment(segment) {}

    const float* GetPositions() override;
    const float* GetNormals() override;
    const uint32_t* GetColours() override;
    const float* const* GetUvArrays() override;
    const float* GetTangents() override;
    uint32_t GetSubMeshCount() override;
    const SubMeshRange* GetSubMeshRanges() override;
    const uint16_t* GetIndices() override;
    const float* GetBoneWeights() override;
    const uint8_t* GetPaletteMap() override;
    const uint8_t* GetBoneIndices() override;
    void Prepare() override;

private:
    IRenderDataAdapter& Data();

    MeshSegment& segment;
    const float* uvs[4] = {};
};

}  // namespace zubo::world
