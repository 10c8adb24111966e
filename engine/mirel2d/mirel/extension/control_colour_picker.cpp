/*
 * Joins a hue picker and a saturation and brightness picker over one panel, with hsv as the shared
 * colour. A VALUE_CHANGED from either picker updates its part of hsv, shows the result as the
 * control's colour and is sent on to this control's own targets. In the other direction setColor
 * turns an RGB colour into hsv and passes it to both pickers.
 */
#include "engine/mirel2d/mirel/extension/control_colour_picker.h"

#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/extension/control_hue_picker.h"
#include "engine/mirel2d/mirel/extension/control_saturation_brightness_picker.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"

namespace mirel2d::extension {

namespace {

constexpr ssize_t kSheetCapacity = 29;
// Both offsets count from the panel's lower left corner.
const Vec2 kHueOffset(8, 8);
const Vec2 kSquareOffset(28, 28);

// Cuts the fraction off, so 0.5 gives 127 and 1.0 gives 255; the value must lie in 0 to 1 to fit
// the byte.
uint8_t channel(double value) { return static_cast<uint8_t>(value * 255); }

}  // namespace

ControlColourPicker* ControlColourPicker::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ControlColourPicker(),
                                     [](ControlColourPicker* picker) { return picker->init(); });
}

ControlColourPicker::~ControlColourPicker() {
    setBackground(nullptr);
    setHuePicker(nullptr);
    setcolourPicker(nullptr);
}

bool ControlColourPicker::init() {
    if (!Control::init()) {
        return false;
    }
    // The frames have to be loaded before the panel sprite is asked for by its frame name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheetPlist);
    SpriteBatchNode* sheet = SpriteBatchNode::create(kSheetImage, kSheetCapacity);
    if (sheet == nullptr) {
        return false;
    }
    addChild(sheet);
    hsv = HSV{};
    setBackground(ControlUtils::addSpriteToTargetWithPosAndAnchor("menuColourPanelBackground.png", sheet, Vec2(),
                                                                  Vec2(0.5f, 0.5f)));
    if (background == nullptr) {
        return false;
    }
    const Size& panel = background->getContentSize();
    // The panel is anchored at its middle: at the origin and 200 by 200, its corner is -100, -100,
    // which puts the hue picker at -92, -92 and the square at -72, -72.
    const Vec2 corner(background->getPositionX() - panel.width / 2, background->getPositionY() - panel.height / 2);
    ControlHuePicker* hue = ControlHuePicker::create(sheet, Vec2(corner.x + kHueOffset.x, corner.y + kHueOffset.y));
    ControlSaturationBrightnessPicker* square =
        ControlSaturationBrightnessPicker::create(sheet, Vec2(corner.x + kSquareOffset.x, corner.y + kSquareOffset.y));
    if (hue == nullptr || square == nullptr) {
        return false;
    }
    setHuePicker(hue);
    setcolourPicker(square);
    huePicker->addTargetWithActionForControlEvents(this, toControlHandler(&ControlColourPicker::hueSliderValueChanged),
                                                   VALUE_CHANGED);
    colourPicker->addTargetWithActionForControlEvents(
        this, toControlHandler(&ControlColourPicker::colourSliderValueChanged), VALUE_CHANGED);
    updateHueAndControlPicker();
    addChild(huePicker);
    addChild(colourPicker);
    setContentSize(panel);
    return true;
}

void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    replaceRetained(&colourPicker, picker);
}

void ControlColourPicker::setHuePicker(ControlHuePicker* picker) { replaceRetained(&huePicker, picker); }

void ControlColourPicker::setBackground(Sprite* sprite) { replaceRetained(&background, sprite); }

void ControlColourPicker::setColor(const Color3B& colour) {
    Control::setColor(colour);
    hsv = ControlUtils::HSVfromRGB(RGBA{colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 1.0});
    // A grey has no hue; the ring and the square show it as red.
    hsv.h = ControlUtils::definedHue(hsv.h);
    updateHueAndControlPicker();
}

void ControlColourPicker::setEnabled(bool value) {
    Control::setEnabled(value);
    // Control::init calls this method before the pickers are made, hence the null tests.
    if (huePicker != nullptr) {
        huePicker->setEnabled(value);
    }
    if (colourPicker != nullptr) {
        colourPicker->setEnabled(value);
    }
}

void ControlColourPicker::showHSV() {
    const RGBA rgb = ControlUtils::RGBfromHSV(hsv);
    // This class's own setColor would work hsv out again from the rounded bytes, and a grey would
    // lose the hue that was picked.
    Control::setColor(Color3B(channel(rgb.r), channel(rgb.g), channel(rgb.b)));
}

void ControlColourPicker::hueSliderValueChanged(Ref* sender, uint32_t) {
    // The cast is unchecked, so this handler must be registered with a hue picker and nothing
    // else.
    hsv.h = static_cast<ControlHuePicker*>(sender)->getHue();
    showHSV();
    sendActionsForControlEvents(VALUE_CHANGED);
    // updateDraggerWithHSV is not needed here, as a new hue leaves saturation and brightness as
    // they were.
    updateControlPicker();
}

void ControlColourPicker::colourSliderValueChanged(Ref* sender, uint32_t) {
    auto* square = static_cast<ControlSaturationBrightnessPicker*>(sender);
    // hsv.h is left alone, so a drag through grey or black does not forget the hue.
    hsv.s = square->getSaturation();
    hsv.v = square->getBrightness();
    showHSV();
    sendActionsForControlEvents(VALUE_CHANGED);
}

void ControlColourPicker::updateControlPicker() {
    if (huePicker == nullptr || colourPicker == nullptr) {
        return;
    }
    huePicker->setHue(static_cast<float>(hsv.h));
    colourPicker->updateWithHSV(hsv);
}

// Serves colours set as a whole, where saturation and brightness may have changed and the dragger
// has to follow.
void ControlColourPicker::updateHueAndControlPicker() {
    updateControlPicker();
    if (colourPicker != nullptr) {
        colourPicker->updateDraggerWithHSV(hsv);
    }
}

}  // namespace mirel2d::extension
