#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"

namespace zubo::world {

// A layer of a layer node: it overrides the layers below it bone by bone, up to its weight and
// mask, or adds its motion relative to a reference pose of its own child.
class LayerNodeChildState final : public BlendNodeChildState {
public:
    static constexpr int32_t kOverride = 0;
    static constexpr int32_t kAdditive = 1;

    LayerNodeChildState(BlendNode* parent, IAnimationNode* child);

    // False, the mode kept, for anything but the two modes.
    bool SetBlendingMode(int32_t mode);
    // The child sampled at the base phase; sampled again when the phase changed, or always for a
    // child that is not a clip.
    const AnimationPose& ReferencePose();

    int32_t blendingMode = kOverride;
    float additiveBasePhase = 0.0f;
    // Per bone, what this override layer left to the layers below it at the last evaluation.
    std::array<float, kMaxAnimBones> lowerBudget{};

private:
    float cachedBasePhase = 0.0f;
    std::unique_ptr<AnimationPose> referencePose;
};

// Stacks layers: the first child is the base and every further child overrides or adds to the
// ones below it. Layers below one that claims every bone fully are not evaluated. A node without
// layers yields a cleared pose.
class LayerNode final : public BlendNode {
public:
    explicit LayerNode(Animator* owner);

    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[Layer]"; }
    // An unknown name binds a new anonymous parameter.
    void BindParameter(const std::string& name) override;
    // Leaves the duration as it is.
    BlendNodeChildState* AddChild(IAnimationNode* node) override;

protected:
    BlendNodeChildState* NewSlot(IAnimationNode* node) override;

private:
    // budget null: the whole of every bone.
    void EvaluateLayer(size_t index, const float* budget, AnimationPose& out, const float* phaseOverride);
    void EvaluateAdditive(LayerNodeChildState& layer, const float* budget, AnimationPose& out,
                          const float* phaseOverride);
    void EvaluateBase(const float* budget, AnimationPose& out, const float* phaseOverride);
    // scratch null: the layer gave nothing.
    void ApplyOverride(LayerNodeChildState& layer, const float* budget, const AnimationPose* scratch,
                       AnimationPose& out);

    // A layer above the ones still to evaluate, with the budget it had and the pose it gave.
    struct PendingLayer {
        LayerNodeChildState* layer;
        const float* budget;
        AnimationPose* scratch;
    };

    // Per bone, how much of it the layers evaluated so far have claimed.
    std::array<float, kMaxAnimBones> coverage{};
    size_t bones = kMaxAnimBones;
};

PyTypeObject* LayerNodeType();
PyTypeObject* LayerNodeChildStateType();

}  // namespace zubo::world
