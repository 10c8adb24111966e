/*
 * Passes updates, phase, timing and activation on to one input node, then turns a chain of bones
 * in the pose that input wrote. Activation resolves the two bone names into the chain, so it has
 * to succeed before evaluation has bones to turn. The simple node keeps a target angle and an
 * eased one: setting the target fixes a speed, updates move the eased angle at that speed, and
 * evaluation turns the chain by the eased angle.
 */
#include "engine/world/anim/twist_node.h"

#include <algorithm>
#include <cmath>

#include "engine/world/anim/animation_pose.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/blend_node_child_state.h"

namespace zubo::world {
ITwistNode::ITwistNode(Animator* owner, PyTypeObject* type)
    : BlendNode(owner, type != nullptr ? type : TwistNodeType()) {}

BlendNodeChildState* ITwistNode::AddChild(IAnimationNode* node) {
    BlendNodeChildState* slot = AttachNewSlot(node);
    if (slot == nullptr) {
        return nullptr;
    }
    // The new slot is attached before the old one goes, so a failed attach leaves the present
    // input in place. The old slot must still be in children at this point.
    if (input != nullptr) {
        children.erase(std::find(children.begin(), children.end(), input));
        input->parent = nullptr;
        input->DecRef();
    }
    input = slot;
    return slot;
}

void ITwistNode::Update(float timeFactor) {
    if (IAnimationNode* node = Input(); node != nullptr && node->IsActive()) {
        node->Update(timeScale * timeFactor);
    }
}

void ITwistNode::Dump(int32_t depth, const std::string& suffix) {
    IAnimationNode::Dump(depth, suffix);
    if (IAnimationNode* node = Input()) {
        node->Dump(depth + 1, "");
    }
}

void ITwistNode::SetPhase(float phase) {
    if (IAnimationNode* node = Input()) {
        node->SetPhase(phase);
    }
}

const IAnimationNode::Timing& ITwistNode::GetTiming() {
    if (IAnimationNode* node = Input()) {
        timing = node->GetTiming();
    }
    return timing;
}

void ITwistNode::Activate() {
    IAnimationNode* node = Input();
    const Animator* owner = GetAnimator();
    if (node == nullptr || owner == nullptr) {
        return;
    }
    // The angle method and halflife are copied only here, so a change on an active node waits for
    // the next activation. A failed Build returns before the base class or the input is activated.
    twist.angleMethod = setAngleMethod;
    twist.halflife = halflife;
    if (!twist.Build(*owner, owner->FindBone(startBone.c_str()), owner->FindBone(endBone.c_str()))) {
        return;
    }
    BlendNode::Activate();
    if (!node->IsActive()) {
        node->Activate();
    }
}

void ITwistNode::Deactivate() {
    twist.Forget();
    BlendNode::Deactivate();
    if (IAnimationNode* node = Input(); node != nullptr && node->IsActive()) {
        node->Deactivate();
    }
}

SimpleTwistNode::SimpleTwistNode(Animator* owner) : ITwistNode(owner, SimpleTwistNodeType()) {
    handler = std::make_unique<SimpleTwistHandler>(this);
}

void SimpleTwistNode::SetTwistAngle(float degrees) {
    float a = degrees;
    // Takes off whole turns: 270 is 0.75 of a turn, which rounds to 1, and becomes -90.
    if (a > 180.0f || a < -180.0f) {
        a -= 360.0f * std::round(a / 360.0f);
    }
    if (a == twistAngle) {
        return;
    }
    twistAngle = a;
    if (smoothDuration <= kMinSmoothDuration) {
        currentAngle = a;
        angleSpeed = 0.0f;
        return;
    }
    // Moves the eased angle by a turn where that makes the way shorter. From 170 to -170 the
    // difference is -340, so the start becomes -190 and the angle rises by 20 instead of falling
    // by 340.
    if (a - currentAngle > 180.0f) {
        currentAngle += 360.0f;
    }
    if (a - currentAngle < -180.0f) {
        currentAngle -= 360.0f;
    }
    angleSpeed = (a - currentAngle) / smoothDuration;
}

bool SimpleTwistNode::SetSmoothDuration(float seconds) {
    if (seconds < 0.0f) {
        return false;
    }
    smoothDuration = seconds;
    return true;
}

void SimpleTwistNode::Update(float timeFactor) {
    ITwistNode::Update(timeFactor);
    const Animator* owner = GetAnimator();
    if (owner == nullptr || angleSpeed == 0.0f) {
        return;
    }
    const float step = static_cast<float>(owner->FrameTime()) * timeScale * timeFactor * 0.001f;
    const float next = currentAngle + angleSpeed * step;
    // The speed is not cleared on arrival; later steps overshoot again and are held at the target
    // here.
    if ((angleSpeed > 0.0f && next > twistAngle) || (angleSpeed < 0.0f && next < twistAngle)) {
        currentAngle = twistAngle;
    } else {
        currentAngle = next;
    }
}

void SimpleTwistNode::EvaluatePose(AnimationPose& pose, const float* phaseOverride) {
    if (IAnimationNode* node = Input()) {
        node->EvaluatePose(pose, phaseOverride);
    }
    // A zero axis turns nothing.
    if (twistAxis.LengthSquared() > 0.0f) {
        twist.wanted.SetAxisAngle(twistAxis.Normalized(), currentAngle * kTwistDegreesToRadians);
        twist.coordinate = coordinate;
        twist.additive = isAdditive;
        twist.Apply(pose);
    }
    ApplyNodeRotation(pose);
}

void SimpleTwistHandler::Update() {
    if (!parameters.empty()) {
        node->SetTwistAngle(FloatValue(0));
    }
}

}  // namespace zubo::world
