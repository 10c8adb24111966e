#pragma once

#include "engine/world/model/i_render_data_adapter.h"

namespace zubo::world {

class MeshVertexData;

// The adapter of shared vertex data, which makes it on first request and keeps it.
class MeshDataAdapter final : public IRenderDataAdapter {
public:
    explicit MeshDataAdapter(MeshVertexData& data);

    const float* GetPositions() override;
    const float* GetNormals() override;
    const uint32_t* GetColours() override;
    const float* const* GetUvArrays() override { return uvArrays; }
    const float* GetTangents() override;
    uint32_t GetSubMeshCount() override;
    const SubMeshRange* GetSubMeshRanges() override;
    const uint16_t* GetIndices() override;
    const float* GetBoneWeights() override;
    const uint8_t* GetPaletteMap() override;
    const uint8_t* GetBoneIndices() override;

private:
    MeshVertexData& data;
    const float* uvArrays[4] = {};
};

}  // namespace zubo::world
