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

    // Reshapes the rest geometry of a vertex range by a template's bone delta matrices (row vectors,
    // one per template bone): each vertex and normal by the weighted sum of its influences' deltas
    // below the bone count, renormalised over them (a vertex with none stays). Skinning then starts
    // from the reshaped rest, kept until the vertex data changes. False, nothing changed, when the
    // ranges leave the vertex data, the deltas are fewer than the bones, or the segment is skinned on
    // the GPU, which draws the data's own rest streams.
    bool ApplyFaceMorph(const zubo::Matrix* deltas, uint32_t deltaCount, uint16_t boneCount, uint32_t firstVertex,
                        uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount);
    // The reshaped rest positions, three floats a vertex; empty before a face morph.
    const std::vector<float>& GetMorphedPositions() const { return morphedPositions; }

private:
    // One identity matrix per bone the vertex data names.
    void TakeSkeleton();

    std::vector<Matrix> boneMatrices;
    std::vector<float> morphedPositions;
    std::vector<float> morphedNormals;
    bool pendingSkin = false;
    bool updateNormals = true;
    bool updateTangents = true;
};

}  // namespace zubo::world
