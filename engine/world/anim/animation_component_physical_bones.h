#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_physical_bone_host.h"
#include "engine/world/anim/physical_bone_chain.h"
#include "engine/world/anim/skeletal_anim.h"
#include "engine/world/sfx/key_curve.h"

namespace zubo::world {

// A chain, the mesh it belongs to and the curves of its four parameters.
struct AnimationComponent::PhysicalBone {
    std::unique_ptr<PhysicalBoneChain> chain;
    size_t mesh = 0;
    uint32_t word = 0;
    std::array<math3d::Curve, 4> curves;
    uint32_t colliders = 0;
};

// What the chains read and write of the model: its placement, the animator's skeleton and bone
// matrices, the colliders' push-out and the curves.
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
    // A capsule from the centre along its direction over its height (a sphere without height).
    void PushOut(const PhysicalBoneCollider& collider, Vector3& point, float inflation, float factor) override {
        Vector3 nearest = collider.centre;
        const float length = collider.direction.Length();
        if (collider.height > 0.0f && length > 0.0f) {
            const Vector3 axis = collider.direction * (1.0f / length);
            const float along = std::clamp((point - collider.centre).Dot(axis), 0.0f, collider.height);
            nearest = collider.centre + axis * along;
        }
        const Vector3 away = point - nearest;
        const float distance = away.Length();
        const float radius = collider.radius + inflation;
        if (distance < radius && distance > 0.0f) {
            point = nearest + away * (radius * factor / distance);
        }
    }
    float EvaluateCurve(const std::vector<ChainCurveKey>& keys, float time) override {
        math3d::Curve curve;
        for (const ChainCurveKey& key : keys) {
            curve.AddKey(key.time, key.value);
        }
        return curve.Evaluate(time);
    }
    double Now() override { return host.Now(); }

private:
    IAnimModelHost& host;
    SkeletalAnim& animator;
};

}  // namespace zubo::world
