#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/bone_collider.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_physical_bone_host.h"
#include "engine/world/anim/physical_bone_chain.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// What a chain reads and writes of the model: its placement, the animator's skeleton and bone
// matrices, the curves, and the push-out of the chain's bone colliders, one per bone.
class AnimationComponent::PhysicalBoneHost final : public IPhysicalBoneHost {
public:
    PhysicalBoneHost(IAnimModelHost& host, SkeletalAnim& animator) : host(host), animator(animator) {}

    Matrix GetModelWorldMatrix() override { return host.GetNodeWorldMatrix(); }
    Vector3 GetModelWorldPosition() override { return host.GetNodeWorldMatrix().GetTranslation(); }
    bool HasBoneMatrices() override { return !animator.boneMatrices.empty(); }
    Matrix GetBoneMatrix(uint32_t bone) override {
        return bone < animator.boneMatrices.size() ? animator.boneMatrices[bone] : Matrix::Identity();
    }
    void SetBoneMatrix(uint32_t bone, const Matrix& matrix) override {
        if (bone < animator.boneMatrices.size()) {
            animator.boneMatrices[bone] = matrix;
        }
    }
    void GetBoneChildren(uint32_t bone, std::vector<uint32_t>& out) override {
        out.clear();
        const uint16_t limit = animator.BoneLimit();
        if (bone >= limit) {
            return;
        }
        for (uint8_t child = animator.boneFirstChild[bone]; child < limit && out.size() < limit;
             child = animator.boneNextSibling[child]) {
            out.push_back(child);
        }
    }
    bool IsChainBone(uint32_t bone) override {
        return bone < animator.BoneLimit() && !animator.IsBoneDisconnected(static_cast<uint16_t>(bone));
    }
    void PushOut(const PhysicalBoneCollider& collider, Vector3& point, float inflation, float factor) override {
        const auto found = colliders.find(collider.identity);
        if (found == colliders.end()) {
            return;
        }
        world = host.GetNodeWorldMatrix();
        // The bone matrices are the whole placement in the model's space.
        offsets.resize(animator.boneMatrices.size(), Matrix::Identity());
        found->second.Push(point, inflation, factor);
    }
    float EvaluateCurve(const std::vector<ChainCurveKey>& keys, float time) override {
        math3d::Curve curve;
        for (const ChainCurveKey& key : keys) {
            curve.AddKey(key.time, key.value);
        }
        return curve.Evaluate(time);
    }
    double Now() override { return host.Now(); }

    // The collider of a bone, replaced in place.
    void SetCollider(int32_t bone, const Vector3& centre, float radius, float height, int32_t axis, int32_t mode) {
        colliders.insert_or_assign(
            static_cast<uint32_t>(bone),
            BoneCollider(centre, radius, height, axis, mode, &animator.boneMatrices, &offsets, &world, bone));
    }

private:
    IAnimModelHost& host;
    SkeletalAnim& animator;
    std::map<uint32_t, BoneCollider> colliders;
    std::vector<Matrix> offsets;
    Matrix world;
};

// A chain with what it reads of the model, the mesh it belongs to and its four parameter curves.
struct AnimationComponent::PhysicalBone {
    std::unique_ptr<PhysicalBoneHost> host;
    std::unique_ptr<PhysicalBoneChain> chain;
    size_t mesh = 0;
    uint32_t word = 0;
    std::array<math3d::Curve, 4> curves;
};

}  // namespace zubo::world
