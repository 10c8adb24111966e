#pragma once

#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/i_animation_node.h"

namespace zubo::world::testing {

// The tree's objects are script objects: the tests start the interpreter when none runs, and leave it.
inline void EnsureInterpreter() {
    // Not once a process: a script host test before may have ended the interpreter with its host.
    if (!Py_IsInitialized()) {
        Py_Initialize();
    }
}

// A leaf with a set pose, duration and phase step; it counts its updates.
class FixedPoseNode final : public IAnimationNode {
public:
    explicit FixedPoseNode(Animator* owner, float duration = 1.0f) : IAnimationNode(owner, AnimationNodeType()) {
        timing.duration = duration;
        pose.weights.fill(0.0f);
    }
    void Update(float factor) override {
        ++updates;
        lastFactor = factor;
        const float old = timing.phase;
        timing.phase = std::fmod(timing.phase + phaseStep, 1.0f);
        CheckPhaseCrossing(old, timing.phase);
    }
    void EvaluatePose(AnimationPose& out, const float*) override {
        static_cast<AnimPose&>(out) = pose;
        out.weights = pose.weights;
        out.empty = pose.empty;
    }
    std::string GetTypeName() const override { return "[Fixed]"; }
    void SetPhase(float phase) override { timing.phase = phase; }
    void Activate() override {
        active = 1;
        IAnimationNode::Activate();
        RearmExitTransition();
    }
    void Deactivate() override {
        active = 0;
        IAnimationNode::Deactivate();
    }
    const Timing& GetTiming() override { return timing; }

    AnimationPose pose;
    float phaseStep = 0.0f;
    int updates = 0;
    float lastFactor = 0.0f;
};

// Sets the first bones of a pose from packed quaternions (x, y, z, w) and positions, at weight 1.
inline void FillPose(AnimationPose& pose, const float* rotations, const float* positions, int bones) {
    for (int b = 0; b < bones; ++b) {
        pose.bones[b].rotation =
            Quaternion(rotations[4 * b], rotations[4 * b + 1], rotations[4 * b + 2], rotations[4 * b + 3]);
        pose.bones[b].position = Vector3(positions[3 * b], positions[3 * b + 1], positions[3 * b + 2]);
        pose.weights[b] = 1.0f;
    }
}

// Root, then spine, arm and hand in a chain below it.
inline void GiveSmallSkeleton(Animator& animator) {
    std::vector<uint8_t> parents{255, 0, 1, 2};
    std::vector<std::string> names{"root", "spine", "arm", "hand"};
    std::vector<uint32_t> hashes;
    for (const auto& name : names) {
        hashes.push_back(common::HashString(name.c_str()));
    }
    animator.SetSkeleton(parents.data(), names, hashes, std::vector<math3d::TransInfo>(names.size()),
                         static_cast<uint16_t>(names.size()), "");
}

// An animator over a small skeleton (root, then bones under it in a chain), stepping 100 ms a
// frame; nodes the test makes itself are released after it.
class TreeTest : public ::testing::Test {
protected:
    static constexpr uint16_t kBones = 4;

    TreeTest() {
        EnsureInterpreter();
        frameTime.SetFixedFrameTime(100.0f);
        animator = new Animator(&frameTime);
        GiveSmallSkeleton(*animator);
    }
    ~TreeTest() override { ReleaseAnimator(); }

    // Before the data its sets hold goes.
    void ReleaseAnimator() {
        Animator::Release(animator);
        animator = nullptr;
        for (IAnimationNode* node : own) {
            node->DecRef();
        }
        own.clear();
    }

    FixedPoseNode* Fixed(float duration = 1.0f) {
        auto* node = new FixedPoseNode(animator, duration);
        own.push_back(node);
        return node;
    }
    BlendNode* Blend(const std::string& name = "") {
        return static_cast<BlendNode*>(animator->CreateNode("Blend", name));
    }
    // One update of the node's own clock.
    void Step(IAnimationNode* node, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            node->Update(1.0f);
        }
    }

    FrameTimeControl frameTime;
    Animator* animator = nullptr;
    std::vector<IAnimationNode*> own;
};

// Counts the changes a parameter reports; its owner is active while the flag says so.
class RecordingHandler final : public AnimationBaseHandler {
public:
    bool IsOwnerActive() override { return ownerActive; }
    void OnParameterChanged(uint32_t index) override { changes.push_back(index); }
    void Update() override {}
    bool IsValid() override { return true; }

    bool ownerActive = true;
    std::vector<uint32_t> changes;
};

}  // namespace zubo::world::testing
