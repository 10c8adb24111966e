#include "engine/mirel2d/mirel/editor-support/timeline/value_frames.h"

#include "engine/mirel2d/mirel/base/truncation.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame_making.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"

namespace mirelstudio::timeline {
namespace {

uint8_t towards(int32_t difference, float percent, uint8_t from) {
    return mirel2d::truncateToByte(static_cast<float>(difference) * percent + static_cast<float>(from));
}

}  // namespace

VisibleFrame* VisibleFrame::create() { return autoreleasedFrame(new VisibleFrame()); }

void VisibleFrame::onEnter(Frame*, int) {
    if (node != nullptr) {
        node->setVisible(visible);
    }
}

VisibleFrame* VisibleFrame::clone() {
    VisibleFrame* copy = create();
    copy->visible = visible;
    copy->copyFrameProperties(this);
    return copy;
}

TextureFrame* TextureFrame::create() { return autoreleasedFrame(new TextureFrame()); }

void TextureFrame::setNode(mirel2d::Node* target) {
    Frame::setNode(target);
    sprite = dynamic_cast<mirel2d::Sprite*>(target);
}

void TextureFrame::onEnter(Frame*, int) {
    if (sprite == nullptr) {
        return;
    }
    const mirel2d::BlendFunc blend = sprite->getBlendFunc();
    if (mirel2d::SpriteFrame* frame = mirel2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(textureName)) {
        sprite->setSpriteFrame(frame);
    } else {
        sprite->setTexture(textureName);
    }
    if (!(sprite->getBlendFunc() == blend)) {
        sprite->setBlendFunc(blend);
    }
}

TextureFrame* TextureFrame::clone() {
    TextureFrame* copy = create();
    copy->setTextureName(textureName);
    copy->copyFrameProperties(this);
    return copy;
}

ColorFrame* ColorFrame::create() { return autoreleasedFrame(new ColorFrame()); }

void ColorFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setColor(color);
    if (tween) {
        const ColorFrame* next = sameKind(nextFrame, *this);
        betweenAlpha = next->alpha - alpha;
        betweenRed = next->color.r - color.r;
        betweenGreen = next->color.g - color.g;
        betweenBlue = next->color.b - color.b;
    }
}

void ColorFrame::onApply(float percent) {
    if (node != nullptr && (betweenRed != 0 || betweenGreen != 0 || betweenBlue != 0)) {
        node->setColor(mirel2d::Color3B(towards(betweenRed, percent, color.r), towards(betweenGreen, percent, color.g),
                                        towards(betweenBlue, percent, color.b)));
    }
}

ColorFrame* ColorFrame::clone() {
    ColorFrame* copy = create();
    copy->alpha = alpha;
    copy->color = color;
    copy->copyFrameProperties(this);
    return copy;
}

AlphaFrame* AlphaFrame::create() { return autoreleasedFrame(new AlphaFrame()); }

void AlphaFrame::onEnter(Frame* nextFrame, int) {
    if (node == nullptr) {
        return;
    }
    node->setOpacity(alpha);
    if (tween) {
        betweenAlpha = sameKind(nextFrame, *this)->alpha - alpha;
    }
}

void AlphaFrame::onApply(float percent) {
    if (node != nullptr) {
        node->setOpacity(towards(betweenAlpha, percent, alpha));
    }
}

AlphaFrame* AlphaFrame::clone() {
    AlphaFrame* copy = create();
    copy->alpha = alpha;
    copy->copyFrameProperties(this);
    return copy;
}

ZOrderFrame* ZOrderFrame::create() { return autoreleasedFrame(new ZOrderFrame()); }

void ZOrderFrame::onEnter(Frame*, int) {
    if (node != nullptr) {
        node->setLocalZOrder(zOrder);
    }
}

ZOrderFrame* ZOrderFrame::clone() {
    ZOrderFrame* copy = create();
    copy->zOrder = zOrder;
    copy->copyFrameProperties(this);
    return copy;
}

}  // namespace mirelstudio::timeline
