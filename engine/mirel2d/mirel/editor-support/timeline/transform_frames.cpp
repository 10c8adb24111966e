#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"

#include "engine/mirel2d/mirel/editor-support/timeline/frame_making.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/ui/layout_component.h"

namespace mirelstudio::timeline {

RotationFrame* RotationFrame::create() { return autoreleasedFrame(new RotationFrame()); }

void RotationFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setRotation(rotation);
    if (tween) {
        betweenRotation = sameKind(nextFrame, *this)->rotation - rotation;
    }
}

void RotationFrame::onApply(float percent) {
    if (node != nullptr && betweenRotation != 0.0f) {
        node->setRotation(betweenRotation * percent + rotation);
    }
}

RotationFrame* RotationFrame::clone() {
    RotationFrame* copy = create();
    copy->rotation = rotation;
    copy->copyFrameProperties(this);
    return copy;
}

SkewFrame* SkewFrame::create() { return autoreleasedFrame(new SkewFrame()); }

void SkewFrame::takeDifferences(Frame* nextFrame) {
    if (tween) {
        const auto* next = sameKind<SkewFrame>(nextFrame, *this);
        betweenSkewX = next->skewX - skewX;
        betweenSkewY = next->skewY - skewY;
    }
}

void SkewFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setSkewX(skewX);
    node->setSkewY(skewY);
    takeDifferences(nextFrame);
}

void SkewFrame::onApply(float percent) {
    if (node != nullptr && moves()) {
        node->setSkewX(betweenSkewX * percent + skewX);
        node->setSkewY(betweenSkewY * percent + skewY);
    }
}

SkewFrame* SkewFrame::clone() {
    SkewFrame* copy = create();
    copy->skewX = skewX;
    copy->skewY = skewY;
    copy->copyFrameProperties(this);
    return copy;
}

RotationSkewFrame* RotationSkewFrame::create() { return autoreleasedFrame(new RotationSkewFrame()); }

void RotationSkewFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setRotationSkewX(skewX);
    node->setRotationSkewY(skewY);
    takeDifferences(nextFrame);
}

void RotationSkewFrame::onApply(float percent) {
    if (node != nullptr && moves()) {
        node->setRotationSkewX(betweenSkewX * percent + skewX);
        node->setRotationSkewY(betweenSkewY * percent + skewY);
    }
}

RotationSkewFrame* RotationSkewFrame::clone() {
    RotationSkewFrame* copy = create();
    copy->skewX = skewX;
    copy->skewY = skewY;
    copy->copyFrameProperties(this);
    return copy;
}

PositionFrame* PositionFrame::create() { return autoreleasedFrame(new PositionFrame()); }

void PositionFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setPosition(position);
    if (tween) {
        const auto* next = sameKind(nextFrame, *this);
        betweenX = next->position.x - position.x;
        betweenY = next->position.y - position.y;
    }
}

void PositionFrame::onApply(float percent) {
    if (node != nullptr && (betweenX != 0.0f || betweenY != 0.0f)) {
        const mirel2d::Vec2& offset = node->getTimeLineOffsetPosition();
        const float x = (percent * betweenX + position.x) + offset.x;
        const float y = (betweenY * percent + position.y) + offset.y;
        node->setPosition(mirel2d::Vec2(x, y));
    }
}

PositionFrame* PositionFrame::clone() {
    PositionFrame* copy = create();
    copy->position = position;
    copy->designPosition = designPosition;
    copy->copyFrameProperties(this);
    return copy;
}

void PositionFrame::layoutFrame() {
    if (node == nullptr) {
        return;
    }
    auto* layout = dynamic_cast<mirel2d::ui::LayoutComponent*>(node->getComponent(mirel2d::Node::kLayoutComponentName));
    if (layout != nullptr) {
        position = designPosition;
        layout->adaptPositionToParent(position);
    }
}

ScaleFrame* ScaleFrame::create() { return autoreleasedFrame(new ScaleFrame()); }

void ScaleFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    if (tween) {
        const auto* next = sameKind(nextFrame, *this);
        betweenScaleX = next->scaleX - scaleX;
        betweenScaleY = next->scaleY - scaleY;
    }
}

void ScaleFrame::onApply(float percent) {
    if (node != nullptr && (betweenScaleX != 0.0f || betweenScaleY != 0.0f)) {
        node->setScaleX(betweenScaleX * percent + scaleX);
        node->setScaleY(betweenScaleY * percent + scaleY);
    }
}

ScaleFrame* ScaleFrame::clone() {
    ScaleFrame* copy = create();
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    copy->copyFrameProperties(this);
    return copy;
}

AnchorPointFrame* AnchorPointFrame::create() { return autoreleasedFrame(new AnchorPointFrame()); }

void AnchorPointFrame::onEnter(Frame*, int) {
    if (node != nullptr) {
        node->setAnchorPoint(anchorPoint);
    }
}

AnchorPointFrame* AnchorPointFrame::clone() {
    AnchorPointFrame* copy = create();
    copy->anchorPoint = anchorPoint;
    copy->copyFrameProperties(this);
    return copy;
}

}  // namespace mirelstudio::timeline
