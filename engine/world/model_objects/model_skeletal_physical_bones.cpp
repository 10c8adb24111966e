// The skinned model's physical bones: the chains of its animation component, changed once a posted
// update has finished with them. The component numbers chains by their root bone in eight bits, 255
// being every chain, so a bone the skeleton lacks never reaches it.
#include <bit>

#include "engine/utils/task.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/model_skeletal.h"

namespace zubo::world {
namespace {

// The methods below compare with the model's constant but pass the number on to the component. If
// the two values differed, a request for every chain would be taken for a single bone.
static_assert(Model::kAllPhysicalBones == AnimationComponent::kAllPhysicalBones);

}  // namespace

void ModelSkeletal::EnablePhysicalBone(uint16_t bone, bool enable, int32_t mode) {
    // The range is checked before the cast to eight bits: 300 would otherwise become 44 and change
    // another bone's chain. The value for every chain is let through although it is usually beyond
    // the bone count.
    if (bone != kAllPhysicalBones && bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->EnablePhysicalBone(static_cast<uint8_t>(bone), enable, mode);
}

void ModelSkeletal::BuildPhysicalBone(uint16_t bone) {
    if (bone != kAllPhysicalBones && bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->BuildPhysicalBone(static_cast<uint8_t>(bone));
}

void ModelSkeletal::UpdateCutBones() {
    utils::WaitForTask(pendingTask);
    GetAnimation()->CutBones(true);
}

void ModelSkeletal::SetPhysicalBoneParam(uint16_t bone, float damping, float elasticity, float stiffness, float inertia,
                                         float offset) {
    // There is no exception for every chain here: on a skeleton of 80 bones, 255 is ignored like
    // any other number out of range.
    if (bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    const float values[] = {damping, elasticity, stiffness, inertia};
    // The offset travels as its bit pattern, not as a converted number: 1.0f arrives as
    // 0x3F800000, not as 1. The other four go by position, so their order in the array matters.
    GetAnimation()->SetPhysicalBoneParam(static_cast<uint8_t>(bone), values, std::bit_cast<uint32_t>(offset));
}

void ModelSkeletal::SetPhysicalBoneForce(uint16_t bone, const Vector3& gravity, const Vector3& force) {
    if (bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->SetPhysicalBoneForce(static_cast<uint8_t>(bone), gravity, force);
}

void ModelSkeletal::AddPhysicalBoneKeyframe(uint16_t bone, const char* parameter, float time, float value) {
    if (bone == kAllPhysicalBones) {
        utils::WaitForTask(pendingTask);
        // Each bone gets its own keyframe. The second bound stops b before 255, which the
        // component would read as every chain. One wait before the loop is enough for all the
        // calls.
        for (uint16_t b = 0; b < GetBoneCount() && b < kAllPhysicalBones; ++b)
            GetAnimation()->AddPhysicalBoneKeyframe(static_cast<uint8_t>(b), parameter, time, value);
        return;
    }
    if (bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->AddPhysicalBoneKeyframe(static_cast<uint8_t>(bone), parameter, time, value);
}

void ModelSkeletal::AddPhysicalBoneCollider(uint16_t bone, uint16_t other, const Vector3& offset, float radius,
                                            float height, int32_t axis, int32_t mode) {
    // The other bone must be a real one whichever chains are addressed, so it is tested ahead of
    // both branches.
    if (other >= GetBoneCount())
        return;
    // The component takes one float array, so the integers are converted by value, bone 12
    // becoming 12.0f. Sixteen-bit bone numbers fit a float exactly. The order of the entries is
    // part of the call.
    const float values[] = {offset.x, offset.y, offset.z, radius, height, float(axis), float(mode), float(other)};
    if (bone == kAllPhysicalBones) {
        utils::WaitForTask(pendingTask);
        for (uint16_t b = 0; b < GetBoneCount() && b < kAllPhysicalBones; ++b)
            GetAnimation()->AddPhysicalBoneCollider(static_cast<uint8_t>(b), values);
        return;
    }
    if (bone >= GetBoneCount())
        return;
    utils::WaitForTask(pendingTask);
    GetAnimation()->AddPhysicalBoneCollider(static_cast<uint8_t>(bone), values);
}

}  // namespace zubo::world
