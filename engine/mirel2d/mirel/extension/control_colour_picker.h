/*
 * Declares a control that pairs a hue ring with a saturation-brightness square and keeps one HSV
 * value for the two. The ring, the square and the background sit in separate slots with virtual
 * getters and setters, so a subclass can step in where a part is read or replaced. Callers read
 * the joint result through getHSV.
 */
#pragma once

#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/extension/control_utils.h"

namespace mirel2d {
class Sprite;
}  // namespace mirel2d

namespace mirel2d::extension {

class ControlHuePicker;
class ControlSaturationBrightnessPicker;

// A hue ring and a saturation-brightness square made from one sprite sheet; it keeps the colour as
// HSV and takes the chosen colour as its own.
class ControlColourPicker : public Control {
public:
    static constexpr const char* kSheetPlist = "extensions/CCControlColourPickerSpriteSheet.plist";
    static constexpr const char* kSheetImage = "extensions/CCControlColourPickerSpriteSheet.png";

    static ControlColourPicker* create();
    ~ControlColourPicker() override;

    bool init() override;
    void setColor(const Color3B& colour) override;
    void setEnabled(bool value) override;

    virtual ControlSaturationBrightnessPicker* getcolourPicker() const { return colourPicker; }
    virtual void setcolourPicker(ControlSaturationBrightnessPicker* picker);
    virtual ControlHuePicker* getHuePicker() const { return huePicker; }
    virtual void setHuePicker(ControlHuePicker* picker);
    virtual Sprite* getBackground() const { return background; }
    virtual void setBackground(Sprite* sprite);

    // Answers a reference to the member, not a copy: it follows later colour changes and must not
    // outlive the picker.
    const HSV& getHSV() const { return hsv; }
    void hueSliderValueChanged(Ref* sender, uint32_t event);
    void colourSliderValueChanged(Ref* sender, uint32_t event);
    void updateControlPicker();
    void updateHueAndControlPicker();

protected:
    ControlColourPicker() = default;

private:
    void showHSV();

    HSV hsv;
    // The three parts start null, so their getters answer null until the part is set.
    ControlSaturationBrightnessPicker* colourPicker = nullptr;
    ControlHuePicker* huePicker = nullptr;
    Sprite* background = nullptr;
};

}  // namespace mirel2d::extension
