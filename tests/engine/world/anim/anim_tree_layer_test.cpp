/*
 * Stacks leaves with known poses in a layer node, evaluates it, and compares the pose with tables
 * of expected rotations and positions. The first leaf is the base, and the later ones override it
 * or add to it. The node works from the top layer down: each slot's lowerBudget holds, per bone,
 * the share left for the layers beneath, so a layer with nothing left to give need not be
 * evaluated. Weights are set as targets, and the node has to be activated and stepped before they
 * count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/anim/layer_node.h"
#include "anim_tree_expectations.inc"
#include "tests/engine/world/anim/anim_tree_support.h"

namespace zubo::world {
namespace {

using testing::FixedPoseNode;

// A leaf that gives its reference pose when asked at a set phase, its live pose otherwise.
class PhasedPoseNode final : public IAnimationNode {
public:
    explicit PhasedPoseNode(Animator* owner) : IAnimationNode(owner, AnimationNodeType()) {}
    void Update(float) override {}
    void EvaluatePose(AnimationPose& out, const float* phaseOverride) override {
        const AnimationPose& from = phaseOverride != nullptr ? reference : live;
        // This assignment copies only the AnimPose part, so the bone weights have to be copied
        // separately and the pose marked as filled.
        static_cast<AnimPose&>(out) = from;
        out.weights = from.weights;
        out.empty = false;
        // Counts live and reference samples alike, so one pass over an additive layer adds two.
        ++evaluations;
    }
    std::string GetTypeName() const override { return "[Phased]"; }
    void SetPhase(float) override {}
    const Timing& GetTiming() override { return timing; }

    AnimationPose live;
    AnimationPose reference;
    int evaluations = 0;
};

class TreeLayer : public testing::TreeTest {
protected:
    // A layer node over the leaves, each layer at its weight at once.
    LayerNode* Layers(const std::vector<IAnimationNode*>& leaves, const std::vector<float>& weights) {
        // The two lists run in parallel, so there must be a weight for every leaf.
        auto* node = static_cast<LayerNode*>(animator->CreateNode("Layer", ""));
        for (size_t i = 0; i < leaves.size(); ++i) {
            node->AddChild(leaves[i])->SetTargetWeight(weights[i]);
        }
        node->Activate();
        // The step carries the target weights over into the weights that evaluation uses.
        Step(node);
        return node;
    }
    FixedPoseNode* Posed(const float* rotations, const float* positions) {
        FixedPoseNode* leaf = Fixed();
        testing::FillPose(leaf->pose, rotations, positions, kTreeBones);
        return leaf;
    }
    LayerNodeChildState& Slot(LayerNode* node, size_t i) {
        return static_cast<LayerNodeChildState&>(*node->children[i]);
    }
    // The same rotations either sign, and the same positions.
    static void ExpectPose(const AnimationPose& out, const float* rotations, const float* positions, float tolerance) {
        for (int b = 0; b < kTreeBones; ++b) {
            const Quaternion& q = out.bones[b].rotation;
            // A quaternion and its negative are the same rotation, so a dot product of -1 is as
            // good a match as 1. Table rows are in x, y, z, w order.
            const float dot = q.x * rotations[4 * b] + q.y * rotations[4 * b + 1] + q.z * rotations[4 * b + 2] +
                              q.w * rotations[4 * b + 3];
            EXPECT_NEAR(std::fabs(dot), 1.0f, tolerance) << b;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(out.bones[b].position[k], positions[3 * b + k], tolerance) << b;
            }
            EXPECT_EQ(out.weights[b], 1.0f) << b;
        }
    }
};

TEST_F(TreeLayer, AFullOverrideLayerHidesTheBaseWhichIsNotEvaluated) {
    auto* base = new PhasedPoseNode(animator);
    // The leaf is made here with new and not by a helper, so it is put on the fixture's list.
    own.push_back(base);
    testing::FillPose(base->live, kFirstRotations, kFirstPositions, kTreeBones);
    LayerNode* node = Layers({base, Posed(kSecondRotations, kSecondPositions)}, {1.0f, 1.0f});
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    ExpectPose(out, kSecondRotations, kSecondPositions, 1e-6f);
    // The top layer takes every bone at full weight, which leaves a budget of 0 below it, and the
    // base is skipped.
    EXPECT_EQ(base->evaluations, 0);
    EXPECT_EQ(node->GetTypeName(), "[Layer]");
}

TEST_F(TreeLayer, ManyScriptBuiltLayersAtNoWeightPassTheBaseThrough) {
    // All but the first of the 80000 layers have weight 0. Work that recursed once per layer would
    // go 80000 calls deep here, so the number tests the stack as well as the result.
    constexpr size_t kLayers = 80000;
    std::vector<IAnimationNode*> leaves{Posed(kFirstRotations, kFirstPositions)};
    std::vector<float> weights{1.0f};
    for (size_t i = 1; i < kLayers; ++i) {
        leaves.push_back(Fixed());
        weights.push_back(0.0f);
    }
    LayerNode* node = Layers(leaves, weights);
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    ExpectPose(out, kFirstRotations, kFirstPositions, 1e-6f);
}

TEST_F(TreeLayer, AnOverrideLayerAtThreeQuartersMixesLikeScipysSlerp) {
    LayerNode* node =
        Layers({Posed(kFirstRotations, kFirstPositions), Posed(kSecondRotations, kSecondPositions)}, {1.0f, 0.75f});
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    ExpectPose(out, kMixedRotations, kMixedPositions, 1e-5f);
    for (int b = 0; b < kTreeBones; ++b) {
        // The override takes 0.75 of each bone and leaves 1 - 0.75 = 0.25 for the base.
        EXPECT_NEAR(Slot(node, 1).lowerBudget[b], 0.25f, 1e-6f);
    }
}

TEST_F(TreeLayer, AMaskedOverrideChangesOnlyItsBonesAndPassesTheRestDown) {
    FixedPoseNode* base = Posed(kFirstRotations, kFirstPositions);
    LayerNode* node = Layers({base, Posed(kSecondRotations, kSecondPositions)}, {1.0f, 1.0f});
    // The order matters: the call for the whole tree would wipe out a weight set earlier on the
    // arm alone.
    ASSERT_TRUE(node->children[1]->SetBoneTreeWeight("root", 0.0f));
    ASSERT_TRUE(node->children[1]->SetBoneWeight("arm", 1.0f));
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    // This must be the index of the bone called "arm" in the test skeleton.
    const uint16_t arm = 2;
    for (uint16_t b = 0; b < kTreeBones; ++b) {
        const float* expected = b == arm ? kSecondPositions : kFirstPositions;
        EXPECT_NEAR(out.bones[b].position.x, expected[3 * b], 1e-6f) << b;
        // The masked layer uses up the budget of the arm only; the other bones pass down all of
        // theirs.
        EXPECT_FLOAT_EQ(Slot(node, 1).lowerBudget[b], b == arm ? 0.0f : 1.0f) << b;
    }
}

TEST_F(TreeLayer, AnAdditiveLayerAddsItsOffsetFromItsReferenceLikeScipy) {
    auto* layer = new PhasedPoseNode(animator);
    own.push_back(layer);
    testing::FillPose(layer->live, kSecondRotations, kSecondPositions, kTreeBones);
    testing::FillPose(layer->reference, kThirdRotations, kThirdPositions, kTreeBones);
    LayerNode* node = Layers({Posed(kFirstRotations, kFirstPositions), layer}, {1.0f, 0.5f});
    // The layer contributes half of the difference between its live pose and its reference pose,
    // on top of the base.
    Slot(node, 1).blendingMode = LayerNodeChildState::kAdditive;
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    ExpectPose(out, kAddedRotations, kAddedPositions, 1e-5f);
    // Not a clip: the reference is sampled on every evaluation.
    node->EvaluatePose(out, nullptr);
    // Two passes, each with one live and one reference sample, make four.
    EXPECT_EQ(layer->evaluations, 4);

    // Sampled at its own reference, a layer adds nothing.
    layer->reference = layer->live;
    node->EvaluatePose(out, nullptr);
    ExpectPose(out, kFirstRotations, kFirstPositions, 1e-5f);
}

TEST_F(TreeLayer, BonesNoLayerSetsEndAtWeightZeroAndAnEmptyNodeIsCleared) {
    FixedPoseNode* base = Fixed();
    base->pose.weights[1] = 1.0f;
    FixedPoseNode* top = Fixed();
    top->pose.weights[3] = 1.0f;
    // The top layer has full weight, yet it must not hide bone 1: its pose carries weight 0 there,
    // so the base still supplies that bone.
    LayerNode* node = Layers({base, top}, {1.0f, 1.0f});
    AnimationPose out;
    node->EvaluatePose(out, nullptr);
    EXPECT_FALSE(out.empty);
    for (uint16_t b = 0; b < kTreeBones; ++b) {
        EXPECT_EQ(out.weights[b], b == 1 || b == 3 ? 1.0f : 0.0f) << b;
    }
    // A base at weight 0 claims nothing.
    node->children[0]->SetTargetWeight(0.0f);
    node->children[1]->SetTargetWeight(0.0f);
    Step(node);
    // The same pose object is used again, still holding the earlier result, so the node has to
    // reset it even when no layer contributes.
    node->EvaluatePose(out, nullptr);
    EXPECT_TRUE(out.empty);
    LayerNode* bare = Layers({}, {});
    bare->EvaluatePose(out, nullptr);
    EXPECT_TRUE(out.empty);
    EXPECT_EQ(out.weights[0], 0.0f);
}

TEST_F(TreeLayer, OnlyTheTwoBlendingModesAreStored) {
    LayerNode* node = Layers({Fixed()}, {1.0f});
    // A refused value returns false and leaves the mode as it was.
    EXPECT_FALSE(Slot(node, 0).SetBlendingMode(2));
    EXPECT_EQ(Slot(node, 0).blendingMode, LayerNodeChildState::kOverride);
    EXPECT_TRUE(Slot(node, 0).SetBlendingMode(LayerNodeChildState::kAdditive));
    // An unknown parameter name binds a new anonymous one.
    node->SetBlendType("Direct");
    node->BindParameter("nothing");
    EXPECT_NE(animator->GetParameters().FindParameter("____anonymous_parameter_0__"), nullptr);
}

}  // namespace
}  // namespace zubo::world
