#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/math3d/trans_info.h"
#include "engine/world/anim/anim_channel.h"

namespace zubo::world {

// The pose buffer of the animation tree: the player's pose records, one weight per bone (weight
// 0: the pose does not set the bone) and the flag of a wholly empty pose.
struct AnimationPose : AnimPose {
    std::array<float, kMaxAnimBones> weights{};
    bool empty = false;

    // Every weight 0; the records are zeroed once, when the pose becomes empty.
    void Clear();
};

// Scratch poses of one thread: a pose taken is given back when done, and once the pool holds as
// many as the deepest tree needs it allocates no more.
class AnimationPosePool {
public:
    AnimationPose* Take();
    void Give(AnimationPose* pose);
    size_t Allocations() const { return allocations; }
    size_t Returns() const { return returns; }

    // The calling thread's pool, made on first use.
    static AnimationPosePool& ForThisThread();

private:
    std::vector<std::unique_ptr<AnimationPose>> spare;
    size_t allocations = 0;
    size_t returns = 0;
};

// Takes a scratch pose for a scope.
class ScratchPose {
public:
    explicit ScratchPose(AnimationPosePool& pool) : pool(pool), pose(pool.Take()) {}
    ~ScratchPose() { pool.Give(pose); }
    ScratchPose(const ScratchPose&) = delete;
    ScratchPose& operator=(const ScratchPose&) = delete;
    AnimationPose& operator*() { return *pose; }
    AnimationPose* operator->() { return pose; }

private:
    AnimationPosePool& pool;
    AnimationPose* pose;
};

}  // namespace zubo::world
