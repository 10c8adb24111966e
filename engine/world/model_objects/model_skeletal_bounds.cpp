// The skinned model's boxes and ray tests: they follow the current pose, not the bind pose.
#include <algorithm>

#include "engine/math3d/bounding_box.h"
#include "engine/utils/task.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/anim/anim_channel.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/model/mesh_skel_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_skeleton.h"

namespace zubo::world {
namespace {

constexpr uint8_t kNoBone = 0xFF;

// The skinning matrix of the mesh's root bone (its first bone without a parent when it has several);
// null before the mesh has one.
const Matrix* RootSkinMatrix(SkeletalMeshLink& link) {
    const MeshSkeleton& skeleton = link.GetData().GetSkeleton();
    uint16_t root = skeleton.GetRootBone();
    for (uint16_t bone = 0; root == kNoBone && bone < skeleton.GetBoneCount(); ++bone) {
        if (skeleton.GetParent(bone) == kNoBone) {
            root = bone;
        }
    }
    const Matrix* skin = link.GetSkinMatrices();
    return skin != nullptr && root < link.GetBoneCount() ? &skin[root] : nullptr;
}

bool HasClip(const MeshSkeletalData& data, const char* name) {
    return std::any_of(data.GetAnimData().begin(), data.GetAnimData().end(), [name](SkelAnimsData* file) {
        auto* clips = dynamic_cast<GisData*>(file);
        return clips != nullptr && clips->GetAnimIndex(name) != kNoClip;
    });
}

}  // namespace

SkeletalMeshLink* ModelSkeletal::LinkOf(const MeshSegment* segment) const {
    for (const auto& link : links) {
        if (&link->GetSegment() == segment) {
            return link.get();
        }
    }
    return nullptr;
}

ISpaceObject::IPhysicsListener* ModelSkeletal::ActivePhysics() const {
    ISpaceObject::IPhysicsListener* physics = GetPhysicsListener();
    return physics != nullptr && physics->IsEnabled() ? physics : nullptr;
}

void ModelSkeletal::GetBoundingVolume(int32_t space, math3d::BoundingBox& out) {
    ISpaceNode* node = GetSpaceNode();
    if (const ISpaceObject::IPhysicsListener* physics = ActivePhysics()) {
        physics->GetBoundingBox(out);
        if (space != kWorldSpace && node != nullptr) {
            const Vector3& at = node->GetWorldPosition();
            out.min -= at;
            out.max -= at;
        }
        return;
    }
    if (node == nullptr) {
        Model::GetBoundingVolume(space, out);
        return;
    }
    out = node->GetBoundingBox(space);
}

void ModelSkeletal::PoseSubMeshBox(const MeshSegment& segment, math3d::BoundingBox& box) {
    utils::WaitForTask(pendingTask);
    SkeletalMeshLink* link = LinkOf(&segment);
    if (const Matrix* root = link != nullptr ? RootSkinMatrix(*link) : nullptr) {
        box.Transform(*root);
    }
}

void ModelSkeletal::PrepareSegmentPicker(uint32_t index) {
    SkeletalMeshLink* link = LinkOf(Model::GetSegment(index));
    if (link == nullptr) {
        return;
    }
    // A posted update may still be writing the pose.
    utils::WaitForTask(pendingTask);
    MeshSkelSegment& segment = link->GetSegment();
    if (segment.IsGpuSkinned()) {
        // Its triangles are the rest positions the GPU poses; only its picker takes the pose.
        if (segment.GetPicker() != nullptr) {
            link->PushToSegment();
        }
    } else {
        // The posed copies, made and skinned now when no draw has made them since the pose changed.
        segment.PrepareVertexArrays();
        segment.UpdateVertices();
    }
    segment.UpdatePicker(nullptr);
}

bool ModelSkeletal::TakeSegmentForRay(uint32_t index, const RayPick& pick, MeshSegment::Matrix& posed,
                                      const MeshSegment::Matrix*& bounds, float& scale) {
    MeshSegment* segment = Model::GetSegment(index);
    SkeletalMeshLink* link = LinkOf(segment);
    if (pick.animName != nullptr && (link == nullptr || !HasClip(link->GetData(), pick.animName))) {
        return false;
    }
    PrepareSegmentPicker(index);
    if (segment->IsUnhittable()) {
        return false;
    }
    // The bounds that filter the ray move with the root bone, as the posed triangles do.
    if (const Matrix* root = link != nullptr ? RootSkinMatrix(*link) : nullptr) {
        std::copy(root->Data(), root->Data() + 16, posed.begin());
        bounds = &posed;
    }
    scale = pick.param;
    return true;
}

}  // namespace zubo::world
