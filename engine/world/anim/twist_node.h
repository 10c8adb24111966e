#pragma once

#include <cstdint>
#include <string>

#include "engine/world/anim/anim_blend_handlers.h"
#include "engine/world/anim/blend_node.h"
#include "engine/world/anim/blend_node_child_state.h"
#include "engine/world/anim/twist_chain.h"

namespace zubo::world {

// Post-processes the pose of its one input by spreading a rotation over a chain of bones, from
// the start bone down to the end bone. The chain is resolved at activation; a node whose bones
// do not form a chain stays inactive.
class ITwistNode : public BlendNode {
public:
    explicit ITwistNode(Animator* owner, PyTypeObject* type = nullptr);

    void Update(float timeFactor) override;
    void Dump(int32_t depth, const std::string& suffix) override;
    void SetPhase(float phase) override;
    void Activate() override;
    void Deactivate() override;
    const Timing& GetTiming() override;
    // The node's input; a second call replaces it.
    BlendNodeChildState* AddChild(IAnimationNode* node) override;

    IAnimationNode* Input() const { return input != nullptr ? input->childNode : nullptr; }

    std::string startBone;
    std::string endBone;
    int32_t setAngleMethod = 0;
    float halflife = 0.0f;

protected:
    BlendNodeChildState* input = nullptr;
    TwistChain twist;
};

// Twists the chain by an angle about a fixed axis, set by script or a float parameter and eased
// over smoothDuration the short way round.
class SimpleTwistNode final : public ITwistNode {
public:
    static constexpr float kMinSmoothDuration = 0.0001f;

    explicit SimpleTwistNode(Animator* owner);

    void Update(float timeFactor) override;
    void EvaluatePose(AnimationPose& pose, const float* phaseOverride) override;
    std::string GetTypeName() const override { return "[TwistSimple]"; }
    // Degrees, wrapped into [-180, 180].
    void SetTwistAngle(float degrees);
    // False, nothing changed, for a negative duration.
    bool SetSmoothDuration(float seconds);
    float GetCurrentAngle() const { return currentAngle; }
    float GetAngleSpeed() const { return angleSpeed; }

    Vector3 twistAxis{1.0f, 0.0f, 0.0f};
    float twistAngle = 0.0f;
    float smoothDuration = 0.0f;
    int32_t coordinate = 0;
    bool isAdditive = true;

private:
    float currentAngle = 0.0f;
    float angleSpeed = 0.0f;
};

// Gives a simple twist node its angle from one float parameter.
class SimpleTwistHandler final : public BaseBlendHandler {
public:
    explicit SimpleTwistHandler(SimpleTwistNode* node) : BaseBlendHandler(node), node(node) {}
    void Update() override;
    bool IsValid() override { return parameters.size() == 1; }

private:
    SimpleTwistNode* node;
};

PyTypeObject* TwistNodeType();
PyTypeObject* SimpleTwistNodeType();

}  // namespace zubo::world
