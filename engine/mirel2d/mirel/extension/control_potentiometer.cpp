/*
 * Turns a drag around a centre into a value between a minimum and a maximum, shown by a progress
 * fill and a turned thumb. The start of a touch stores its location; each move measures the angle
 * swept since the stored one, adds the matching share of the range through setValue and stores the
 * new location. setValue is the one place that clamps, redraws and sends VALUE_CHANGED. The
 * progress timer's position is the centre for both the hit test and the angle.
 */
#include "engine/mirel2d/mirel/extension/control_potentiometer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::extension {

namespace {

const Color3B kKnobThumbPressed(166, 166, 166);

}  // namespace

ControlPotentiometer* ControlPotentiometer::create(const std::string& backgroundFile, const std::string& progressFile,
                                                   const std::string& thumbFile) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlPotentiometer(), [&](ControlPotentiometer* knob) {
        // No timer is made around a picture that failed to load; the null is passed on for the
        // initialiser to refuse.
        Sprite* fill = Sprite::create(progressFile);
        return knob->initWithTrackSprite_ProgressTimer_ThumbSprite(
            Sprite::create(backgroundFile), fill != nullptr ? ProgressTimer::create(fill) : nullptr,
            Sprite::create(thumbFile));
    });
}

ControlPotentiometer::~ControlPotentiometer() {
    setThumbSprite(nullptr);
    setProgressTimer(nullptr);
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* track, ProgressTimer* progress,
                                                                         Sprite* thumb) {
    // A picture that did not load leaves the knob without a part to show.
    if (track == nullptr || progress == nullptr || thumb == nullptr || !Control::init()) {
        return false;
    }
    setProgressTimer(progress);
    setThumbSprite(thumb);
    // The thumb shares the timer's position, so it turns about the same point that drags are
    // measured from.
    thumb->setPosition(progress->getPosition());
    addChild(thumb, 2);
    addChild(progress, 1);
    addChild(track);
    setContentSize(track->getContentSize());
    // The limits must be in place before setValue, which clamps to them; it also sends
    // VALUE_CHANGED here, during initialisation.
    minimumValue = 0.0f;
    maximumValue = 1.0f;
    setValue(minimumValue);
    return true;
}

void ControlPotentiometer::setThumbSprite(Sprite* sprite) { replaceRetained(&thumbSprite, sprite); }

void ControlPotentiometer::setProgressTimer(ProgressTimer* timer) { replaceRetained(&progressTimer, timer); }

void ControlPotentiometer::setEnabled(bool flag) {
    Control::setEnabled(flag);
    if (thumbSprite != nullptr) {
        thumbSprite->setOpacity(flag ? 255 : 128);
    }
}

// Clamps, stores, redraws, then sends the event, even when the value is unchanged. With limits 10
// and 20, a value of 15 is 0.5 of the range: the timer shows 50 and the thumb turns 180 degrees.
void ControlPotentiometer::setValue(float newValue) {
    newValue = std::min(std::max(newValue, minimumValue), maximumValue);
    value = newValue;
    // An empty range shows the knob at its start.
    const float range = maximumValue - minimumValue;
    const float percent = range != 0.0f ? (newValue - minimumValue) / range : 0.0f;
    if (progressTimer != nullptr) {
        progressTimer->setPercentage(percent * 100.0f);
    }
    if (thumbSprite != nullptr) {
        thumbSprite->setRotation(percent * 360.0f);
    }
    sendActionsForControlEvents(VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float newValue) {
    minimumValue = newValue;
    // A minimum at or above the maximum pushes the maximum up to keep a range of 1: a minimum of 5
    // against a maximum of 1 makes the maximum 6.
    if (minimumValue >= maximumValue) {
        maximumValue = minimumValue + 1.0f;
    }
    setValue(maximumValue);
}

void ControlPotentiometer::setMaximumValue(float newValue) {
    maximumValue = newValue;
    // The mirror case: a maximum of -2 against a minimum of 0 makes the minimum -3.
    if (maximumValue <= minimumValue) {
        minimumValue = maximumValue - 1.0f;
    }
    setValue(minimumValue);
}

// Tests a circle, not the content box: a size of 100 by 80 gives a radius of 40, so the corners do
// not respond. A progress timer must be set.
bool ControlPotentiometer::isTouchInside(Touch* touch) const {
    const Vec2 location = getTouchLocation(touch);
    const float distance = distanceBetweenPointAndPoint(progressTimer->getPosition(), location);
    const Size& size = getContentSize();
    return distance < std::min(size.width / 2, size.height / 2);
}

bool ControlPotentiometer::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) {
        return false;
    }
    previousLocation = getTouchLocation(touch);
    potentiometerBegan(previousLocation);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch, Event*) { potentiometerMoved(getTouchLocation(touch)); }

void ControlPotentiometer::onTouchEnded(Touch*, Event*) { potentiometerEnded(Vec2()); }

void ControlPotentiometer::potentiometerBegan(const Vec2&) {
    setSelected(true);
    thumbSprite->setColor(kKnobThumbPressed);
}

void ControlPotentiometer::potentiometerMoved(const Vec2& location) {
    const Vec2& centre = progressTimer->getPosition();
    // Positive is clockwise: a drag from straight above the centre to its right sweeps 90 degrees,
    // which adds 0.25 to a range of 0 to 1.
    float angle =
        angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre, previousLocation);
    // The measured direction jumps between 180 and -180 straight below the centre. Crossing there
    // from 179 to -179 gives -358, which this turns into the real sweep of 2; without it the value
    // would leap by almost the whole range.
    if (angle > 180.0f) {
        angle -= 360.0f;
    } else if (angle < -180.0f) {
        angle += 360.0f;
    }
    setValue(value + (maximumValue - minimumValue) * angle / 360.0f);
    // Stored even when setValue clamped, so after a drag past an end the value starts back as soon
    // as the drag turns round.
    previousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(const Vec2&) {
    // White removes the pressed tint, and with it any other colour the thumb had before the drag.
    thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

float ControlPotentiometer::distanceBetweenPointAndPoint(const Vec2& a, const Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(const Vec2& beginA,
                                                                                               const Vec2& endA,
                                                                                               const Vec2& beginB,
                                                                                               const Vec2& endB) {
    const float aX = endA.x - beginA.x;
    const float aY = endA.y - beginA.y;
    const float bX = endB.x - beginB.x;
    const float bY = endB.y - beginB.y;
    // atan2 takes x before y here, so angles count clockwise from straight up. The difference of
    // two such angles can reach 360 either way, so the caller has to wrap it.
    return (std::atan2(aX, aY) - std::atan2(bX, bY)) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace mirel2d::extension
