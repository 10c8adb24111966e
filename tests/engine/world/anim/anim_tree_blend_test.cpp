/*
 * Tests how blend nodes weight, mix and time their children, and how nodes queue or run script
 * callbacks. The usual path is to set target weights on the child slots, step the tree so that the
 * current weights move toward them, and then evaluate a pose, which uses the current weights.
 * Leaves with fixed poses, durations and phase steps make the results exact. Exit time callbacks
 * wait in the animator's queue until it is flushed, while activation callbacks run inside the call
 * that triggers them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math3d/euler_angles.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator_callback.h"
#include "anim_tree_expectations.inc"
#include "tests/engine/world/anim/anim_tree_support.h"
#include "tests/engine/world/anim/recording_anim_model.h"

namespace zubo::world {
namespace {

using testing::FixedPoseNode;

class TreeBlend : public testing::TreeTest {
protected:
    // A blend node over fixed children, active, with the given smoothing.
    BlendNode* Over(std::vector<FixedPoseNode*> leaves, float smooth = 0.0f) {
        // The smoothing duration and the children are set before the activation, so a test starts
        // with an active blend whose children all have weight 0.
        BlendNode* blend = Blend();
        blend->smoothWeightsDuration = smooth;
        for (FixedPoseNode* leaf : leaves) {
            blend->AddChild(leaf);
        }
        blend->Activate();
        return blend;
    }
    static void FillAll(FixedPoseNode& node, const float* rotations, const float* positions) {
        testing::FillPose(node.pose, rotations, positions, kTreeBones);
    }
};

TEST_F(TreeBlend, WithoutSmoothingATargetIsReachedInOneUpdateAndZeroDeactivatesAtOnce) {
    FixedPoseNode* leaf = Fixed();
    BlendNode* blend = Over({leaf});
    BlendNodeChildState* slot = blend->children[0];
    // An active blend does not activate a child that has no weight.
    EXPECT_FALSE(leaf->IsActive());
    ASSERT_TRUE(slot->SetTargetWeight(0.6f));
    EXPECT_FLOAT_EQ(slot->weightSpeed, BlendNodeChildState::kImmediateSpeed);
    Step(blend);
    EXPECT_FLOAT_EQ(slot->currentWeight, 0.6f);
    EXPECT_TRUE(leaf->IsActive());
    EXPECT_EQ(leaf->updates, 1);
    slot->SetTargetWeight(0.0f);
    Step(blend);
    EXPECT_EQ(slot->currentWeight, 0.0f);
    EXPECT_FALSE(leaf->IsActive());
    // The update that brings the weight to 0 deactivates the leaf without updating it once more,
    // so the count stays at 1.
    EXPECT_EQ(leaf->updates, 1);
    // A negative weight is refused and the earlier target stays.
    EXPECT_FALSE(slot->SetTargetWeight(-0.1f));
    EXPECT_EQ(slot->targetWeight, 0.0f);
}

TEST_F(TreeBlend, SmoothedWeightsMoveByTheirSpeedAndStopAtTheTarget) {
    FixedPoseNode* leaf = Fixed();
    BlendNode* blend = Over({leaf}, 1.0f);
    BlendNodeChildState* slot = blend->children[0];
    slot->SetTargetWeight(0.35f);
    // The 0.35 is spread over one second, and each update covers a tenth of it: 3 times 0.035 is
    // 0.105.
    Step(blend, 3);
    EXPECT_NEAR(slot->currentWeight, 0.105f, 1e-6f);
    // Eleven updates would add up to 0.385; the weight stops at the target instead, and its speed
    // drops to 0.
    Step(blend, 8);
    EXPECT_FLOAT_EQ(slot->currentWeight, 0.35f);
    EXPECT_EQ(slot->weightSpeed, 0.0f);
    // The same target again keeps the speed (0 here); a later target moves from where it is.
    slot->SetTargetWeight(0.35f);
    EXPECT_EQ(slot->weightSpeed, 0.0f);
    slot->SetTargetWeight(0.05f);
    Step(blend, 11);
    EXPECT_FLOAT_EQ(slot->currentWeight, 0.05f);
    EXPECT_TRUE(leaf->IsActive());
}

TEST_F(TreeBlend, AQuarterAndThreeQuartersMixLikeScipysSlerp) {
    FixedPoseNode* first = Fixed();
    FixedPoseNode* second = Fixed();
    FillAll(*first, kFirstRotations, kFirstPositions);
    FillAll(*second, kSecondRotations, kSecondPositions);
    BlendNode* blend = Over({first, second});
    blend->children[0]->SetTargetWeight(0.25f);
    blend->children[1]->SetTargetWeight(0.75f);
    // Targets do not affect a pose by themselves. Without this update the current weights would
    // still be 0.
    Step(blend);
    AnimationPose out;
    blend->EvaluatePose(out, nullptr);
    for (int b = 0; b < kTreeBones; ++b) {
        EXPECT_FLOAT_EQ(out.weights[b], 1.0f);
        const Quaternion& q = out.bones[b].rotation;
        // The same rotation either sign.
        const float dot = q.x * kMixedRotations[4 * b] + q.y * kMixedRotations[4 * b + 1] +
                          q.z * kMixedRotations[4 * b + 2] + q.w * kMixedRotations[4 * b + 3];
        // The dot product of two unit quaternions is 1 or -1 exactly when they are the same
        // rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << b;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(out.bones[b].position[k], kMixedPositions[3 * b + k], 1e-5f) << b;
        }
    }
}

TEST_F(TreeBlend, ABoneOnlyTheSecondChildSetsTakesItsRecordAndItsShare) {
    FixedPoseNode* first = Fixed();
    FixedPoseNode* second = Fixed();
    // Each child sets a different bone, so no bone is mixed from two records.
    first->pose.weights[0] = 1.0f;
    second->pose.weights[2] = 1.0f;
    second->pose.bones[2].position = Vector3(4.0f, 5.0f, 6.0f);
    BlendNode* blend = Over({first, second});
    blend->children[0]->SetTargetWeight(0.25f);
    blend->children[1]->SetTargetWeight(0.75f);
    Step(blend);
    AnimationPose out;
    blend->EvaluatePose(out, nullptr);
    // The position comes over whole and is not scaled by 0.75; the child's share shows only in the
    // bone's weight.
    EXPECT_EQ(out.bones[2].position, Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(out.weights[2], 0.75f);
    EXPECT_FLOAT_EQ(out.weights[0], 0.25f);
    // Neither child sets bone 1, so it stays unset in the mix.
    EXPECT_EQ(out.weights[1], 0.0f);
    // All weights 0: a cleared pose.
    blend->children[0]->SetTargetWeight(0.0f);
    blend->children[1]->SetTargetWeight(0.0f);
    Step(blend);
    blend->EvaluatePose(out, nullptr);
    EXPECT_TRUE(out.empty);
    EXPECT_EQ(out.weights[2], 0.0f);
}

TEST_F(TreeBlend, AMixStaysEmptyOnlyWhileNoChildSetsABone) {
    FixedPoseNode* nothing = Fixed();
    nothing->pose.empty = true;
    FixedPoseNode* arm = Fixed();
    arm->pose.weights[2] = 1.0f;
    BlendNode* blend = Over({nothing, arm});
    // Only the empty child has weight so far. The arm's child has none and must not contribute its
    // bone.
    blend->children[0]->SetTargetWeight(0.5f);
    Step(blend);
    AnimationPose out;
    blend->EvaluatePose(out, nullptr);
    EXPECT_TRUE(out.empty);
    blend->children[1]->SetTargetWeight(0.5f);
    Step(blend);
    blend->EvaluatePose(out, nullptr);
    EXPECT_FALSE(out.empty);
    // The weight is the arm child's own share; the empty child's half neither adds to it nor
    // scales it up.
    EXPECT_FLOAT_EQ(out.weights[2], 0.5f);
}

TEST_F(TreeBlend, SynchronisedChildrenShareTheWeightedMeanDuration) {
    FixedPoseNode* shortLeaf = Fixed(1.0f);
    FixedPoseNode* longLeaf = Fixed(3.0f);
    shortLeaf->phaseStep = 0.1f;
    longLeaf->phaseStep = 0.05f;
    BlendNode* blend = Blend();
    blend->synchronized = true;
    blend->AddChild(shortLeaf);
    blend->AddChild(longLeaf);
    // No weight yet: the first child's duration.
    EXPECT_FLOAT_EQ(blend->GetTiming().duration, 1.0f);
    blend->Activate();
    blend->children[0]->SetTargetWeight(0.5f);
    blend->children[1]->SetTargetWeight(0.5f);
    Step(blend);
    // The mean is 0.5 * 1 + 0.5 * 3 = 2 seconds.
    EXPECT_FLOAT_EQ(blend->GetTiming().duration, 2.0f);
    // The time scale is the child's duration over the shared one: 1 / 2 and 3 / 2. The short child
    // runs at half speed and the long one faster, so both take 2 seconds for a cycle.
    EXPECT_FLOAT_EQ(shortLeaf->timeScale, 0.5f);
    EXPECT_FLOAT_EQ(longLeaf->timeScale, 1.5f);
    // Without a master the last active child gives the phase.
    EXPECT_FLOAT_EQ(blend->GetTiming().phase, 0.05f);
    blend->children[0]->SetAsSyncMaster();
    EXPECT_EQ(blend->syncMaster, 0);
    Step(blend);
    // With a master the mean no longer counts: the blend takes the duration and the phase of that
    // child.
    EXPECT_FLOAT_EQ(blend->GetTiming().duration, 1.0f);
    EXPECT_FLOAT_EQ(blend->GetTiming().phase, shortLeaf->GetTiming().phase);
}

// A check that followed paths and not nodes would not finish in any useful time, so the test also
// fails by hanging.
TEST_F(TreeBlend, NodesSharedByManyBlendsAreCheckedForCyclesOncePerAdd) {
    // 48 layers of two blends, each holding both of the layer below: 2^48 paths lead to the
    // bottom, 96 nodes do.
    std::vector<BlendNode*> below{Blend(), Blend()};
    for (int layer = 0; layer < 48; ++layer) {
        std::vector<BlendNode*> above{Blend(), Blend()};
        for (BlendNode* parent : above) {
            for (BlendNode* child : below) {
                ASSERT_NE(parent->AddChild(child), nullptr);
            }
        }
        below = above;
    }
    BlendNode* top = Blend();
    top->AddChild(below[0]);
    // The top holds itself through the topmost blend: refused.
    EXPECT_EQ(below[0]->AddChild(top), nullptr);
    // The second topmost blend is not below the top: accepted.
    EXPECT_NE(below[1]->AddChild(top), nullptr);
}

TEST_F(TreeBlend, AnUnsynchronisedBlendReportsPhaseZero) {
    FixedPoseNode* leaf = Fixed();
    leaf->phaseStep = 0.3f;
    BlendNode* blend = Over({leaf});
    blend->children[0]->SetTargetWeight(1.0f);
    // Two updates take the leaf to 0.6, yet the blend does not pass that phase on.
    Step(blend, 2);
    EXPECT_FLOAT_EQ(leaf->GetTiming().phase, 0.6f);
    EXPECT_EQ(blend->GetTiming().phase, 0.0f);
}

TEST_F(TreeBlend, ExitTimeCrossings) {
    struct Case {
        float from, to;
        bool fires;
    };
    // A phase that falls has wrapped: 0.85 to 0.05 goes through 0.9, while 0.95 to 0.05 started
    // beyond it. The end of a step counts and its start does not, so an exit time that falls
    // exactly between two updates fires in the first of them only.
    for (const Case& c : {Case{0.85f, 0.05f, true}, Case{0.95f, 0.05f, false}, Case{0.2f, 0.5f, false},
                          Case{0.5f, 0.9f, true}, Case{0.9f, 0.95f, false}, Case{0.9f, 0.9f, false}}) {
        EXPECT_EQ(IAnimationNode::PhasePassed(c.from, c.to, 0.9f), c.fires) << c.from << " -> " << c.to;
    }
}

class TreeCallbacks : public testing::TreeTest {
protected:
    TreeCallbacks() {
        // Running this again for each test binds a new empty list, so the counts start at 0.
        PyRun_SimpleString("calls = []\ndef hit():\n    calls.append(1)\n");
        // PyDict_GetItemString returns a borrowed reference. The module's dictionary keeps the
        // function alive, so the fixture must not release it.
        hit = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "hit");
    }
    long Calls() {
        PyObject* calls = PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("__main__")), "calls");
        return static_cast<long>(PyList_Size(calls));
    }
    PyObject* hit = nullptr;
};

TEST_F(TreeCallbacks, AnExitTimeCallbackWaitsForTheLateUpdateAndLeavesTheQueueWhenReplaced) {
    FixedPoseNode* leaf = Fixed();
    ASSERT_TRUE(leaf->SetExitTimeCallback(0.9f, hit));
    // From 0.85 a step of 0.2 goes past the exit time of 0.9, so the update queues the callback
    // without running it.
    leaf->SetPhase(0.85f);
    leaf->phaseStep = 0.2f;
    Step(leaf);
    ASSERT_EQ(animator->pendingCallbacks.size(), 1u);
    EXPECT_EQ(Calls(), 0);
    animator->InvokePendingCallbacks();
    EXPECT_EQ(Calls(), 1);
    EXPECT_TRUE(animator->pendingCallbacks.empty());
    // Queued, then replaced by a refused callable: the queue forgets it, nothing runs.
    leaf->SetPhase(0.85f);
    Step(leaf);
    ASSERT_EQ(animator->pendingCallbacks.size(), 1u);
    // None is not accepted as a callable here, but the call still removes the callback that was
    // set, along with its queued entry.
    EXPECT_FALSE(leaf->SetExitTimeCallback(0.5f, Py_None));
    EXPECT_EQ(leaf->exitTimeCallback, nullptr);
    EXPECT_TRUE(animator->pendingCallbacks.empty());
    animator->InvokePendingCallbacks();
    EXPECT_EQ(Calls(), 1);
}

TEST_F(TreeCallbacks, TheComponentsLateUpdateRunsItsAnimatorsQueue) {
    testing::RecordingAnimModel model;
    auto component = std::make_unique<AnimationComponent>(model, &frameTime);
    Animator& owned = component->GetAnimator();
    auto* leaf = new FixedPoseNode(&owned);
    ASSERT_TRUE(leaf->SetExitTimeCallback(0.5f, hit));
    // Reports a crossing directly, so the callback is queued without an update of the tree.
    leaf->CheckPhaseCrossing(0.4f, 0.6f);
    EXPECT_EQ(owned.pendingCallbacks.size(), 1u);
    component->LateUpdate();
    EXPECT_EQ(Calls(), 1);
    EXPECT_TRUE(owned.pendingCallbacks.empty());
    // A script keeps the animator: it outlives the component and forgets the model.
    owned.IncRef();
    component.reset();
    EXPECT_EQ(owned.model, nullptr);
    // The node was created on this animator, so the node is released first, while the animator
    // still exists.
    leaf->DecRef();
    owned.DecRef();
}

TEST_F(TreeCallbacks, ActivationCallbacksRunAtOnce) {
    FixedPoseNode* leaf = Fixed();
    ASSERT_TRUE(leaf->SetOnActivateCallback(hit));
    ASSERT_TRUE(leaf->SetOnDeactivateCallback(hit));
    leaf->Activate();
    leaf->Deactivate();
    // Both calls were counted without InvokePendingCallbacks.
    EXPECT_EQ(Calls(), 2);
    PyObject* number = PyInt_FromLong(3);
    // Refusing something that cannot be called leaves the earlier callback in place, as the next
    // activation shows; a refused exit time callback, by contrast, clears the old one.
    EXPECT_FALSE(leaf->SetOnActivateCallback(number));
    Py_DECREF(number);
    leaf->Activate();
    EXPECT_EQ(Calls(), 3);
    // None is a valid argument here, unlike for SetExitTimeCallback.
    EXPECT_TRUE(leaf->SetOnActivateCallback(Py_None));
    leaf->Activate();
    EXPECT_EQ(Calls(), 3);
}

TEST_F(TreeBlend, NodeRotationsBelowTheThresholdLeaveThePose) {
    FixedPoseNode* leaf = Fixed();
    leaf->rotateBoneName = "arm";
    leaf->rotateBoneRad = 0.5f;
    AnimationPose pose;
    pose.bones[0].rotation = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    pose.bones[2].rotation = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    leaf->ApplyNodeRotation(pose);
    // The named bone's own angle of 0.5 is not enough: while pitch and yaw are 0, that bone is not
    // turned either.
    EXPECT_EQ(pose.bones[2].rotation.w, 1.0f);
    leaf->pitch = 1e-6f;
    leaf->ApplyNodeRotation(pose);
    EXPECT_EQ(pose.bones[0].rotation.w, 1.0f);
    // Back to 0, so that the yaw alone makes up the expected rotation.
    leaf->pitch = 0.0f;
    leaf->yaw = 0.4f;
    leaf->ApplyNodeRotation(pose);
    const Quaternion yaw = math3d::EulerYZXToQuaternion(Vector3(0.0f, 0.4f, 0.0f));
    const Quaternion arm = math3d::EulerYZXToQuaternion(Vector3(0.0f, 0.5f, 0.0f));
    // Bone 0 takes the node's yaw, and the arm, bone 2, takes its own angle about the same axis.
    // The spine between them is left alone.
    EXPECT_NEAR(pose.bones[0].rotation.y, yaw.y, 1e-6f);
    EXPECT_NEAR(pose.bones[0].rotation.w, yaw.w, 1e-6f);
    EXPECT_NEAR(pose.bones[2].rotation.y, arm.y, 1e-6f);
    EXPECT_EQ(pose.bones[1].rotation.w, 1.0f);
}

TEST_F(TreeBlend, BoneMasksByNameAndSubtree) {
    FixedPoseNode* leaf = Fixed();
    BlendNode* blend = Over({leaf});
    BlendNodeChildState* slot = blend->children[0];
    EXPECT_TRUE(slot->SetBoneTreeWeight("spine", 0.5f));
    // The root lies above the spine, so the subtree weight does not reach it.
    EXPECT_EQ(slot->boneWeights[0], 1.0f);
    EXPECT_EQ(slot->boneWeights[1], 0.5f);
    EXPECT_EQ(slot->boneWeights[3], 0.5f);
    EXPECT_FALSE(slot->SetBoneWeight("tail", 0.5f));
    // Mask weights above 1 are refused, and the arm keeps the 0.5 it got from the subtree call.
    EXPECT_FALSE(slot->SetBoneWeight("arm", 1.5f));
    EXPECT_EQ(slot->boneWeights[2], 0.5f);
    EXPECT_TRUE(slot->SetBoneTreeWeight("root", 0.0f));
    // The leaf sets its bones fully and its slot will have weight 1, so a zero in the result can
    // only come from the mask.
    leaf->pose.weights.fill(1.0f);
    slot->SetTargetWeight(1.0f);
    Step(blend);
    AnimationPose out;
    blend->EvaluatePose(out, nullptr);
    for (int b = 0; b < kBones; ++b) {
        EXPECT_EQ(out.weights[b], 0.0f) << b;
    }
}

TEST_F(TreeBlend, ANodeCannotHoldItselfOrALoop) {
    BlendNode* top = Blend();
    BlendNode* middle = Blend();
    ASSERT_NE(top->AddChild(middle), nullptr);
    EXPECT_EQ(top->AddChild(top), nullptr);
    EXPECT_EQ(middle->AddChild(top), nullptr);
    // The refused child must not be left in the list.
    EXPECT_TRUE(middle->children.empty());
}

}  // namespace
}  // namespace zubo::world
