/*
 * Derives saturation and brightness from the place of a dragger over a square tinted with the hue.
 * A touch is accepted by checkSliderPosition if it lies in a circle around the background's
 * centre; updateSliderPosition then works out both values before VALUE_CHANGED is sent. A colour
 * from code comes in through updateDraggerWithHSV, which turns it into a location for the same
 * method but sends no event. The dragger is held to the circle, the values to the square set by
 * startPos, boxPos and boxSize.
 */
#include "engine/mirel2d/mirel/extension/control_saturation_brightness_picker.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::extension {

ControlSaturationBrightnessPicker* ControlSaturationBrightnessPicker::create(Node* target, const Vec2& position) {
    return autoreleasedIfInitialised(
        new (std::nothrow) ControlSaturationBrightnessPicker(),
        [&](ControlSaturationBrightnessPicker* picker) { return picker->initWithTargetAndPos(target, position); });
}

ControlSaturationBrightnessPicker::~ControlSaturationBrightnessPicker() {
    removeAllChildrenWithCleanup(true);
    // Plain assignment is enough: this class takes no reference on the four sprites, so there is
    // none to give up.
    background = overlay = shadow = slider = nullptr;
}

bool ControlSaturationBrightnessPicker::initWithTargetAndPos(Node* target, const Vec2& position) {
    if (!Control::init()) {
        return false;
    }
    background =
        ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerBackground.png", target, position, Vec2());
    overlay = ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerOverlay.png", target, position, Vec2());
    shadow = ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPickerShadow.png", target, position, Vec2());
    slider = ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPicker.png", target, position, Vec2(0.5f, 0.5f));
    if (background == nullptr || overlay == nullptr || shadow == nullptr || slider == nullptr) {
        return false;
    }
    startPos = position;
    boxPos = kBoxPosition;
    // Half the background's width, with any fraction dropped: a width of 151 gives 75.
    boxSize = static_cast<int>(background->getContentSize().width / 2);
    return true;
}

void ControlSaturationBrightnessPicker::setEnabled(bool value) {
    Control::setEnabled(value);
    if (slider != nullptr) {
        slider->setOpacity(value ? 255 : 128);
    }
}

void ControlSaturationBrightnessPicker::updateWithHSV(const HSV& hsv) {
    if (background == nullptr) {
        return;
    }
    // Only the hue is taken from the argument, so moving the dragger never alters the tint. The
    // casts below cut fractions: 0.5 * 255 becomes 127.
    const RGBA tint = ControlUtils::RGBfromHSV(HSV{hsv.h, 1.0, 1.0});
    background->setColor(Color3B(static_cast<uint8_t>(tint.r * 255), static_cast<uint8_t>(tint.g * 255),
                                 static_cast<uint8_t>(tint.b * 255)));
}

void ControlSaturationBrightnessPicker::updateDraggerWithHSV(const HSV& hsv) {
    const float left = startPos.x + static_cast<float>(boxPos);
    const float bottom = startPos.y + static_cast<float>(boxPos);
    // Saturation falls from left to right, brightness rises upwards. With startPos at 0, boxPos 35
    // and boxSize 100, a saturation of 0.25 and brightness of 0.5 land at (110, 85).
    updateSliderPosition(
        Vec2(left + static_cast<float>(boxSize * (1.0 - hsv.s)), bottom + static_cast<float>(boxSize * hsv.v)));
}

void ControlSaturationBrightnessPicker::updateSliderPosition(Vec2 location) {
    if (background == nullptr || slider == nullptr) {
        return;
    }
    const Size size = background->getBoundingBox().size;
    const Vec2 centre(startPos.x + size.width * 0.5f, startPos.y + size.height * 0.5f);
    const float limit = size.width * 0.5f;
    const Vec2 offset(location.x - centre.x, location.y - centre.y);
    const float distance = std::hypot(offset.x, offset.y);
    // Beyond the circle the location is pulled back along its line to the centre: with a limit of
    // 100, an offset of (200, 0) becomes (100, 0). The distance is above 0 here, so the division
    // holds.
    if (distance > limit) {
        location = Vec2(centre.x + offset.x * limit / distance, centre.y + offset.y * limit / distance);
    }
    // Placed before the clamp below, so the dragger may stand outside the square while the values
    // rest at its edge.
    slider->setPosition(location);
    const float left = startPos.x + static_cast<float>(boxPos);
    const float bottom = startPos.y + static_cast<float>(boxPos);
    const auto side = static_cast<float>(boxSize);
    // x stops one unit short of the right edge: a side of 100 keeps saturation at 0.01 or more,
    // while brightness covers 0 to 1. The inner max keeps the clamp's bounds in order when the
    // side is 0.
    location.x = std::clamp(location.x, left, std::max(left, left + side - 1.0f));
    location.y = std::clamp(location.y, bottom, bottom + side);
    // A square of no size picks nothing: both stay at 0.
    saturation = boxSize > 0 ? 1.0f - std::fabs((left - location.x) / side) : 0.0f;
    brightness = boxSize > 0 ? std::fabs((bottom - location.y) / side) : 0.0f;
}

bool ControlSaturationBrightnessPicker::checkSliderPosition(const Vec2& location) {
    if (background == nullptr) {
        return false;
    }
    const Size size = background->getBoundingBox().size;
    const Vec2 centre(startPos.x + size.width * 0.5f, startPos.y + size.height * 0.5f);
    if (std::hypot(location.x - centre.x, location.y - centre.y) <= size.width * 0.5f) {
        updateSliderPosition(location);
        // Sent after both values are stored, so a handler that reads them gets the new ones.
        sendActionsForControlEvents(VALUE_CHANGED);
        return true;
    }
    return false;
}

bool ControlSaturationBrightnessPicker::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisible()) {
        return false;
    }
    return checkSliderPosition(getTouchLocation(touch));
}

void ControlSaturationBrightnessPicker::onTouchMoved(Touch* touch, Event*) {
    // A move outside the circle is ignored, and the dragger stays at its last place.
    checkSliderPosition(getTouchLocation(touch));
}

}  // namespace mirel2d::extension
