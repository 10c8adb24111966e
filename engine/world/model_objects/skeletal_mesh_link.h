#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/model/mesh_segment.h"

namespace zubo::world {

class MeshSkelSegment;
class MeshSkeletalData;

// One skinned segment of a skeletal model as its animation component sees it: the mesh data's
// skeleton, the bones the vertices use (with their ancestors) and the skinning matrices the
// component writes, which the model then hands to the segment or the renderer. A face morph reaches
// the segment through it too.
class SkeletalMeshLink final : public IAnimSkinnedMesh, public IFaceMorphSegment {
public:
    // `animatorBones` names the animator's bones in order; a mesh bone missing there keeps its index.
    SkeletalMeshLink(MeshSkelSegment& segment, MeshSkeletalData& data, const std::vector<std::string>& animatorBones);

    MeshSkelSegment& GetSegment() const { return segment; }
    MeshSkeletalData& GetData() const { return data; }
    // The skinning matrices in the segment's form, for processor skinning.
    void PushToSegment();

    const char* GetFileName() override;
    bool HasSkinBones() override;
    bool HasBoneTreeOf(IAnimSkinnedMesh& other) override;
    const std::vector<uint8_t>* GetUsedBones() override { return &usedBones; }
    const std::vector<uint8_t>* GetCutBones() override { return cutBones.empty() ? nullptr : &cutBones; }
    uint32_t GetSocketVersion() override;
    std::vector<AnimSocketLink>* GetAnimSocketLinks() override { return nullptr; }
    const char* GetName() override { return GetFileName(); }
    uint16_t GetBoneCount() override;
    const Matrix* GetInverseBindMatrices() override;
    const uint8_t* GetBoneRemap() override { return remap.empty() ? nullptr : remap.data(); }
    Matrix* GetSkinMatrices() override { return skinMatrices.empty() ? nullptr : skinMatrices.data(); }
    void SetSkinInverseWorld(const Matrix* inverseWorld) override;

    const char* GetMeshName() override { return GetFileName(); }
    bool ApplyFaceMorph(const Matrix* deltas, uint32_t deltaCount, uint16_t boneCount,
                        const FaceMorphRange& range) override;

private:
    MeshSkelSegment& segment;
    MeshSkeletalData& data;
    std::vector<uint8_t> usedBones;
    std::vector<uint8_t> cutBones;
    std::vector<uint8_t> remap;
    std::vector<Matrix> skinMatrices;
    // The segment's form of the skinning matrices, kept between frames.
    std::vector<MeshSegment::Matrix> pushed;
};

}  // namespace zubo::world
