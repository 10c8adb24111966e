/*
 * Turns a key frame into an interval action that brings a target to the frame's value, wrapped in
 * the frame's easing. Each kind's getAction builds its plain action and passes it through
 * applyEasing, which picks the custom curve or one of the fixed ones. The form with a source frame
 * falls back to the plain form, except for rotation, which uses the source to work out a relative
 * turn. Nothing here runs an action; ActionNode chains them or steps them by hand.
 */
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"

#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/base/log.h"

namespace mirelstudio {

using mirel2d::ActionInterval;

namespace {

// The custom curve takes four values; a frame that holds fewer gives 0 for the rest.
float easingParameterOrZero(const std::vector<float>& parameters, size_t index) {
    return index < parameters.size() ? parameters[index] : 0.0f;
}

ActionInterval* customEase(ActionInterval* action, const std::vector<float>& parameters) {
    // If the ease cannot be created the result is null, not the bare action, so callers have to
    // expect null even for a valid input.
    mirel2d::EaseBezierAction* ease = mirel2d::EaseBezierAction::create(action);
    if (ease != nullptr) {
        ease->setBezierParamer(easingParameterOrZero(parameters, 0), easingParameterOrZero(parameters, 1),
                               easingParameterOrZero(parameters, 2), easingParameterOrZero(parameters, 3));
    }
    return ease;
}

ActionInterval* curveEase(ActionInterval* action, int32_t easingType) {
    using namespace mirel2d;
    // Linear, and any number without a case such as kTweenEasingMax, falls to the default and
    // gives back the same action unwrapped. A new curve needs both an enum value and a case here,
    // or it plays as linear without any message.
    switch (easingType) {
        case kSineEaseIn:
            return EaseSineIn::create(action);
        case kSineEaseOut:
            return EaseSineOut::create(action);
        case kSineEaseInOut:
            return EaseSineInOut::create(action);
        case kQuadEaseIn:
            return EaseQuadraticActionIn::create(action);
        case kQuadEaseOut:
            return EaseQuadraticActionOut::create(action);
        case kQuadEaseInOut:
            return EaseQuadraticActionInOut::create(action);
        case kCubicEaseIn:
            return EaseCubicActionIn::create(action);
        case kCubicEaseOut:
            return EaseCubicActionOut::create(action);
        case kCubicEaseInOut:
            return EaseCubicActionInOut::create(action);
        case kQuartEaseIn:
            return EaseQuarticActionIn::create(action);
        case kQuartEaseOut:
            return EaseQuarticActionOut::create(action);
        case kQuartEaseInOut:
            return EaseQuarticActionInOut::create(action);
        case kQuintEaseIn:
            return EaseQuinticActionIn::create(action);
        case kQuintEaseOut:
            return EaseQuinticActionOut::create(action);
        case kQuintEaseInOut:
            return EaseQuinticActionInOut::create(action);
        case kExpoEaseIn:
            return EaseExponentialIn::create(action);
        case kExpoEaseOut:
            return EaseExponentialOut::create(action);
        case kExpoEaseInOut:
            return EaseExponentialInOut::create(action);
        case kCircEaseIn:
            return EaseCircleActionIn::create(action);
        case kCircEaseOut:
            return EaseCircleActionOut::create(action);
        case kCircEaseInOut:
            return EaseCircleActionInOut::create(action);
        case kElasticEaseIn:
            return EaseElasticIn::create(action);
        case kElasticEaseOut:
            return EaseElasticOut::create(action);
        case kElasticEaseInOut:
            return EaseElasticInOut::create(action);
        case kBackEaseIn:
            return EaseBackIn::create(action);
        case kBackEaseOut:
            return EaseBackOut::create(action);
        case kBackEaseInOut:
            return EaseBackInOut::create(action);
        case kBounceEaseIn:
            return EaseBounceIn::create(action);
        case kBounceEaseOut:
            return EaseBounceOut::create(action);
        case kBounceEaseInOut:
            return EaseBounceInOut::create(action);
        default:
            return action;
    }
}

}  // namespace

size_t ActionFrame::GetMemSize() const { return sizeof(ActionFrame) + easingParameters.capacity() * sizeof(float); }

// Drops the source frame and calls the one-argument form through the virtual table, so a kind that
// overrides only that form still works when a source is passed.
ActionInterval* ActionFrame::getAction(float duration, ActionFrame* /*sourceFrame*/) { return getAction(duration); }

// Reached when a kind has not overridden the one-argument form. The null is tolerated by the
// callers in ActionNode, which skip such a step.
ActionInterval* ActionFrame::getAction(float /*duration*/) {
    mirel2d::log("Need a definition of <getAction> for ActionFrame");
    return nullptr;
}

void ActionFrame::setEasingParameter(const std::vector<float>& parameters) { easingParameters = parameters; }

ActionInterval* ActionFrame::applyEasing(ActionInterval* action) {
    if (action == nullptr) {
        return nullptr;
    }
    // Tested before the switch, which has no case for -1. This is the sole path that reads
    // easingParameters; the fixed curves ignore them.
    if (easingType == kCustomEasing) {
        return customEase(action, easingParameters);
    }
    return curveEase(action, easingType);
}

ActionInterval* ActionMoveFrame::getAction(float duration) {
    return applyEasing(mirel2d::MoveTo::create(duration, position));
}

ActionInterval* ActionScaleFrame::getAction(float duration) {
    return applyEasing(mirel2d::ScaleTo::create(duration, scaleX, scaleY));
}

ActionInterval* ActionRotationFrame::getAction(float duration, ActionFrame* sourceFrame) {
    // The cast gives null for a missing source and for a frame of another kind alike, and both
    // then turn to the absolute rotation instead.
    auto* source = dynamic_cast<ActionRotationFrame*>(sourceFrame);
    if (source == nullptr) {
        return getAction(duration);
    }
    // From a source at 30 to this frame at 100 the turn is 70, added to whatever rotation the
    // target has when the action starts. The target therefore has to stand at the source's
    // rotation first, which ActionNode::updateActionToTimeLine sees to by applying the source
    // frame beforehand.
    return applyEasing(mirel2d::RotateBy::create(duration, rotation - source->getRotation()));
}

ActionInterval* ActionRotationFrame::getAction(float duration) {
    return applyEasing(mirel2d::RotateTo::create(duration, rotation));
}

ActionInterval* ActionTintFrame::getAction(float duration) {
    return applyEasing(mirel2d::TintTo::create(duration, color.r, color.g, color.b));
}

ActionInterval* ActionFadeFrame::getAction(float duration) {
    // The modulo wraps instead of clamping: 255 stays 255, 256 becomes 0 and 300 becomes 44.
    return applyEasing(mirel2d::FadeTo::create(duration, static_cast<uint8_t>(getOpacity() % 256)));
}

}  // namespace mirelstudio
