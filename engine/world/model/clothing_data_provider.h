#pragma once

#include <cstdint>

#include "engine/world/model/i_render_data_adapter.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

// What a cloth simulation hands out for one sub-mesh.
struct ClothOutput {
    const float* uvs = nullptr;
    const float* positions = nullptr;
    const float* normals = nullptr;
    const float* tangents = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

// The vertex source of a sub-mesh drawn from cloth simulation output: one sub-mesh of the whole
// output, white vertex colours, no skinning.
class ApexClothingDataProvider final : public IRenderDataAdapter {
public:
    void Bind(const ClothOutput* output);
    bool IsBound() const { return bound; }

    const float* GetPositions() override { return output != nullptr ? output->positions : nullptr; }
    const float* GetNormals() override { return output != nullptr ? output->normals : nullptr; }
    // Shared by every cloth sub-mesh; grown to the largest vertex count asked so far.
    const uint32_t* GetColours() override;
    const float* const* GetUvArrays() override { return uvs; }
    const float* GetTangents() override { return output != nullptr ? output->tangents : nullptr; }
    uint32_t GetSubMeshCount() override { return 1; }
    const SubMeshRange* GetSubMeshRanges() override { return &range; }
    const uint16_t* GetIndices() override { return output != nullptr ? output->indices : nullptr; }
    const float* GetBoneWeights() override { return nullptr; }
    const uint8_t* GetPaletteMap() override { return nullptr; }
    const uint8_t* GetBoneIndices() override { return nullptr; }

private:
    const ClothOutput* output = nullptr;
    const float* uvs[4] = {};
    SubMeshRange range;
    bool bound = false;
};

}  // namespace zubo::world
