#include "engine/world/model_objects/skeletal_mesh_link.h"

#include <algorithm>
#include <bitset>
#include <strings.h>

#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_vertex_data.h"

namespace zubo::world {

SkeletalMeshLink::SkeletalMeshLink(MeshSkelSegment& segment, MeshSkeletalData& data,
                                   const std::vector<std::string>& animatorBones)
    : segment(segment), data(data) {
    const MeshSkeleton& skeleton = data.GetSkeleton();
    const uint16_t count = skeleton.GetBoneCount();
    skinMatrices.assign(count, Matrix::Identity());
    // The bones the vertices name, with every ancestor: their poses feed the used ones.
    std::bitset<256> used;
    if (const MeshVertexData* vertices = segment.GetVertexData(); vertices != nullptr && vertices->IsSkinned()) {
        for (const uint8_t bone : static_cast<const MeshSkelVertexData*>(vertices)->GetBoneIndices()) {
            for (uint16_t walk = bone; walk < count && !used.test(walk); walk = skeleton.GetParent(walk)) {
                used.set(walk);
            }
        }
    }
    for (uint16_t bone = 0; bone < count; ++bone) {
        if (used.test(bone)) {
            usedBones.push_back(static_cast<uint8_t>(bone));
        }
    }
    for (const uint32_t bone : data.GetCutBones()) {
        if (bone < count) {
            cutBones.push_back(static_cast<uint8_t>(bone));
        }
    }
    bool identity = true;
    remap.resize(count);
    for (uint16_t bone = 0; bone < count; ++bone) {
        const char* name = skeleton.GetBoneName(bone);
        auto found = std::find_if(animatorBones.begin(), animatorBones.end(),
                                  [name](const std::string& other) { return strcasecmp(other.c_str(), name) == 0; });
        remap[bone] = found != animatorBones.end() ? static_cast<uint8_t>(found - animatorBones.begin())
                                                   : static_cast<uint8_t>(bone);
        identity = identity && remap[bone] == bone;
    }
    if (identity) {
        remap.clear();
    }
}

void SkeletalMeshLink::PushToSegment() {
    pushed.resize(skinMatrices.size());
    for (size_t i = 0; i < skinMatrices.size(); ++i) {
        std::copy(skinMatrices[i].Data(), skinMatrices[i].Data() + 16, pushed[i].begin());
    }
    segment.SetBoneMatrices(pushed);
}

const char* SkeletalMeshLink::GetFileName() { return data.GetName().c_str(); }

bool SkeletalMeshLink::HasSkinBones() { return data.GetBoneCount() > 0; }

bool SkeletalMeshLink::HasBoneTreeOf(IAnimSkinnedMesh& other) {
    auto* link = dynamic_cast<SkeletalMeshLink*>(&other);
    MeshSkeleton::BoneMap map{};
    return link != nullptr && data.MatchSkeleton(link->data, map);
}

uint32_t SkeletalMeshLink::GetSocketVersion() { return data.GetSocketVersion(); }

uint16_t SkeletalMeshLink::GetBoneCount() { return data.GetBoneCount(); }

const Matrix* SkeletalMeshLink::GetInverseBindMatrices() { return data.GetInverseBindMatrices(); }

bool SkeletalMeshLink::ApplyFaceMorph(const Matrix* deltas, uint32_t deltaCount, uint16_t boneCount,
                                      const FaceMorphRange& range) {
    return segment.ApplyFaceMorph(deltas, deltaCount, boneCount, range.firstVertex, range.vertexCount, range.firstIndex,
                                  range.indexCount);
}

// The model never skins in world space (it takes no part in dynamic merging), so there is nothing
// to take back out.
void SkeletalMeshLink::SetSkinInverseWorld(const Matrix*) {}

}  // namespace zubo::world
