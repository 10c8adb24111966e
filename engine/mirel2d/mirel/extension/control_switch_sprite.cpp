/*
 * Slides the on sprite, thumb and off sprite as one strip behind a clipping node shaped by the
 * mask texture. The slider position is the single horizontal shift of that strip; direct moves and
 * tween steps both pass through setSliderXPosition, which limits it and lays out the parts again.
 * Init fills the sprite, stencil and texture slots before the first needsLayout, which relies on
 * them.
 */
#include "engine/mirel2d/mirel/extension/control_switch_sprite.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/clipping_node.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace mirel2d::extension {

ControlSwitchSprite* ControlSwitchSprite::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onText,
                                                 Label* offText) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlSwitchSprite(), [&](ControlSwitchSprite* sprite) {
        return sprite->initWithMaskSprite(mask, on, off, thumb, onText, offText);
    });
}

ControlSwitchSprite::~ControlSwitchSprite() {
    // Called from a destructor, these virtual setters run as this class's own versions.
    setOnSprite(nullptr);
    setOffSprite(nullptr);
    setThumbSprite(nullptr);
    setOnLabel(nullptr);
    setOffLabel(nullptr);
    setMaskTexture(nullptr);
    replaceRetained(&clipperStencil, static_cast<Sprite*>(nullptr));
}

bool ControlSwitchSprite::initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onText,
                                             Label* offText) {
    if (mask == nullptr || on == nullptr || off == nullptr || thumb == nullptr ||
        !initWithTexture(mask->getTexture())) {
        return false;
    }
    onPosition = 0.0f;
    // At this shift the thumb's left edge meets the strip's visible start. With an on sprite 100
    // wide and a thumb 40 wide it is 20 - 100 = -80, which puts the thumb's centre at 100 - 80 =
    // 20.
    offPosition = thumb->getContentSize().width / 2 - on->getContentSize().width;
    sliderXPosition = onPosition;
    setOnSprite(on);
    setOffSprite(off);
    setThumbSprite(thumb);
    setOnLabel(onText);
    setOffLabel(offText);
    Sprite* stencil = Sprite::createWithTexture(mask->getTexture());
    ClippingNode* clipper = stencil != nullptr ? ClippingNode::create(stencil) : nullptr;
    if (clipper == nullptr) {
        return false;
    }
    // The stencil is kept in a slot of its own because needsLayout has to position it later.
    replaceRetained(&clipperStencil, stencil);
    clipper->setAlphaThreshold(kAlphaThreshold);
    clipper->addChild(on);
    clipper->addChild(off);
    if (onText != nullptr) {
        clipper->addChild(onText);
    }
    if (offText != nullptr) {
        clipper->addChild(offText);
    }
    // Added last, so at equal Z order the thumb draws over both sprites and the labels.
    clipper->addChild(thumb);
    addChild(clipper);
    setMaskTexture(mask->getTexture());
    // The size is read from the slot, so the texture must be stored first; needsLayout follows
    // because it uses the same texture.
    setContentSize(maskTexture->getContentSize());
    needsLayout();
    return true;
}

void ControlSwitchSprite::setMaskTexture(Texture2D* texture) { replaceRetained(&maskTexture, texture); }
void ControlSwitchSprite::setOnSprite(Sprite* sprite) { replaceRetained(&onSprite, sprite); }
void ControlSwitchSprite::setOffSprite(Sprite* sprite) { replaceRetained(&offSprite, sprite); }
void ControlSwitchSprite::setThumbSprite(Sprite* sprite) { replaceRetained(&thumbSprite, sprite); }
void ControlSwitchSprite::setOnLabel(Label* label) { replaceRetained(&onLabel, label); }
void ControlSwitchSprite::setOffLabel(Label* label) { replaceRetained(&offLabel, label); }

void ControlSwitchSprite::setSliderXPosition(float x) {
    // With limits of -80 and 0, a request for -100 gives -80 and one for 15 gives 0.
    if (x <= offPosition) {
        x = offPosition;
    } else if (x >= onPosition) {
        x = onPosition;
    }
    sliderXPosition = x;
    needsLayout();
}

void ControlSwitchSprite::updateTweenAction(float value, const std::string& key) {
    logWithLevel(20, "key = %s, value = %f", key.c_str(), static_cast<double>(value));
    // The key is only logged, so a tween under any name moves the slider.
    setSliderXPosition(value);
}

void ControlSwitchSprite::needsLayout() {
    const float s = sliderXPosition;
    const Size& onSize = onSprite->getContentSize();
    const Size& offSize = offSprite->getContentSize();
    const float thumbWidth = thumbSprite->getContentSize().width;
    const Size mask = maskTexture != nullptr ? maskTexture->getContentSize() : getContentSize();
    // With both sprites 100 wide and a shift of -80, the on sprite's centre is at -30, the off
    // sprite's at 70 and the thumb's at 20, the seam between the two.
    onSprite->setPosition(onSize.width / 2 + s, onSize.height / 2);
    offSprite->setPosition(onSize.width + offSize.width / 2 + s, offSize.height / 2);
    thumbSprite->setPosition(onSize.width + s, mask.height / 2);
    clipperStencil->setPosition(mask.width / 2, mask.height / 2);
    if (onLabel != nullptr) {
        onLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Each label sits a sixth of the thumb's width away from its sprite's centre, on the side
        // away from the thumb, which covers the inner ends.
        onLabel->setPosition(onSprite->getPositionX() - thumbWidth / 6, onSize.height / 2);
    }
    if (offLabel != nullptr) {
        offLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        offLabel->setPosition(offSprite->getPositionX() + thumbWidth / 6, offSize.height / 2);
    }
    setFlippedY(true);
}

}  // namespace mirel2d::extension
