#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

struct PhysicalBoneCollider;

// A (time, value) key of a parameter's distribution along a chain.
struct ChainCurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

// What a physical bone chain reads and writes of its skinned model's animation: the model's
// placement, the skeleton, the bone matrices, the colliders' push-out and the curve evaluation.
class IPhysicalBoneHost {
public:
    virtual ~IPhysicalBoneHost() = default;

    virtual Matrix GetModelWorldMatrix() = 0;
    virtual Vector3 GetModelWorldPosition() = 0;
    // False while the model has no skeleton or bone matrices.
    virtual bool HasBoneMatrices() = 0;
    // The bone's matrix of the current pose: in the model's space, or in the world for chains of
    // world-space bones.
    virtual Matrix GetBoneMatrix(uint32_t bone) = 0;
    virtual void SetBoneMatrix(uint32_t bone, const Matrix& matrix) = 0;
    // The skeleton's child list of a bone, in order.
    virtual void GetBoneChildren(uint32_t bone, std::vector<uint32_t>& out) = 0;
    // Whether the chain's bone list may go on down into this bone.
    virtual bool IsChainBone(uint32_t bone) = 0;
    // Moves a point out of the collider, the collider grown by inflation.
    virtual void PushOut(const PhysicalBoneCollider& collider, Vector3& point, float inflation, float factor) = 0;
    virtual float EvaluateCurve(const std::vector<ChainCurveKey>& keys, float time) = 0;
    // Milliseconds.
    virtual double Now() = 0;
};

}  // namespace zubo::world
