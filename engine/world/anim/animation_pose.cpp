/*
 * Empties pose buffers and recycles them through a per-thread list of spares, so repeated
 * borrowing reuses earlier allocations.
 */
#include "engine/world/anim/animation_pose.h"

namespace zubo::world {

void AnimationPose::Clear() {
    weights.fill(0.0f);
    if (!empty) {
        empty = true;
        math3d::TransInfo zero;
        zero.rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
        zero.scale = Vector3(0.0f, 0.0f, 0.0f);
        bones.fill(zero);
    }
}

AnimationPose* AnimationPosePool::Take() {
    if (spare.empty()) {
        ++allocations;
        return new AnimationPose();
    }
    // release() leaves a null entry at the back, which pop_back then removes; the caller owns the
    // pose until Give.
    AnimationPose* pose = spare.back().release();
    spare.pop_back();
    return pose;
}

void AnimationPosePool::Give(AnimationPose* pose) {
    if (pose != nullptr) {
        ++returns;
        spare.emplace_back(pose);
    }
}

AnimationPosePool& AnimationPosePool::ForThisThread() {
    thread_local AnimationPosePool pool;
    return pool;
}

}  // namespace zubo::world
