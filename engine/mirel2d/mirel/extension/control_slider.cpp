/*
 * Maps a horizontal touch position to a value and lays out a thumb and a progress bar to match.
 * locationFromTouch finds the touch along the background, valueForLocation turns it into a value
 * within the allowed limits, and setValue clamps that to the full range, stores it, calls
 * needsLayout and sends VALUE_CHANGED. The create forms all end in the four-sprite initialiser,
 * which sets up the children and limits before the first setValue. During a drag the selected
 * thumb is shown in place of the plain one, both at the same x.
 */
#include "engine/mirel2d/mirel/extension/control_slider.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d::extension {

namespace {

const Color3B kSliderThumbSelected(166, 166, 166);

}  // namespace

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlSlider(), [&](ControlSlider* slider) {
        return slider->initWithSprites(background, progress, thumb, selectedThumb);
    });
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    return autoreleasedIfInitialised(new (std::nothrow) ControlSlider(), [&](ControlSlider* slider) {
        return slider->initWithSprites(background, progress, thumb);
    });
}

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile, const std::string& selectedThumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile),
                  Sprite::create(selectedThumbFile));
}

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider::~ControlSlider() {
    setThumbSprite(nullptr);
    setSelectedThumbSprite(nullptr);
    setProgressSprite(nullptr);
    setBackgroundSprite(nullptr);
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    // Checked here because the thumb's texture is read below, before the other initialiser gets to
    // test it.
    if (thumb == nullptr) {
        return false;
    }
    // With no selected thumb given, one is made from the same part of the same texture and
    // darkened by a tint.
    Sprite* selected = Sprite::createWithTexture(thumb->getTexture(), thumb->getTextureRect(), false);
    if (selected == nullptr) {
        return false;
    }
    selected->setColor(kSliderThumbSelected);
    return initWithSprites(background, progress, thumb, selected);
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb, Sprite* selectedThumb) {
    // A picture that did not load leaves the slider without a part to show.
    if (background == nullptr || progress == nullptr || thumb == nullptr || selectedThumb == nullptr ||
        !Control::init()) {
        return false;
    }
    ignoreAnchorPointForPosition(false);
    setBackgroundSprite(background);
    setProgressSprite(progress);
    setThumbSprite(thumb);
    setSelectedThumbSprite(selectedThumb);
    // Measured before the sprites are moved. The union makes room for a thumb taller than the
    // background: with both centred on one point, 200 by 20 and 40 by 40 give 200 by 40.
    const Rect bounds = ControlUtils::RectUnion(background->getBoundingBox(), thumb->getBoundingBox());
    setContentSize(bounds.size);
    const Size& size = getContentSize();
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(size.width / 2, size.height / 2);
    addChild(background);
    // Anchored at its left edge, so the bar grows and shrinks at its right end as its width is
    // cut.
    progress->setAnchorPoint(Vec2(0.0f, 0.5f));
    progress->setPosition(0.0f, size.height / 2);
    addChild(progress);
    thumb->setPosition(0.0f, size.height / 2);
    addChild(thumb);
    selectedThumb->setPosition(0.0f, size.height / 2);
    // Hidden until a drag begins; sliderBegan and sliderEnded swap the two thumbs.
    selectedThumb->setVisible(false);
    addChild(selectedThumb);
    // All four limits come before setValue, which would otherwise clamp to the old ones.
    minimumValue = minimumAllowedValue = 0.0f;
    maximumValue = maximumAllowedValue = 1.0f;
    setValue(minimumValue);
    return true;
}

// These setters change only the held sprite. They do not add it as a child, place it or run the
// layout, as initWithSprites does for its own sprites.
void ControlSlider::setThumbSprite(Sprite* sprite) { replaceRetained(&thumbSprite, sprite); }
void ControlSlider::setSelectedThumbSprite(Sprite* sprite) { replaceRetained(&selectedThumbSprite, sprite); }
void ControlSlider::setProgressSprite(Sprite* sprite) { replaceRetained(&progressSprite, sprite); }
void ControlSlider::setBackgroundSprite(Sprite* sprite) { replaceRetained(&backgroundSprite, sprite); }

void ControlSlider::setEnabled(bool flag) {
    Control::setEnabled(flag);
    if (thumbSprite != nullptr) {
        thumbSprite->setOpacity(flag ? 255 : 128);
    }
}

// The layout runs before the event, so a handler already finds the thumb at its new place. The
// allowed limits are not applied here: they bind touches, not values set from code.
void ControlSlider::setValue(float newValue) {
    newValue = std::min(std::max(newValue, minimumValue), maximumValue);
    value = newValue;
    needsLayout();
    sendActionsForControlEvents(VALUE_CHANGED);
}

// The allowed minimum is overwritten too, so a narrower one has to be set after this call.
void ControlSlider::setMinimumValue(float newValue) {
    minimumValue = minimumAllowedValue = newValue;
    if (maximumValue <= minimumValue) {
        maximumValue = minimumValue + 1.0f;
    }
    // Setting the same value again clamps it to the new range and redraws: 0.2 under a new minimum
    // of 0.5 becomes 0.5.
    setValue(value);
}

void ControlSlider::setMaximumValue(float newValue) {
    // As with the minimum, this replaces the allowed maximum, and setValue below brings the
    // current value into range.
    maximumValue = maximumAllowedValue = newValue;
    if (maximumValue <= minimumValue) {
        minimumValue = maximumValue - 1.0f;
    }
    setValue(value);
}

void ControlSlider::needsLayout() {
    // Lets setValue be called while a sprite is missing: the value is kept and nothing is drawn.
    if (thumbSprite == nullptr || selectedThumbSprite == nullptr || progressSprite == nullptr ||
        backgroundSprite == nullptr) {
        return;
    }
    // An empty range shows the thumb at the start.
    const float range = maximumValue - minimumValue;
    const float percent = range != 0.0f ? (value - minimumValue) / range : 0.0f;
    // With limits 10 and 20 and a background 200 wide, a value of 15 puts both thumbs at x = 100.
    const float x = percent * backgroundSprite->getContentSize().width;
    thumbSprite->setPositionX(x);
    selectedThumbSprite->setPositionX(x);
    // Only the width of the texture rect changes, and the sprite's size follows it, so the picture
    // is cut off at x, not squeezed. As x is measured on the background, the progress picture
    // should be as wide as that.
    Rect cut = progressSprite->getTextureRect();
    cut.size.width = x;
    progressSprite->setTextureRect(cut, progressSprite->isTextureRectRotated(), cut.size);
}

bool ControlSlider::isTouchInside(Touch* touch) const {
    if (getParent() == nullptr) {
        return false;
    }
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the slider's own.
    const Vec2 location = getParent()->convertToNodeSpace(touch->getLocation());
    Rect box = getBoundingBox();
    const float thumbWidth = thumbSprite != nullptr ? thumbSprite->getContentSize().width : 0.0f;
    // At either end of the range half the thumb hangs over the edge; the wider box lets that half
    // be grabbed.
    box.origin.x -= thumbWidth / 2;
    box.size.width += thumbWidth;
    return box.containsPoint(location);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) const {
    Vec2 location = getTouchLocation(touch);
    // A drag past either end counts as the end itself. The inner max keeps the clamp's upper bound
    // from falling below 0.
    location.x = std::clamp(location.x, 0.0f, std::max(0.0f, backgroundSprite->getContentSize().width));
    return location;
}

float ControlSlider::valueForLocation(const Vec2& location) const {
    // A background of no width has every touch at the start.
    const float width = backgroundSprite->getContentSize().width;
    const float along = width != 0.0f ? location.x / width : 0.0f;
    // With a range of 0 to 1, a width of 200 and an allowed maximum of 0.75, a touch at x = 180
    // gives 0.9 and is held to 0.75. The minimum is applied last, so it wins if the allowed limits
    // cross.
    float result = minimumValue + (maximumValue - minimumValue) * along;
    result = std::min(result, maximumAllowedValue);
    return std::max(result, minimumAllowedValue);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) {
        return false;
    }
    sliderBegan(locationFromTouch(touch));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) { sliderMoved(locationFromTouch(touch)); }

void ControlSlider::onTouchEnded(Touch*, Event*) { sliderEnded(Vec2()); }

void ControlSlider::sliderBegan(const Vec2& location) {
    setSelected(true);
    thumbSprite->setVisible(false);
    selectedThumbSprite->setVisible(true);
    // The value jumps to the touched place at once, without waiting for a move.
    setValue(valueForLocation(location));
}

void ControlSlider::sliderMoved(const Vec2& location) { setValue(valueForLocation(location)); }

void ControlSlider::sliderEnded(const Vec2&) {
    // Asked before setSelected(false) below clears it. The plain thumb moves along while hidden,
    // so its position gives the final value, and listeners get one more VALUE_CHANGED at the end
    // of the drag.
    if (isSelected()) {
        setValue(valueForLocation(thumbSprite->getPosition()));
    }
    thumbSprite->setVisible(true);
    selectedThumbSprite->setVisible(false);
    setSelected(false);
}

}  // namespace mirel2d::extension
