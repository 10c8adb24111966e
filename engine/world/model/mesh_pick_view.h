#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/model/mesh_picker.h"

namespace zubo::world {

// The picker geometry of a mesh: the triangles of its usage-3 mesh, bound to one bone when every
// vertex follows that bone alone (then it is picked in the bone's space without skinning). It
// keeps copies of the arrays, as the picker interface hands them out.
class MeshPickView final : public IMeshPicker {
public:
    // Positions three floats a vertex, three indices a triangle; bone indices and weights four a
    // vertex, or null for a mesh of no skin.
    MeshPickView(const float* positions, const uint16_t* indices, uint32_t vertexCount, uint32_t triangleCount,
                 const uint8_t* boneIndices, const float* boneWeights);

    // Each non-null output receives its field.
    void Get(const float** outPositions, uint32_t* outVertexCount, const uint16_t** outIndices,
             uint32_t* outTriangleCount, const uint8_t** outBoneIndices, const float** outBoneWeights) const;
    bool HasSkinning() const { return !boneIndices.empty() && !boneWeights.empty(); }
    // Whether every vertex names the same one bone (0xFF ending a vertex's list); without skin
    // the view counts as bound to none.
    void FindSingleBone();
    bool IsSingleBone() const { return singleBone; }

    const std::vector<float>& GetPositions() const override { return positions; }
    const std::vector<uint16_t>& GetIndices() const override { return indices; }
    // kNoBone unless bound to one bone.
    uint8_t GetBone() const override { return singleBone ? bone : kNoBone; }
    const std::vector<std::array<uint8_t, 4>>& GetBoneIndices() const override { return boneIndices; }
    const std::vector<std::array<float, 4>>& GetBoneWeights() const override { return boneWeights; }
    // The first triangle in index order the segment meets (no face culling), in the bone's space
    // when the view is bound to one.
    bool HitBySegment(const math3d::Segment& ray, const Matrix& boneMatrix, float& t) const override;

private:
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    std::vector<std::array<uint8_t, 4>> boneIndices;
    std::vector<std::array<float, 4>> boneWeights;
    bool singleBone = false;
    uint8_t bone = kNoBone;
};

}  // namespace zubo::world
