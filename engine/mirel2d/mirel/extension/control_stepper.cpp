/*
 * Lays a minus and a plus sprite side by side and turns touches on them into steps of one stored
 * value. Most value changes meet in setValueWithSendingEvent, which applies the range, recolours
 * the labels and optionally sends VALUE_CHANGED. A touch first picks a side in
 * updateLayoutUsingTouchLocation, then the scheduled update steps that side while the finger stays
 * inside, and the release adds a step of its own. The touch handlers and the layout use both
 * sprites without a null check, so a successful init has to come first; the labels may be null.
 */
#include "engine/mirel2d/mirel/extension/control_stepper.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/timer.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::extension {

namespace {

const Color3B kLabelEnabled(55, 55, 55);
const Color3B kLabelDisabled(147, 147, 147);
const Color3B kPressedSide(166, 166, 166);
constexpr const char* kLabelFont = "CourierNewPSMT";
constexpr float kLabelSize = 40.0f;

// Builds a centred sign for one side but leaves the parenting to the caller, so a null result can
// be checked before anything is attached. The position is half the side's content size because the
// label becomes a child of that sprite and uses its coordinates.
Label* sideLabel(const char* text, const Color3B& colour, const Sprite* side) {
    Label* label = Label::createWithSystemFont(text, kLabelFont, kLabelSize, Size::ZERO, TextHAlignment::LEFT,
                                               TextVAlignment::TOP);
    if (label != nullptr) {
        label->setColor(colour);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(side->getContentSize().width / 2, side->getContentSize().height / 2);
    }
    return label;
}

}  // namespace

ControlStepper* ControlStepper::create(Sprite* minus, Sprite* plus) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlStepper(), [&](ControlStepper* stepper) {
        return stepper->initWithMinusSpriteAndPlusSprite(minus, plus);
    });
}

ControlStepper::~ControlStepper() {
    // The repeat timer targets this object, so it goes before the sprites it works with. The
    // virtual setters called below resolve to this class's own versions during destruction.
    unscheduleAllCallbacks();
    setMinusSprite(nullptr);
    setPlusSprite(nullptr);
    setMinusLabel(nullptr);
    setPlusLabel(nullptr);
}

bool ControlStepper::initWithMinusSpriteAndPlusSprite(Sprite* minus, Sprite* plus) {
    if (minus == nullptr || plus == nullptr || !Control::init()) {
        return false;
    }
    // The fields are written directly instead of through the setters, so no VALUE_CHANGED is sent
    // during construction.
    continuous = true;
    autorepeat = true;
    wraps = false;
    minimumValue = 0.0;
    maximumValue = 100.0;
    value = 0.0;
    stepValue = 1.0;
    ignoreAnchorPointForPosition(false);
    const Size& minusSize = minus->getContentSize();
    setMinusSprite(minus);
    minus->setPosition(minusSize.width / 2, minusSize.height / 2);
    addChild(minus);
    // The value starts at its minimum, 0, so the minus sign starts in the disabled colour and the
    // plus sign in the enabled one.
    Label* minusText = sideLabel("-", kLabelDisabled, minus);
    setPlusSprite(plus);
    // The plus sprite starts where the minus sprite ends: with both 60 wide, its centre lands at
    // 60 + 30 = 90 and the control becomes 120 wide.
    plus->setPosition(minusSize.width + plus->getContentSize().width / 2, minusSize.height / 2);
    addChild(plus);
    Label* plusText = sideLabel("+", kLabelEnabled, plus);
    if (minusText == nullptr || plusText == nullptr) {
        return false;
    }
    setMinusLabel(minusText);
    minus->addChild(minusText);
    setPlusLabel(plusText);
    plus->addChild(plusText);
    // The union supplies the height, so the taller sprite decides it; the width is the plain sum
    // of both sides.
    const Rect both = ControlUtils::RectUnion(minus->getBoundingBox(), plus->getBoundingBox());
    setContentSize(Size(minusSize.width + plus->getContentSize().width, both.size.height));
    return true;
}

void ControlStepper::setMinusSprite(Sprite* sprite) { replaceRetained(&minusSprite, sprite); }
void ControlStepper::setPlusSprite(Sprite* sprite) { replaceRetained(&plusSprite, sprite); }
void ControlStepper::setMinusLabel(Label* label) { replaceRetained(&minusLabel, label); }
void ControlStepper::setPlusLabel(Label* label) { replaceRetained(&plusLabel, label); }

void ControlStepper::setValue(double newValue) { setValueWithSendingEvent(newValue, true); }

void ControlStepper::setMinimumValue(double newValue) {
    // Storing the value again applies the new bound and sends VALUE_CHANGED even if the value
    // stays the same. With a value of 5 and a new minimum of 10, the result is 10, or the maximum
    // when wrapping is on.
    minimumValue = newValue;
    setValue(value);
}

void ControlStepper::setMaximumValue(double newValue) {
    maximumValue = newValue;
    setValue(value);
}

void ControlStepper::setWraps(bool flag) {
    wraps = flag;
    // With wrapping on, setValueWithSendingEvent leaves the label colours alone, so a sign greyed
    // at a limit has to be restored here. Turning wrapping off needs no such step, since the
    // setValue below recolours both.
    if (wraps) {
        if (minusLabel != nullptr) {
            minusLabel->setColor(kLabelEnabled);
        }
        if (plusLabel != nullptr) {
            plusLabel->setColor(kLabelEnabled);
        }
    }
    setValue(value);
}

void ControlStepper::setValueWithSendingEvent(double newValue, bool send) {
    // Wrapping jumps to the opposite bound and drops the overshoot. In a range of 0 to 100, 98
    // plus a step of 5 gives 103, which becomes 0 with wrapping and 100 without.
    if (newValue < minimumValue) {
        newValue = wraps ? maximumValue : minimumValue;
    } else if (newValue > maximumValue) {
        newValue = wraps ? minimumValue : maximumValue;
    }
    value = newValue;
    if (!wraps) {
        if (minusLabel != nullptr) {
            minusLabel->setColor(value == minimumValue ? kLabelDisabled : kLabelEnabled);
        }
        if (plusLabel != nullptr) {
            plusLabel->setColor(value == maximumValue ? kLabelDisabled : kLabelEnabled);
        }
    }
    if (send) {
        sendActionsForControlEvents(VALUE_CHANGED);
    }
}

void ControlStepper::startAutorepeat() {
    // The first update raises this to 0, which is divisible by 3, so that call already steps.
    // Calls 0, 3, 6 and 9 step, and from 12 on each one does.
    autorepeatCount = -1;
    schedule(toScheduleSelector(&ControlStepper::update), kRepeatInterval, kRepeatForever, kRepeatDelay);
}

void ControlStepper::stopAutorepeat() { unschedule(toScheduleSelector(&ControlStepper::update)); }

void ControlStepper::update(float) {
    ++autorepeatCount;
    if (autorepeatCount < kSlowCalls && autorepeatCount % 3 != 0) {
        return;
    }
    if (touchedPart == Part::MINUS) {
        // The continuous flag is passed as the send argument, so it decides whether a repeated
        // step notifies. With the part at NONE the timer keeps running but changes nothing.
        setValueWithSendingEvent(value - stepValue, continuous);
    } else if (touchedPart == Part::PLUS) {
        setValueWithSendingEvent(value + stepValue, continuous);
    }
}

void ControlStepper::updateLayoutUsingTouchLocation(const Vec2& location) {
    const float minusWidth = minusSprite->getContentSize().width;
    // A touch exactly on the border belongs to the plus side. A side whose value is already at its
    // limit falls through to NONE and is not shown as pressed.
    if (location.x < minusWidth && value > minimumValue) {
        touchedPart = Part::MINUS;
        minusSprite->setColor(kPressedSide);
        plusSprite->setColor(Color3B::WHITE);
    } else if (location.x >= minusWidth && value < maximumValue) {
        touchedPart = Part::PLUS;
        minusSprite->setColor(Color3B::WHITE);
        plusSprite->setColor(kPressedSide);
    } else {
        touchedPart = Part::NONE;
        minusSprite->setColor(Color3B::WHITE);
        plusSprite->setColor(Color3B::WHITE);
    }
}

bool ControlStepper::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) {
        return false;
    }
    // The side must be chosen before the timer starts, since update reads touchedPart.
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    touchInside = true;
    if (autorepeat) {
        startAutorepeat();
    }
    return true;
}

void ControlStepper::onTouchMoved(Touch* touch, Event*) {
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        // Coming back inside restarts the repeat from its slow phase; moves that stay inside only
        // refresh the side and leave the count alone.
        if (!touchInside) {
            touchInside = true;
            if (autorepeat) {
                startAutorepeat();
            }
        }
        return;
    }
    touchInside = false;
    touchedPart = Part::NONE;
    minusSprite->setColor(Color3B::WHITE);
    plusSprite->setColor(Color3B::WHITE);
    if (autorepeat) {
        stopAutorepeat();
    }
}

void ControlStepper::onTouchEnded(Touch* touch, Event*) {
    minusSprite->setColor(Color3B::WHITE);
    plusSprite->setColor(Color3B::WHITE);
    if (autorepeat) {
        stopAutorepeat();
    }
    if (isTouchInside(touch)) {
        const Vec2 location = getTouchLocation(touch);
        // The side comes from the release position, not from touchedPart, and setValue sends the
        // event whatever the continuous flag says. This step comes on top of those the repeat has
        // made.
        setValue(location.x < minusSprite->getContentSize().width ? value - stepValue : value + stepValue);
    }
}

void ControlStepper::onTouchCancelled(Touch*, Event*) {
    minusSprite->setColor(Color3B::WHITE);
    plusSprite->setColor(Color3B::WHITE);
    touchInside = false;
    touchedPart = Part::NONE;
    stopAutorepeat();
}

}  // namespace mirel2d::extension
