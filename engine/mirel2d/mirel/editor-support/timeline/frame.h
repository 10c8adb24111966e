#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/tween_function.h"
#include "engine/mirel2d/mirel/base/weak_link.h"

namespace mirel2d {
class Node;
}

namespace mirelstudio::timeline {

class ActionTimeline;
class Timeline;

using mirel2d::easing::TweenType;

// One key frame of a track: the value of one property of one node at a frame number, entered when
// it becomes current and applied, eased, on the way to the next key frame. Neither the track nor
// the node is retained.
class Frame : public mirel2d::Ref {
public:
    virtual void setFrameIndex(unsigned int index) { frameIndex = index; }
    virtual unsigned int getFrameIndex() const { return frameIndex; }
    virtual void setTimeline(Timeline* track) { timeline = track; }
    virtual Timeline* getTimeline() const { return timeline; }
    virtual void setNode(mirel2d::Node* target) { node = target; }
    virtual mirel2d::Node* getNode() const { return node; }
    virtual void setTween(bool value) { tween = value; }
    virtual bool isTween() const { return tween; }
    virtual void setTweenType(const TweenType& type) { tweenType = type; }
    virtual TweenType getTweenType() const { return tweenType; }
    virtual void setEasingParameter(const std::vector<float>& parameters) { easingParameter = parameters; }
    virtual std::vector<float>& getEasingParameter() { return easingParameter; }
    virtual bool isEnterWhenPassed() const { return enterWhenPassed; }

    // The frame becomes the current key frame; nextFrame is the following one of the same kind.
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex) = 0;
    // Nothing while the tween is off; linear for types 0 and 10000, eased otherwise.
    virtual void apply(float percent);
    virtual void layoutFrame() {}
    virtual Frame* clone() = 0;

protected:
    Frame() = default;

    virtual void onApply(float /*percent*/) {}
    virtual float easePercent(float percent);
    virtual void emitEvent();
    // Index, tween flag, type and easing parameters; the track, the node and enterWhenPassed stay.
    virtual void copyFrameProperties(Frame* source);

    unsigned int frameIndex = 0;
    bool tween = true;
    bool enterWhenPassed = false;
    TweenType tweenType = mirel2d::easing::LINEAR;
    std::vector<float> easingParameter;
    Timeline* timeline = nullptr;
    // Not retained: a script may set a node that goes before the frame, which then reads null.
    mirel2d::WeakLink<mirel2d::Node> node;
};

// The action timeline that owns the frame's track, or null.
ActionTimeline* owningAction(const Frame* frame);

}  // namespace mirelstudio::timeline
