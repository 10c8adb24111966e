/*
 * Turns touches into an on/off state and leaves the drawing to a ControlSwitchSprite, whose slider
 * position is the visible form of that state. Touch handlers move the slider directly during a
 * drag, and touchFinished then settles the state through setOn, which slides the strip to its end
 * and sends VALUE_CHANGED. Init must have succeeded first, because setOn and the touch handlers
 * use the drawing without a null check.
 */
#include "engine/mirel2d/mirel/extension/control_switch.h"

#include <new>

#include "engine/mirel2d/mirel/actions/action_tween.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/extension/control_switch_sprite.h"
#include "engine/mirel2d/mirel/label/label.h"

namespace mirel2d::extension {

namespace {

const Color3B kSwitchThumbPressed(166, 166, 166);

}  // namespace

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb) {
    return create(mask, onSprite, offSprite, thumb, nullptr, nullptr);
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb, Label* onLabel,
                                     Label* offLabel) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlSwitch(), [&](ControlSwitch* control) {
        return control->initWithMaskSprite(mask, onSprite, offSprite, thumb, onLabel, offLabel);
    });
}

ControlSwitch::~ControlSwitch() { replaceRetained(&switchSprite, static_cast<ControlSwitchSprite*>(nullptr)); }

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb) {
    return initWithMaskSprite(mask, onSprite, offSprite, thumb, nullptr, nullptr);
}

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* onSprite, Sprite* offSprite, Sprite* thumb, Label* onLabel,
                                       Label* offLabel) {
    if (!Control::init()) {
        return false;
    }
    // This agrees with the new drawing, whose slider begins at its on position, so no setOn call
    // or event is needed here.
    on = true;
    ControlSwitchSprite* drawing = ControlSwitchSprite::create(mask, onSprite, offSprite, thumb, onLabel, offLabel);
    if (drawing == nullptr) {
        return false;
    }
    replaceRetained(&switchSprite, drawing);
    const Size& size = switchSprite->getContentSize();
    switchSprite->setPosition(size.width / 2, size.height / 2);
    addChild(switchSprite);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    return true;
}

void ControlSwitch::setEnabled(bool value) {
    storeEnabled(value);
    // The check lets the enabled state be stored before init has built the drawing.
    if (switchSprite != nullptr) {
        switchSprite->setOpacity(value ? 255 : 128);
    }
}

void ControlSwitch::setOn(bool value) { setOn(value, false); }

void ControlSwitch::setOn(bool value, bool animated) {
    // The state changes and the event goes out at once, so isOn can already report the new side
    // while the strip is still sliding. The event is sent even when the value equals the old one.
    on = value;
    const float target = on ? switchSprite->getOnPosition() : switchSprite->getOffPosition();
    if (animated) {
        // Starting from the current slider position lets a released drag continue from where the
        // finger left it.
        switchSprite->runAction(
            ActionTween::create(kToggleDuration, "sliderXPosition", switchSprite->getSliderXPosition(), target));
    } else {
        switchSprite->setSliderXPosition(target);
    }
    sendActionsForControlEvents(VALUE_CHANGED);
}

bool ControlSwitch::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) {
        return false;
    }
    moved = false;
    // Keeps the distance between finger and slider so the strip does not jump on the first move. A
    // touch at 80 with the slider at -20 stores 100; moving to 70 then gives -30.
    initialTouchXPosition = locationFromTouch(touch).x - switchSprite->getSliderXPosition();
    switchSprite->getThumbSprite()->setColor(kSwitchThumbPressed);
    switchSprite->needsLayout();
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event*) {
    moved = true;
    switchSprite->setSliderXPosition(locationFromTouch(touch).x - initialTouchXPosition);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event*) { touchFinished(touch); }

void ControlSwitch::onTouchCancelled(Touch* touch, Event*) { touchFinished(touch); }

void ControlSwitch::touchFinished(Touch* touch) {
    switchSprite->getThumbSprite()->setColor(Color3B::WHITE);
    // After a move the release point decides: on a switch 100 wide, 50 or more means on and less
    // means off. Without a move the state flips, wherever the touch was.
    if (moved) {
        setOn(locationFromTouch(touch).x >= switchSprite->getContentSize().width / 2, true);
    } else {
        setOn(!on, true);
    }
}

}  // namespace mirel2d::extension
