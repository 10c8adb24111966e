#pragma once

#include <cstdint>
#include <memory>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix3.h"
#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {
class ISpaceObject;
class ModelSkeletal;
}  // namespace zubo::world

namespace zubo::collision {

class SceneCol;

// What a ragdoll reads and writes of its skinned model: bones in world space, the per-bone physics
// switch and the model's node. Engine frame. Main thread.
class RagdollModel {
public:
    virtual ~RagdollModel() = default;

    virtual uint16_t GetBoneCount() = 0;
    // -1 when the skeleton has no such bone.
    virtual int32_t FindBone(const char* name) = 0;
    virtual bool GetBoneWorldMatrix(uint16_t bone, Matrix& out) = 0;
    // The bone is the physics' until handed back.
    virtual void SetBoneWorldMatrix(uint16_t bone, const Matrix& world) = 0;
    virtual void SetBonePhysics(uint16_t bone, bool on) = 0;
    // The bones the physics does not drive, again from their animated local poses under their parents.
    virtual void RefreshAnimatedBones() = 0;

    virtual bool HasNode() = 0;
    // The node's own scale; (1, 1, 1) without a node.
    virtual Vector3 GetNodeScale() = 0;
    // Identity without a node.
    virtual Matrix GetNodeWorldMatrix() = 0;
    virtual void SetNodeWorldTransform(const Vector3& position, const Vector3& scale,
                                       const math3d::Matrix3& rotation) = 0;
    virtual void SetNodeBoundingBox(const math3d::BoundingBox& box) = 0;
    // The collision world of the node's scene; null when a link is missing.
    virtual SceneCol* FindSceneCol() = 0;
    // The object whose physics listener the ragdoll is; null for none.
    virtual world::ISpaceObject* GetObject() = 0;
};

// Over a skinned model of the world; null without one.
std::unique_ptr<RagdollModel> MakeRagdollModel(world::ModelSkeletal* model);

}  // namespace zubo::collision
