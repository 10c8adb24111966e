#pragma once

#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirelstudio::timeline {

// Key frames of a node's placement: they set their value on entry and, while tweening, move it
// towards the next key frame's by the differences taken on entry (never copied by clone).
class RotationFrame : public Frame {
public:
    static RotationFrame* create();

    void setRotation(float value) { rotation = value; }
    float getRotation() const { return rotation; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    RotationFrame* clone() override;

protected:
    void onApply(float percent) override;

    float rotation = 0.0f;
    float betweenRotation = 0.0f;
};

class SkewFrame : public Frame {
public:
    static SkewFrame* create();

    void setSkewX(float value) { skewX = value; }
    float getSkewX() const { return skewX; }
    void setSkewY(float value) { skewY = value; }
    float getSkewY() const { return skewY; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    SkewFrame* clone() override;

protected:
    void onApply(float percent) override;
    void takeDifferences(Frame* nextFrame);
    bool moves() const { return betweenSkewX != 0.0f || betweenSkewY != 0.0f; }

    float skewX = 0.0f;
    float skewY = 0.0f;
    float betweenSkewX = 0.0f;
    float betweenSkewY = 0.0f;
};

// A skew frame whose two values are the node's rotation skews.
class RotationSkewFrame : public SkewFrame {
public:
    static RotationSkewFrame* create();

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    RotationSkewFrame* clone() override;

protected:
    void onApply(float percent) override;
};

class PositionFrame : public Frame {
public:
    static PositionFrame* create();

    void setPosition(const mirel2d::Vec2& value) { position = value; }
    const mirel2d::Vec2& getPosition() const { return position; }
    void setX(float x) { position.x = x; }
    float getX() const { return position.x; }
    void setY(float y) { position.y = y; }
    float getY() const { return position.y; }
    // The position as the file gave it, to which a new layout is applied.
    void setDesignPosition(const mirel2d::Vec2& value) { designPosition = value; }
    const mirel2d::Vec2& getDesignPosition() const { return designPosition; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    PositionFrame* clone() override;
    // With a layout component, the design position scaled to the parent's current size.
    void layoutFrame() override;

protected:
    // The node's timeline offset shifts the position only while it moves.
    void onApply(float percent) override;

    mirel2d::Vec2 position;
    mirel2d::Vec2 designPosition;
    float betweenX = 0.0f;
    float betweenY = 0.0f;
};

class ScaleFrame : public Frame {
public:
    static ScaleFrame* create();

    void setScale(float value) { scaleX = scaleY = value; }
    void setScaleX(float value) { scaleX = value; }
    float getScaleX() const { return scaleX; }
    void setScaleY(float value) { scaleY = value; }
    float getScaleY() const { return scaleY; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    ScaleFrame* clone() override;

protected:
    void onApply(float percent) override;

    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float betweenScaleX = 0.0f;
    float betweenScaleY = 0.0f;
};

// Jumps at its key frame: the anchor is never interpolated.
class AnchorPointFrame : public Frame {
public:
    static AnchorPointFrame* create();

    void setAnchorPoint(const mirel2d::Vec2& value) { anchorPoint = value; }
    const mirel2d::Vec2& getAnchorPoint() const { return anchorPoint; }

    void onEnter(Frame* nextFrame, int currentFrameIndex) override;
    AnchorPointFrame* clone() override;

protected:
    mirel2d::Vec2 anchorPoint{0.5f, 0.5f};
};

}  // namespace mirelstudio::timeline
