#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"

#include "engine/mirel2d/mirel/editor-support/timeline/action_timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"

namespace mirelstudio::timeline {
namespace {

// The custom curve reads four control points and the elastic curves a period; a frame holding
// fewer passes none, so the curve takes its form without parameters.
const float* easingParametersFor(TweenType type, const std::vector<float>& parameters) {
    size_t needed = 1;
    if (type == mirel2d::easing::CUSTOM_EASING) {
        needed = 8;
    }
    return parameters.size() >= needed ? parameters.data() : nullptr;
}

}  // namespace

void Frame::apply(float percent) {
    if (!tween) {
        return;
    }
    if (tweenType != mirel2d::easing::LINEAR && tweenType != mirel2d::easing::TWEEN_EASING_MAX) {
        percent = easePercent(percent);
    }
    onApply(percent);
}

float Frame::easePercent(float percent) {
    return mirel2d::easing::tweenTo(percent, tweenType, easingParametersFor(tweenType, easingParameter));
}

void Frame::emitEvent() {
    if (ActionTimeline* action = owningAction(this)) {
        action->emitFrameEvent(this);
    }
}

void Frame::copyFrameProperties(Frame* source) {
    frameIndex = source->getFrameIndex();
    tween = source->isTween();
    tweenType = source->getTweenType();
    setEasingParameter(source->getEasingParameter());
}

ActionTimeline* owningAction(const Frame* frame) {
    Timeline* track = frame->getTimeline();
    return track != nullptr ? track->getActionTimeline() : nullptr;
}

}  // namespace mirelstudio::timeline
