#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/model/mesh_segment.h"

namespace zubo::world {

// The segment of skinned geometry: one bone matrix per bone (identity until posed) and, when the
// vertex data is not skinned on the GPU, skinning of the processor copies from the bone influences.
// Skinned segments come from a pool of their own.
class MeshSkelSegment final : public MeshSegment {
public:
    static MeshSkelSegment* Create();

    void Destroy() override;
    bool Init(MeshData* data, const SegmentCopyOptions& options) override;
    void ResetMeshData(uint32_t level, MeshVertexData* data) override;
    bool IsSkeletal() const override { return true; }
    bool IsGpuSkinned() const override;
    // Brings the copies up to date, then runs pending processor skinning.
    void UpdateVertices() override;

    // Row-vector matrices, one per bone; they take effect at the next vertex update.
    void SetBoneMatrices(const std::vector<Matrix>& matrices);
    const std::vector<Matrix>& GetBoneMatrices() const { return boneMatrices; }
    void SetUpdateNormals(bool on) { updateNormals = on; }
    void SetUpdateTangents(bool on) { updateTangents = on; }
    // Poses the copies of every visible (or hit-enforced) sub-mesh; without force, only when the
    // vertex data is not skinned on the GPU.
    void SkinOnProcessor(bool force);
    // Poses the picker from the bone matrices: a picker bound to one bone takes that bone's matrix
    // (times the parent matrix when one is given) as its transform; otherwise each picker vertex goes
    // from the mesh's picker position by its up to four influences, their weighted sum of matrices
    // (one influence: its matrix; none: the vertex stays). A bone the segment has no matrix for
    // poses nothing: the transform or the vertex stays as it was.
    void UpdatePicker(const Matrix* parent);

private:
    // One identity matrix per bone the vertex data names.
    void TakeSkeleton();

    std::vector<Matrix> boneMatrices;
    bool pendingSkin = false;
    bool updateNormals = true;
    bool updateTangents = true;
};

}  // namespace zubo::world
