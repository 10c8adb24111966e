/*
 * Turns touches on a ring into a hue and puts a dragger at the matching angle. A touch goes from
 * the touch handlers to checkSliderPosition, which tests the ring, and on to updateSliderPosition,
 * which derives the angle, calls setHue and then sends VALUE_CHANGED. A hue set from code moves
 * the dragger the same way but sends no event. hue and huePercentage are two forms of one value
 * and are written together.
 */
#include "engine/mirel2d/mirel/extension/control_hue_picker.h"

#include <cmath>
#include <new>
#include <numbers>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"

namespace mirel2d::extension {

namespace {

constexpr float kRingInset = 15.0f;
// The ring a touch must land on, around a point 10 left of the picker's origin.
constexpr float kRingCentreOffsetX = 10.0f;
constexpr float kRingInner = 59.0f;
constexpr float kRingOuter = 80.0f;
// Multiply radians by this to get degrees; divide degrees by it to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

ControlHuePicker* ControlHuePicker::create(Node* target, const Vec2& position) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlHuePicker(), [&](ControlHuePicker* picker) {
        return picker->initWithTargetAndPos(target, position);
    });
}

// The setters are virtual, but called from a destructor they run this class's versions, not those
// of a subclass.
ControlHuePicker::~ControlHuePicker() {
    removeAllChildrenWithCleanup(true);
    setBackground(nullptr);
    setSlider(nullptr);
}

bool ControlHuePicker::initWithTargetAndPos(Node* target, const Vec2& position) {
    if (!Control::init()) {
        return false;
    }
    // The background hangs from its lower-left corner, which is why ringCentre adds half its size
    // to startPos; the dragger is anchored at its middle so that it sits centred on the ring.
    setBackground(ControlUtils::addSpriteToTargetWithPosAndAnchor("huePickerBackground.png", target, position, Vec2()));
    setSlider(ControlUtils::addSpriteToTargetWithPosAndAnchor("colourPicker.png", target, position, Vec2(0.5f, 0.5f)));
    if (background == nullptr || slider == nullptr) {
        return false;
    }
    slider->setPosition(position.x, position.y + background->getBoundingBox().size.height * 0.5f);
    startPos = position;
    hue = 0.0f;
    huePercentage = 0.0f;
    return true;
}

void ControlHuePicker::setBackground(Sprite* sprite) { replaceRetained(&background, sprite); }

void ControlHuePicker::setSlider(Sprite* sprite) { replaceRetained(&slider, sprite); }

void ControlHuePicker::setHue(float degrees) {
    hue = std::isnan(degrees) ? 0.0f : degrees;
    setHuePercentage(hue / 360.0f);
}

Vec2 ControlHuePicker::ringCentre() const {
    const Size size = background->getBoundingBox().size;
    return Vec2(startPos.x + size.width * 0.5f, startPos.y + size.height * 0.5f);
}

// Both values are stored even while a sprite is missing; only placing the dragger is skipped then.
void ControlHuePicker::setHuePercentage(float percentage) {
    huePercentage = percentage;
    hue = percentage * 360.0f;
    if (background == nullptr || slider == nullptr) {
        return;
    }
    const Vec2 centre = ringCentre();
    const float radius = background->getBoundingBox().size.width * 0.5f - kRingInset;
    // Hue 0 lies at the left of the ring, hence the 180 taken off. A percentage of 0.25 gives 90 -
    // 180 = -90 degrees, so the dragger stands straight below the centre.
    const float angle = (percentage * 360.0f - 180.0f) / kDegrees;
    slider->setPosition(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
}

void ControlHuePicker::setEnabled(bool value) {
    Control::setEnabled(value);
    if (slider != nullptr) {
        slider->setOpacity(value ? 255 : 128);
    }
}

bool ControlHuePicker::checkSliderPosition(const Vec2& location) {
    const float distance = std::hypot(location.x + kRingCentreOffsetX, location.y);
    // Both bounds are exclusive: a distance of 70 counts as on the ring, exactly 59 or 80 does
    // not.
    if (kRingInner < distance && distance < kRingOuter) {
        updateSliderPosition(location);
        return true;
    }
    return false;
}

void ControlHuePicker::updateSliderPosition(const Vec2& location) {
    const Vec2 centre = ringCentre();
    // The inverse of the angle in setHuePercentage: atan2 answers -180 to 180, and adding 180
    // gives 0 to 360 counted from the left. A touch straight above the centre gives 90 + 180 =
    // 270.
    const float angle = std::atan2(location.y - centre.y, location.x - centre.x) * kDegrees + 180.0f;
    setHue(angle);
    sendActionsForControlEvents(VALUE_CHANGED);
}

bool ControlHuePicker::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisible()) {
        return false;
    }
    return checkSliderPosition(getTouchLocation(touch));
}

// A move off the ring changes nothing, so the last hue stays until the finger is back on it.
void ControlHuePicker::onTouchMoved(Touch* touch, Event*) { checkSliderPosition(getTouchLocation(touch)); }

}  // namespace mirel2d::extension
