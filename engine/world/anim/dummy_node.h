/*
 * Declares a tree leaf without inputs, whose Update does nothing and whose evaluation yields a
 * cleared pose, together with the accessor for its script type.
 */
#pragma once

#include <string>

#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {

// A placeholder leaf: always an empty pose, no clock.
class DummyNode final : public IAnimationNode {
public:
    explicit DummyNode(Animator* owner);
    void Update(float) override {}
    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[Dummy]"; }
    // Only stores the value; neither Update nor EvaluatePose reads it.
    void SetPhase(float phase) override { timing.phase = phase; }
    void Activate() override;
    void Deactivate() override;
    const Timing& GetTiming() override;
};

PyTypeObject* DummyNodeType();

}  // namespace zubo::world
