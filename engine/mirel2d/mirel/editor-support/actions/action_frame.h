#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {
class ActionInterval;
}

namespace mirelstudio {

// The kinds of key frame; a node keeps one frame list per kind, indexed by this value.
enum FrameType : int32_t {
    kKeyframeMove = 0,
    kKeyframeScale = 1,
    kKeyframeRotate = 2,
    kKeyframeTint = 3,
    kKeyframeFade = 4,
    kKeyframeMax = 5,
};

// The easing curves of a key frame. Values outside -1..30 leave the action as it is.
enum FrameEaseType : int32_t {
    kCustomEasing = -1,
    kLinear = 0,
    kSineEaseIn,
    kSineEaseOut,
    kSineEaseInOut,
    kQuadEaseIn,
    kQuadEaseOut,
    kQuadEaseInOut,
    kCubicEaseIn,
    kCubicEaseOut,
    kCubicEaseInOut,
    kQuartEaseIn,
    kQuartEaseOut,
    kQuartEaseInOut,
    kQuintEaseIn,
    kQuintEaseOut,
    kQuintEaseInOut,
    kExpoEaseIn,
    kExpoEaseOut,
    kExpoEaseInOut,
    kCircEaseIn,
    kCircEaseOut,
    kCircEaseInOut,
    kElasticEaseIn,
    kElasticEaseOut,
    kElasticEaseInOut,
    kBackEaseIn,
    kBackEaseOut,
    kBackEaseInOut,
    kBounceEaseIn,
    kBounceEaseOut,
    kBounceEaseInOut,
    kTweenEasingMax = 10000,
};

// A key frame of the old UI editor: where it sits on the frame grid, its easing, and (in each
// kind) the value the widget reaches at it. The actions it makes are new and autoreleased.
class ActionFrame : public mirel2d::Ref {
public:
    ActionFrame() = default;

    size_t GetMemSize() const override;
    // The action that reaches this frame's value in the duration; the rotation frame alone turns
    // relative to a source frame.
    virtual mirel2d::ActionInterval* getAction(float duration, ActionFrame* sourceFrame);
    virtual mirel2d::ActionInterval* getAction(float duration);
    virtual void setEasingParameter(const std::vector<float>& parameters);
    // The frame's ease around the action (null stays null).
    virtual mirel2d::ActionInterval* applyEasing(mirel2d::ActionInterval* action);

    int32_t getFrameType() const { return frameType; }
    void setFrameType(int32_t type) { frameType = type; }
    int32_t getFrameIndex() const { return frameIndex; }
    void setFrameIndex(int32_t index) { frameIndex = index; }
    float getFrameTime() const { return frameTime; }
    void setFrameTime(float time) { frameTime = time; }
    int32_t getEasingType() const { return easingType; }
    void setEasingType(int32_t type) { easingType = type; }
    const std::vector<float>& getEasingParameter() const { return easingParameters; }

protected:
    int32_t frameType = 0;
    int32_t frameIndex = 0;
    float frameTime = 0.0f;
    int32_t easingType = kLinear;
    std::vector<float> easingParameters;
};

// A kind of frame: its type set at birth and its own size counted.
template <typename Self, int32_t Type>
class KindOfFrame : public ActionFrame {
public:
    KindOfFrame() { frameType = Type; }
    size_t GetMemSize() const override { return sizeof(Self) + easingParameters.capacity() * sizeof(float); }
};

class ActionMoveFrame : public KindOfFrame<ActionMoveFrame, kKeyframeMove> {
public:
    using ActionFrame::getAction;
    mirel2d::ActionInterval* getAction(float duration) override;

    void setPosition(const mirel2d::Vec2& value) { position = value; }
    mirel2d::Vec2 getPosition() const { return position; }

private:
    mirel2d::Vec2 position{0.0f, 0.0f};
};

class ActionScaleFrame : public KindOfFrame<ActionScaleFrame, kKeyframeScale> {
public:
    using ActionFrame::getAction;
    mirel2d::ActionInterval* getAction(float duration) override;

    void setScaleX(float value) { scaleX = value; }
    float getScaleX() const { return scaleX; }
    void setScaleY(float value) { scaleY = value; }
    float getScaleY() const { return scaleY; }

private:
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class ActionRotationFrame : public KindOfFrame<ActionRotationFrame, kKeyframeRotate> {
public:
    // From a source frame: the turn by the difference of the two rotations, so 350 to 10 turns
    // back by 340 rather than on by 20.
    mirel2d::ActionInterval* getAction(float duration, ActionFrame* sourceFrame) override;
    mirel2d::ActionInterval* getAction(float duration) override;

    void setRotation(float value) { rotation = value; }
    float getRotation() const { return rotation; }

private:
    float rotation = 0.0f;
};

class ActionTintFrame : public KindOfFrame<ActionTintFrame, kKeyframeTint> {
public:
    using ActionFrame::getAction;
    mirel2d::ActionInterval* getAction(float duration) override;

    void setColor(const mirel2d::Color3B& value) { color = value; }
    mirel2d::Color3B getColor() const { return color; }

private:
    mirel2d::Color3B color{255, 255, 255};
};

// The opacity is kept as a float and read back truncated; the fade takes it modulo 256.
class ActionFadeFrame : public KindOfFrame<ActionFadeFrame, kKeyframeFade> {
public:
    using ActionFrame::getAction;
    mirel2d::ActionInterval* getAction(float duration) override;

    void setOpacity(int32_t value) { opacity = static_cast<float>(value); }
    int32_t getOpacity() const { return static_cast<int32_t>(opacity); }

private:
    float opacity = 255.0f;
};

}  // namespace mirelstudio
