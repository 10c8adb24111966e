/*
 * Lets a ragdoll read and drive a skinned model through the RagdollModel interface, by forwarding
 * bone calls to the model and node calls to its scene node. The adapter keeps nothing beyond a
 * reference to the model, so each node call looks the node up again and falls back or does nothing
 * when there is none. MakeRagdollModel is the way in.
 */
#include "engine/collision/bullet/ragdoll_model.h"

#include "engine/collision/bullet/scene_col.h"
#include "engine/math3d/transform.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_scene_content_host.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::collision {
namespace {

// The node's boxes in world space.
constexpr int32_t kWorldBoxSpace = 1;

// The model is held by reference and not owned, so it must outlive this adapter, which has no way
// to notice that the model is gone.
class SkeletalRagdollModel final : public RagdollModel {
public:
    explicit SkeletalRagdollModel(world::ModelSkeletal& model) : model(model) {}

    uint16_t GetBoneCount() override { return model.GetBoneCount(); }
    int32_t FindBone(const char* name) override { return model.FindBone(name); }
    bool GetBoneWorldMatrix(uint16_t bone, Matrix& out) override {
        return model.GetBoneMatrixInSpace(bone, out, world::AnimationComponent::kSpaceWorld, -1.0f);
    }
    void SetBoneWorldMatrix(uint16_t bone, const Matrix& matrix) override { model.SetBoneWorldMatrix(bone, matrix); }
    void SetBonePhysics(uint16_t bone, bool on) override { model.SetBonePhysics(bone, on); }
    void RefreshAnimatedBones() override { model.UpdateBones(); }

    bool HasNode() override { return model.GetSpaceNode() != nullptr; }
    Vector3 GetNodeScale() override {
        world::ISpaceNode* node = model.GetSpaceNode();
        return node != nullptr ? node->GetScale() : Vector3(1.0f, 1.0f, 1.0f);
    }
    Matrix GetNodeWorldMatrix() override {
        world::ISpaceNode* node = model.GetSpaceNode();
        return node != nullptr ? node->GetWorldMatrix() : Matrix::Identity();
    }
    // Replaces translation, scale and rotation together, so a caller that only wants to move the
    // node must pass the current scale back in.
    void SetNodeWorldTransform(const Vector3& position, const Vector3& scale,
                               const math3d::Matrix3& rotation) override {
        world::ISpaceNode* node = model.GetSpaceNode();
        if (node == nullptr)
            return;
        math3d::Transform transform;
        transform.translation = position;
        transform.scale = scale;
        transform.SetRotation(rotation);
        node->SetWorldTransform(transform);
    }
    void SetNodeBoundingBox(const math3d::BoundingBox& box) override {
        if (world::ISpaceNode* node = model.GetSpaceNode())
            node->SetBoundingBox(box, kWorldBoxSpace);
    }
    // Any missing link, from node to scene to content host, ends in null. So does a host whose
    // collision world is not a SceneCol, as the dynamic_cast then fails.
    SceneCol* FindSceneCol() override {
        world::ISpaceNode* node = model.GetSpaceNode();
        world::INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
        world::ISceneContentHost* host = scene != nullptr ? scene->GetContentHost() : nullptr;
        return host != nullptr ? dynamic_cast<SceneCol*>(host->GetCollisionWorld()) : nullptr;
    }
    world::ISpaceObject* GetObject() override { return &model; }

private:
    world::ModelSkeletal& model;
};

}  // namespace

std::unique_ptr<RagdollModel> MakeRagdollModel(world::ModelSkeletal* model) {
    if (model == nullptr)
        return nullptr;
    return std::make_unique<SkeletalRagdollModel>(*model);
}

}  // namespace zubo::collision
