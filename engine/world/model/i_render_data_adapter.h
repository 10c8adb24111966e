#pragma once

#include <cstdint>

namespace zubo::world {

struct SubMeshRange;

// The vertex source of a drawable mesh piece: the renderer, the model and ray picking read the
// arrays through it without knowing where they come from. Arrays answer null when absent.
class IRenderDataAdapter {
public:
    virtual ~IRenderDataAdapter() = default;
    virtual const float* GetPositions() = 0;
    virtual const float* GetNormals() = 0;
    virtual const uint32_t* GetColours() = 0;
    // Four arrays of two floats per vertex; an absent layer is null.
    virtual const float* const* GetUvArrays() = 0;
    virtual const float* GetTangents() = 0;
    virtual uint32_t GetSubMeshCount() = 0;
    virtual const SubMeshRange* GetSubMeshRanges() = 0;
    virtual const uint16_t* GetIndices() = 0;
    // Skinned data only.
    virtual const float* GetBoneWeights() = 0;
    virtual const uint8_t* GetPaletteMap() = 0;
    virtual const uint8_t* GetBoneIndices() = 0;
};

}  // namespace zubo::world
