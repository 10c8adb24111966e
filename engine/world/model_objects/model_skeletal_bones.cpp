// The skinned model's skeleton as scripts read and drive it: the animator's bone table, pose and
// overrides, read once a posted update has finished writing them.
#include <algorithm>

#include "engine/utils/task.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model_objects/model_skeletal.h"
#include "engine/world/space/i_space_node.h"

namespace zubo::world {

uint16_t ModelSkeletal::GetBoneCount() { return GetAnimation()->GetAnimator().BoneLimit(); }

// A bone counts unless it is disconnected: 60 bones with 4 disconnected give 56. Bone numbers
// still run up to BoneLimit(), so this count is no bound for an index.
uint16_t ModelSkeletal::GetUpdateBoneCount() {
    Animator& animator = GetAnimation()->GetAnimator();
    uint16_t count = 0;
    for (uint16_t b = 0; b < animator.BoneLimit(); ++b)
        count += animator.IsBoneDisconnected(b) ? 0 : 1;
    return count;
}

uint16_t ModelSkeletal::GetRootBoneCount() {
    return static_cast<uint16_t>(GetAnimation()->GetAnimator().rootBones.size());
}

int16_t ModelSkeletal::GetRootBone(uint16_t index) {
    const std::vector<uint16_t>& roots = GetAnimation()->GetAnimator().rootBones;
    // The root list holds bone numbers, so index is a place in that list and not a bone. A
    // skeleton without roots gives -1 even for index 0, which RefreshRootMatrix relies on.
    return index < roots.size() ? static_cast<int16_t>(roots[index]) : -1;
}

int16_t ModelSkeletal::GetParentBone(uint16_t bone) {
    Animator& animator = GetAnimation()->GetAnimator();
    if (bone >= animator.BoneLimit())
        return -1;
    const uint8_t parent = animator.boneParent[bone];
    // Parents are stored in eight bits, and a value outside the skeleton means no parent. With 60
    // bones, a stored 12 gives 12 and a stored 255 gives -1.
    return parent >= animator.BoneLimit() ? -1 : static_cast<int16_t>(parent);
}

const char* ModelSkeletal::GetBoneName(uint16_t bone) {
    Animator& animator = GetAnimation()->GetAnimator();
    // The name table is bounded separately, since it may be shorter than the bone limit. The
    // pointer belongs to the animator's string and lasts no longer than that string stays
    // unchanged.
    return bone < animator.BoneLimit() && bone < animator.boneNames.size() ? animator.boneNames[bone].c_str() : nullptr;
}

bool ModelSkeletal::GetBonePRS(uint16_t bone, Vector3& position, Quaternion& rotation, Vector3& scale) {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    // For a bone out of range the three outputs keep whatever the caller had in them.
    if (bone >= animator.BoneLimit())
        return false;
    animator.GetBonePRS(bone, &position, &rotation, &scale);
    return true;
}

void ModelSkeletal::SetBonePRS(uint16_t bone, float weight, const Vector3* position, const Quaternion* rotation,
                               const Vector3* scale) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetBonePRS(bone, weight, position, rotation, scale);
}

bool ModelSkeletal::GetBoneMatrixInSpace(uint16_t bone, Matrix& out, int32_t space, float time) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->GetBoneMatrix(bone, out, space, time);
}

void ModelSkeletal::SetBoneMatrix(uint16_t bone, const Matrix* matrix) {
    if (matrix == nullptr)
        return;
    Vector3 position;
    Vector3 scale;
    Matrix basis;
    // The override is stored as position, rotation and scale, so the matrix is split first and the
    // quaternion is made from the basis that Decompose leaves. This works on locals alone, so the
    // wait can come after it, just before the animator is touched.
    matrix->Decompose(position, basis, scale);
    const Quaternion rotation = Quaternion::FromRotationMatrix(basis);
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetBonePRS(bone, AnimationComponent::kReplace, &position, &rotation, &scale);
}

void ModelSkeletal::SetBoneWorldMatrix(uint16_t bone, const Matrix& world) {
    Matrix model = world;
    if (ISpaceNode* node = GetSpaceNode())
        model = world * node->GetInverseWorldMatrix();
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetBoneModelMatrix(bone, model);
}

void ModelSkeletal::SetBonePhysics(uint16_t bone, bool on) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetBonePhysics(bone, on);
}

bool ModelSkeletal::IsBonePhysics(uint16_t bone) { return GetAnimation()->GetAnimator().IsBonePhysics(bone); }

void ModelSkeletal::SetPhysicsPlaying(bool playing) {
    ISpaceObject::IPhysicsListener* physics = ActivePhysics();
    // ActivePhysics gives null for a disabled listener as well as for a missing one, so neither is
    // asked to follow the animation.
    if (playing && physics != nullptr)
        physics->FollowAnimation(GetAnimation()->GetAnimator().HasPhysicsBones());
}

bool ModelSkeletal::GetBonesBounds(math3d::BoundingBox& out) {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    // A skeleton without bones has no box to give; out is left as it was.
    if (animator.BoneLimit() == 0)
        return false;
    const SkeletalAnim::BoundingBox& box = animator.GetBoundingBox();
    out = math3d::BoundingBox::FromCenter(box.centre, box.halfExtents);
    return true;
}

bool ModelSkeletal::GetBoneBounds(uint16_t bone, math3d::BoundingBox& out) {
    // The bone number goes to the skeleton of the first link's mesh, not to the animator.
    // GetCutBones matches the two by name, so do not assume that their numbers agree.
    return !links.empty() && links.front()->GetData().GetSkeleton().GetBoneBounds(bone, out);
}

void ModelSkeletal::UpdateShadowRound() {
    ISpaceNode* node = GetSpaceNode();
    ISpaceNode* shadow = node != nullptr ? node->FindChild("ShadowRound") : nullptr;
    math3d::BoundingBox bones;
    // The shadow is tested first, so a model without one does not wait for the posted update.
    if (shadow == nullptr || !GetBonesBounds(bones))
        return;
    const Vector3 scale = shadow->GetScale();
    // Half extents are doubled to give full widths: 0.5 by 0.3 becomes a scale of 1.0 by 0.6. The
    // height keeps its old scale.
    shadow->SetScale({2.0f * bones.halfExtents.x, scale.y, 2.0f * bones.halfExtents.z});
    shadow->SetPosition({0.0f, 0.4f, 0.0f});
}

bool ModelSkeletal::IsSameSkeleton(ModelSkeletal& other) {
    return GetBoneCount() == other.GetBoneCount() && GetMainSkeletalData() == other.GetMainSkeletalData();
}

void ModelSkeletal::RefreshRootMatrix() {
    // Identity is set before the tests, so each early return, and a failed inversion below, leaves
    // a neutral matrix and not one from an older pose.
    boneFollow = Matrix::Identity();
    ISpaceNode* node = GetSpaceNode();
    if (node == nullptr || GetAnimation() == nullptr)
        return;
    // Segments carry no attach bone of their own: the model's first root bone gives the pose.
    const int16_t root = GetRootBone(0);
    Matrix pose;
    // The order of the tests matters: the bone call fills pose, having waited for the posted
    // update, and Inverse() then inverts it in place. A pose that cannot be inverted, such as one
    // with zero scale, leaves boneFollow at identity.
    if (root >= 0 && GetBoneMatrixInSpace(static_cast<uint16_t>(root), pose, AnimationComponent::kSpaceLocal, -1.0f) &&
        pose.Inverse()) {
        boneFollow = pose * node->GetLocalMatrix();
    }
    node->GetWorldMatrix();
}

void ModelSkeletal::UpdateBones() {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().RefreshMatrices();
    MarkNodeChanged();
}

void ModelSkeletal::ResetBones() {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    // Overrides go before the base pose is restored, so that none remains to bend it.
    animator.ClearBoneOverrides();
    animator.ResetToBasePose(0);
    MarkNodeChanged();
    ClearPrepared();
    // This comes last because it derives boneFollow from the root bone's pose; run before the
    // reset, it would keep the offset of the old pose.
    RefreshRootMatrix();
}

void ModelSkeletal::ResetBoneMatrices() {
    utils::WaitForTask(pendingTask);
    for (const std::unique_ptr<SkeletalMeshLink>& link : links) {
        Matrix* skin = link->GetSkinMatrices();
        // Identity skinning matrices leave vertices at their rest positions. The animator's own
        // pose is not changed here, unlike in ResetBones.
        if (skin != nullptr)
            std::fill(skin, skin + link->GetBoneCount(), Matrix::Identity());
    }
    OnGeometryChanged();
}

void ModelSkeletal::SetBoneDisconnected(uint16_t bone, bool disconnected) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().SetBoneDisconnected(bone, disconnected);
}

bool ModelSkeletal::IsBoneDisconnected(uint16_t bone) { return GetAnimation()->GetAnimator().IsBoneDisconnected(bone); }

void ModelSkeletal::LockBone(uint16_t bone, uint32_t flags, float x, float y, float z) {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    if (bone >= animator.BoneLimit())
        return;
    // The flags replace the bone's earlier ones, but the animator has a single lockPosition for
    // all bones. Locking bone 3 at x = 1 and then bone 7 at x = 2 leaves x = 2 for both.
    animator.translationLocks[bone] = flags;
    animator.lockPosition = {x, y, z};
}

void ModelSkeletal::GetCutBones(std::vector<uint16_t>& out, const MeshData* data) {
    // Clearing first means that data which is null or not skeletal yields an empty list, not the
    // caller's old entries.
    out.clear();
    const auto* skeletal = dynamic_cast<const MeshSkeletalData*>(data);
    if (skeletal == nullptr)
        return;
    const MeshSkeleton& skeleton = skeletal->GetSkeleton();
    Animator& animator = GetAnimation()->GetAnimator();
    for (uint16_t b = 0; b < skeleton.GetBoneCount(); ++b) {
        // Mesh bones are matched to the animator's by name, and the list holds the animator's
        // numbers. If mesh bone 4 is the animator's bone 9 and that is disconnected, 9 is added.
        // Mesh bones the animator lacks are skipped.
        const int16_t bone = animator.FindBone(skeleton.GetBoneName(b));
        if (bone >= 0 && animator.IsBoneDisconnected(static_cast<uint16_t>(bone)))
            out.push_back(static_cast<uint16_t>(bone));
    }
}

bool ModelSkeletal::GetAutoCutBones() { return GetAnimation()->IsAutoCutBones(); }

void ModelSkeletal::SetAutoCutBones(bool on) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetAutoCutBones(on);
}

}  // namespace zubo::world
