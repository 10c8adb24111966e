// The skinned model's bones bent over its animation: inverse kinematics, the look-at, the simple twist,
// the face morph from a template, and the custom solver with the view of the model it is given.
#include <algorithm>
#include <vector>

#include "engine/utils/task.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_skeletal_data.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace {

// A skinned model as the template of a face morph: its sub-meshes by name with their ranges in their
// segment's vertex data, and one delta matrix per bone while its face morph runs: the bone's face-morph
// matrix (its offsets composed down the tree) taken in the bone's own space, inverse bind times it times
// bind, so a vertex the bone weighs moves by the bone's offsets as the bone itself would carry it.
class FaceMorphSource final : public IFaceMorphTemplate {
public:
    explicit FaceMorphSource(ModelSkeletal& model) : model(model) {}

    bool IsSkinned() override { return true; }
    size_t GetSubMeshCount() override { return model.GetSubMeshCount(); }
    const char* GetSubMeshName(size_t index) override { return model.GetSubMeshName(static_cast<int32_t>(index)); }
    FaceMorphRange GetSubMeshRange(size_t index) override {
        FaceMorphRange out;
        const Model& meshes = model;
        for (uint32_t s = 0; s < meshes.GetSegmentCount(); ++s) {
            MeshSegment* segment = meshes.GetSegment(s);
            const uint32_t count = segment != nullptr ? segment->GetSubMeshCount() : 0;
            if (index >= count) {
                index -= count;
                continue;
            }
            const MeshVertexData* data = segment->GetVertexData();
            if (data != nullptr && index < data->GetRanges().size()) {
                const SubMeshRange& range = data->GetRanges()[index];
                out = {range.firstVertex, range.vertexCount, range.firstIndex, range.indexCount};
            }
            break;
        }
        return out;
    }
    const Matrix* GetDeltaMatrices(uint32_t& count) override {
        count = 0;
        Animator& animator = model.GetAnimation()->GetAnimator();
        MeshSegment* first = static_cast<const Model&>(model).GetSegment(0);
        const auto* data = first != nullptr ? dynamic_cast<const MeshSkeletalData*>(first->GetMeshData()) : nullptr;
        if (animator.faceMorph == nullptr || data == nullptr || data->GetSkeleton().GetBindMatrices() == nullptr) {
            return nullptr;
        }
        const uint16_t bones = std::min(animator.BoneLimit(), data->GetBoneCount());
        for (uint16_t root : animator.rootBones) {
            animator.RefreshFaceMorphMatrices(root);
        }
        const Matrix* bind = data->GetSkeleton().GetBindMatrices();
        const Matrix* inverse = data->GetInverseBindMatrices();
        deltas.assign(bones, Matrix::Identity());
        for (uint16_t b = 0; b < bones && b < animator.faceMorph->matrices.size(); ++b) {
            deltas[b] = inverse[b] * animator.faceMorph->matrices[b] * bind[b];
        }
        count = bones;
        return deltas.empty() ? nullptr : deltas.data();
    }
    uint16_t GetBoneCount() override { return model.GetBoneCount(); }

private:
    ModelSkeletal& model;
    std::vector<Matrix> deltas;
};

// The model as a custom solver reads and writes it.
class SolverView final : public ICustomIKModel {
public:
    explicit SolverView(ModelSkeletal& model) : model(model) {}
    uint16_t GetBoneIndex(const char* name) override {
        const int32_t bone = model.FindBone(name);
        return bone < 0 || bone >= kNoBone ? kNoBone : static_cast<uint16_t>(bone);
    }
    uint16_t GetParentBone(uint16_t bone) override {
        const int16_t parent = model.GetParentBone(bone);
        return parent < 0 ? kNoBone : static_cast<uint16_t>(parent);
    }
    uint16_t GetRootBone() override {
        const int16_t root = model.GetRootBone(0);
        return root < 0 ? kNoBone : static_cast<uint16_t>(root);
    }
    Matrix GetBoneMatrix(uint16_t bone, int32_t space) override {
        Matrix out = Matrix::Identity();
        model.GetAnimation()->GetBoneMatrix(bone, out, space, -1.0f);
        return out;
    }
    SkeletalAnim* GetModelAnimator() override { return &model.GetAnimation()->GetAnimator(); }

private:
    ModelSkeletal& model;
};

}  // namespace

bool ModelSkeletal::TwoBoneIK(uint16_t bone, const Vector3& target, float weight) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->TwoBoneIK(bone, target, weight);
}

bool ModelSkeletal::GetTwoBoneIKInfo(uint16_t bone, uint16_t animation, float time, const Vector3& target,
                                     math3d::TransInfo& parent, math3d::TransInfo& grandparent) {
    utils::WaitForTask(pendingTask);
    math3d::TransInfo chain[3];
    if (!GetAnimation()->QueryTwoBoneIK(bone, animation, time, target, chain))
        return false;
    grandparent = chain[0];
    parent = chain[1];
    return true;
}

bool ModelSkeletal::FootPlacement(uint16_t bone, const Vector3& target, bool limit, float minAngle, float maxAngle) {
    utils::WaitForTask(pendingTask);
    return GetAnimation()->FootPlacement(bone, target, limit, minAngle, maxAngle);
}

// The turn is held at the hold angle; past the maximum the bone looks ahead; a reset eases it back.
void ModelSkeletal::LookAtCamera(uint16_t bone, const Vector3* camera, float holdAngle, float maxAngle, bool reset) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetLookAt(bone, camera, holdAngle, maxAngle, reset);
}

void ModelSkeletal::SetLookAtResetSpeed(bool smooth, float blendStart, float blendStep) {
    GetAnimation()->SetLookAtReset(smooth, blendStart, blendStep);
}

void ModelSkeletal::SetLookAtUseDxMath(bool on) { GetAnimation()->SetLookAtUseDxMath(on); }

void ModelSkeletal::ResetLookAtCamera() { GetAnimation()->ResetLookAt(); }

void ModelSkeletal::EnableSimpleTwist(bool on) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->EnableSimpleTwist(on);
}

// The chain from the named bone down to the skeleton's root.
void ModelSkeletal::SetTwistBone(const char* name) {
    utils::WaitForTask(pendingTask);
    const char* root = GetBoneName(static_cast<uint16_t>(std::max<int16_t>(GetRootBone(0), 0)));
    GetAnimation()->SetTwistBone(root != nullptr ? root : "", name);
}

void ModelSkeletal::SetTwistDirection(const Vector3& direction) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetTwistDirection(direction);
}

void ModelSkeletal::SetTwistAngles(const Vector3& angles) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetTwistAngles(angles);
}

void ModelSkeletal::SetTwistHalflife(float seconds) {
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetTwistHalfLife(seconds);
}

void ModelSkeletal::StartFaceMorph() {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().EnableFaceMorph();
}

void ModelSkeletal::StopFaceMorph() {
    utils::WaitForTask(pendingTask);
    GetAnimation()->GetAnimator().DisableFaceMorph();
}

void ModelSkeletal::SetFaceMorphBonePRS(uint16_t bone, const Vector3* position, const Quaternion* rotation,
                                        const Vector3* scale) {
    utils::WaitForTask(pendingTask);
    Animator& animator = GetAnimation()->GetAnimator();
    if (animator.faceMorph == nullptr)
        animator.EnableFaceMorph();
    animator.SetFaceMorphBonePRS(bone, position, rotation, scale);
}

// The other model's face morph onto this model's face mesh; a template that is not skinned is
// refused by the component with its message.
bool ModelSkeletal::ApplyFaceMorph(Model* other, const char* subMeshName, const char* faceMeshName) {
    auto* skinned = dynamic_cast<ModelSkeletal*>(other);
    utils::WaitForTask(pendingTask);
    if (skinned == nullptr) {
        return GetAnimation()->ApplyFaceMorph(nullptr, subMeshName, faceMeshName);
    }
    if (skinned != this) {
        utils::WaitForTask(skinned->pendingTask);
    }
    FaceMorphSource source(*skinned);
    return GetAnimation()->ApplyFaceMorph(&source, subMeshName, faceMeshName);
}

ICustomIKModel& ModelSkeletal::GetIKView() {
    if (ikView == nullptr)
        ikView = std::make_unique<SolverView>(*this);
    return *ikView;
}

bool ModelSkeletal::SetCustomIKSolver(ICustomIKSolver* solver) {
    utils::WaitForTask(pendingTask);
    return ikSolver.Set(&GetIKView(), solver);
}

}  // namespace zubo::world
