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
    // Before a pool block reads the arrays: a segment brings its copies up to date.
    virtual void Prepare() {}
};

// Told when a segment's arrays change, so the pool blocks read them again: kind 0 the vertex
// arrays, kind 1 the lightmap UVs.
class IRenderDataDirtyListener {
public:
    static constexpr uint32_t kVertexData = 0;
    static constexpr uint32_t kLightmapUvs = 1;
    virtual void OnDataDirty(uint32_t kind) = 0;

protected:
    ~IRenderDataDirtyListener() = default;
};

}  // namespace zubo::world
