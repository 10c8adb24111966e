#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {

class BaseBlendHandler;
class BlendNodeChildState;

// An inner node that mixes its children's poses by eased per-child weights, set by hand, by
// scripts or by a blend handler from the tree's parameters; synchronised children share one
// normalised clock. Owns its slots (one reference each) and its handler.
class BlendNode : public IAnimationNode {
public:
    // Weight changes below this many seconds happen at once.
    static constexpr float kMinSmoothDuration = 1e-5f;
    static constexpr float kMinBoneWeight = 1e-5f;

    explicit BlendNode(Animator* owner, PyTypeObject* type = nullptr);
    ~BlendNode() override;

    void Reset() override;
    void Initialize() override;
    void Update(float timeFactor) override;
    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    void Dump(int32_t depth, const std::string& suffix) override;
    std::string GetTypeName() const override { return "[Blend]"; }
    void SetPhase(float phase) override;
    void Activate() override;
    void Deactivate() override;
    const Timing& GetTiming() override { return timing; }
    void BindParameter(const std::string& name) override;

    // A new slot for the node; null (logged) when the node is this one or holds this one.
    virtual BlendNodeChildState* AddChild(IAnimationNode* node);
    // Replaces the handler by the one of that name (none for an unknown name).
    void SetBlendType(const std::string& name);
    void SetDeactivateZeroWeightChild(bool value);
    int32_t IndexOf(const BlendNodeChildState* slot) const;

    float smoothWeightsDuration = 0.0f;
    bool deactivateZeroWeightChild = true;
    std::string blendType;
    std::vector<BlendNodeChildState*> children;
    bool synchronized = false;
    int32_t syncMaster = -1;
    std::unique_ptr<BaseBlendHandler> handler;

protected:
    // The callables and the slots.
    int VisitReferences(ReferenceVisitor visit, void* argument) override;

    // The slot of a new child; kinds with slots of their own make theirs.
    virtual BlendNodeChildState* NewSlot(IAnimationNode* node);
    // A new slot for the node, appended and linked; null (logged) as AddChild refuses.
    BlendNodeChildState* AttachNewSlot(IAnimationNode* node);
    // With a master its duration; synchronised, the weighted mean of the weighted children's, or
    // the first child's when none has weight. Returns whether the mean was taken.
    void RecomputeDuration();
    bool Counts(const BlendNodeChildState& slot) const;
    BlendNodeChildState* Master() const;
};

PyTypeObject* BlendNodeType();

}  // namespace zubo::world
