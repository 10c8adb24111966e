// The rows of the extension controls: the control base, the button (which scripts get from
// documents: it has no factory here), slider, stepper, switch, potentiometer and the colour picker
// with its hue and saturation-brightness pickers. No row registers a target: control events reach
// only native targets, and scripts read the controls' state.
#include <Python.h>

#include "engine/mirel2d/mirel/extension/control.h"
#include "engine/mirel2d/mirel/extension/control_button.h"
#include "engine/mirel2d/mirel/extension/control_colour_picker.h"
#include "engine/mirel2d/mirel/extension/control_hue_picker.h"
#include "engine/mirel2d/mirel/extension/control_potentiometer.h"
#include "engine/mirel2d/mirel/extension/control_saturation_brightness_picker.h"
#include "engine/mirel2d/mirel/extension/control_slider.h"
#include "engine/mirel2d/mirel/extension/control_stepper.h"
#include "engine/mirel2d/mirel/extension/control_switch.h"
#include "engine/mirel2d/mirel/label/label.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/pymirel/ccext/ccext_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::Label;
using mirel2d::Sprite;
using mirel2d::extension::Control;
using mirel2d::extension::ControlButton;
using mirel2d::extension::ControlColourPicker;
using mirel2d::extension::ControlHuePicker;
using mirel2d::extension::ControlPotentiometer;
using mirel2d::extension::ControlSaturationBrightnessPicker;
using mirel2d::extension::ControlSlider;
using mirel2d::extension::ControlStepper;
using mirel2d::extension::ControlSwitch;

// Event masks cross as the controls' event type, whose name a refusal gives.
void SendActions(Control& control, Control::EventType events) {
    // The native method takes a plain integer mask, so the enum is turned back into its bits here.
    // The control comes first as a reference, which lets a free function stand in a row where a
    // member would.
    control.sendActionsForControlEvents(static_cast<uint32_t>(events));
}

// The senders are read through the pickers' own operations, so they must be pickers.
void HueChanged(ControlColourPicker& picker, ControlHuePicker* sender, Control::EventType event) {
    // The parameter's type is what enforces the rule: with the sender declared as a hue picker,
    // another kind of object is refused while the arguments are converted, before the native
    // handler runs.
    picker.hueSliderValueChanged(sender, static_cast<uint32_t>(event));
}

// The counterpart for the other picker. The two adapters differ in the sender they accept, so they
// cannot be swapped: this one takes the saturation-brightness picker and the one above takes the
// hue picker.
void ColourChanged(ControlColourPicker& picker, ControlSaturationBrightnessPicker* sender, Control::EventType event) {
    picker.colourSliderValueChanged(sender, static_cast<uint32_t>(event));
}

// Returns the title by value, so the wrapper converts a string of its own and not one that lives
// inside the button.
std::string CurrentTitle(ControlButton& button) { return button.getCurrentTitle(); }

using SliderSprites = ControlSlider* (*)(Sprite*, Sprite*, Sprite*);
using SliderSpritesSelected = ControlSlider* (*)(Sprite*, Sprite*, Sprite*, Sprite*);
using SliderFiles = ControlSlider* (*)(const std::string&, const std::string&, const std::string&);
using SliderFilesSelected = ControlSlider* (*)(const std::string&, const std::string&, const std::string&,
                                               const std::string&);
using SwitchSprites = ControlSwitch* (*)(Sprite*, Sprite*, Sprite*, Sprite*);
using SwitchLabelled = ControlSwitch* (*)(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*);
using SliderInit = bool (ControlSlider::*)(Sprite*, Sprite*, Sprite*);
using SliderInitSelected = bool (ControlSlider::*)(Sprite*, Sprite*, Sprite*, Sprite*);
using SwitchInit = bool (ControlSwitch::*)(Sprite*, Sprite*, Sprite*, Sprite*);
using SwitchInitLabelled = bool (ControlSwitch::*)(Sprite*, Sprite*, Sprite*, Sprite*, Label*, Label*);
using SwitchOn = void (ControlSwitch::*)(bool);
using SwitchOnAnimated = void (ControlSwitch::*)(bool, bool);

// Joins literals at compile time: `WRAPPER(ControlSlider, create)` gives
// "pymirel_mirel2d_extension_ControlSlider_create". The class name is used exactly as written, so
// it must be the bare name without a namespace.
#define WRAPPER(T, NAME) "pymirel_mirel2d_extension_" #T "_" #NAME
// The function is given apart from the name, so an adapter can serve under a native name, as
// `SendActions` does for `sendActionsForControlEvents`. The empty braces mean that these rows
// carry no declaration text. The function must not contain a comma outside parentheses, or the
// preprocessor would split it into two arguments.
#define R(T, NAME, FN)                                            \
    Row {                                                         \
#NAME, &pymirel_method < WRAPPER(T, NAME), FN>, false, {} \
    }
// The static form: "_static" joins the end of the wrapper name and the flag is true. The two
// belong together, so a factory should use this macro and not the one above.
#define RS(T, NAME, FN)                                                    \
    Row {                                                                  \
#NAME, &pymirel_method < WRAPPER(T, NAME) "_static", FN>, true, {} \
    }
// One candidate for a dispatcher. It is built with the same wrapper name as its dispatcher, so the
// candidates of one method share one name.
#define OVER(T, NAME, FN) &pymirel_overload<WRAPPER(T, NAME), FN>
// For candidates of a static method; the suffix has to agree with the one given to the dispatcher
// around it.
#define OVER_STATIC(T, NAME, FN) &pymirel_overload<WRAPPER(T, NAME) "_static", FN>

// Shorthand for a row whose script name is the member's own name. Each table below has a letter of
// its own, removed after its last use so that it cannot touch later code.
#define C(NAME) R(Control, NAME, &Control::NAME)

// The touch handlers are ordinary rows, so a script can call them directly.
// `sendActionsForControlEvents` goes through the adapter, which makes the event argument an enum
// and not a bare integer.
const Row kControlRows[] = {
    RS(Control, create, &Control::create),
    C(getState),
    C(getTouchLocation),
    C(hasVisibleParents),
    C(isEnabled),
    C(isHighlighted),
    C(isSelected),
    C(isTouchInside),
    C(needsLayout),
    C(onTouchBegan),
    C(onTouchCancelled),
    C(onTouchEnded),
    C(onTouchMoved),
    R(Control, sendActionsForControlEvents, &SendActions),
    C(setEnabled),
    C(setHighlighted),
    C(setSelected),
};

#undef C
// Works only for members that are not overloaded, as the address has to name a single function.
#define B(NAME) R(ControlButton, NAME, &ControlButton::NAME)

// `needsLayout`, `setEnabled`, `setHighlighted` and `setSelected` are listed here as well as for
// the base control, so that they carry the button's wrapper names. The title, its colour, fonts,
// font size and label each come as a getter and setter keyed by control state.
const Row kControlButtonRows[] = {
    B(doesAdjustBackgroundImage),
    Row{"getCurrentTitle",
        &pymirel_dispatcher<WRAPPER(ControlButton, getCurrentTitle),
                            OVER(ControlButton, getCurrentTitle, &CurrentTitle),
                            OVER(ControlButton, getCurrentTitle, &CurrentTitle)>,
        false,
        {}},
    B(getCurrentTitleColor),
    B(getHorizontalOrigin),
    B(getLabelAnchorPoint),
    B(getPreferredSize),
    B(getScaleRatio),
    B(getTitleBMFontForState),
    B(getTitleColorForState),
    B(getTitleForState),
    B(getTitleLabel),
    B(getTitleLabelForState),
    B(getTitleTTFForState),
    B(getTitleTTFSizeForState),
    B(getVerticalMargin),
    B(getZoomOnTouchDown),
    B(isPushed),
    B(needsLayout),
    B(setAdjustBackgroundImage),
    B(setEnabled),
    B(setHighlighted),
    B(setLabelAnchorPoint),
    B(setMargins),
    B(setPreferredSize),
    B(setScaleRatio),
    B(setSelected),
    B(setTitleBMFontForState),
    B(setTitleColorForState),
    B(setTitleForState),
    B(setTitleLabel),
    B(setTitleLabelForState),
    B(setTitleTTFForState),
    B(setTitleTTFSizeForState),
    B(setZoomOnTouchDown),
};

#undef B
// Usable for all the slider's members except `create` and `initWithSprites`, whose overloads need
// a cast to choose one.
#define S(NAME) R(ControlSlider, NAME, &ControlSlider::NAME)

// The casts pick one overload each, since the bare name is ambiguous. For `create`, three sprites
// fit the first candidate, three strings the second, four strings the third and four sprites the
// fourth; the fourth argument is the selected thumb. `initWithSprites` has only the sprite forms
// and lists the longer one first. The order of candidates is part of the table, so keep it when
// adding one.
const Row kControlSliderRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            WRAPPER(ControlSlider, create) "_static",
            OVER_STATIC(ControlSlider, create, static_cast<SliderSprites>(&ControlSlider::create)),
            OVER_STATIC(ControlSlider, create, static_cast<SliderFiles>(&ControlSlider::create)),
            OVER_STATIC(ControlSlider, create, static_cast<SliderFilesSelected>(&ControlSlider::create)),
            OVER_STATIC(ControlSlider, create, static_cast<SliderSpritesSelected>(&ControlSlider::create))>,
        true,
        {}},
    S(getBackgroundSprite),
    S(getMaximumAllowedValue),
    S(getMaximumValue),
    S(getMinimumAllowedValue),
    S(getMinimumValue),
    S(getProgressSprite),
    S(getSelectedThumbSprite),
    S(getThumbSprite),
    S(getValue),
    Row{"initWithSprites",
        &pymirel_dispatcher<
            WRAPPER(ControlSlider, initWithSprites),
            OVER(ControlSlider, initWithSprites, static_cast<SliderInitSelected>(&ControlSlider::initWithSprites)),
            OVER(ControlSlider, initWithSprites, static_cast<SliderInit>(&ControlSlider::initWithSprites))>,
        false,
        {}},
    S(isTouchInside),
    S(locationFromTouch),
    S(needsLayout),
    S(setBackgroundSprite),
    S(setEnabled),
    S(setMaximumAllowedValue),
    S(setMaximumValue),
    S(setMinimumAllowedValue),
    S(setMinimumValue),
    S(setProgressSprite),
    S(setSelectedThumbSprite),
    S(setThumbSprite),
    S(setValue),
};

#undef S
// Shares its letter with the first parameter of the row macros without harm: inside them the
// parameter is replaced by the class name, so this macro is not involved.
#define T(NAME) R(ControlStepper, NAME, &ControlStepper::NAME)

// The limits, the step and the wrap flag have setters but no getters here, so a script that needs
// them later must remember what it set. `setValueWithSendingEvent` stands beside `setValue` for
// callers that choose whether an event is sent. `update`, `startAutorepeat` and `stopAutorepeat`
// are callable from scripts as well.
const Row kControlStepperRows[] = {
    RS(ControlStepper, create, &ControlStepper::create),
    T(getMinusLabel),
    T(getMinusSprite),
    T(getPlusLabel),
    T(getPlusSprite),
    T(getValue),
    T(initWithMinusSpriteAndPlusSprite),
    T(isContinuous),
    T(setMaximumValue),
    T(setMinimumValue),
    T(setMinusLabel),
    T(setMinusSprite),
    T(setPlusLabel),
    T(setPlusSprite),
    T(setStepValue),
    T(setValue),
    T(setValueWithSendingEvent),
    T(setWraps),
    T(startAutorepeat),
    T(stopAutorepeat),
    T(update),
    T(updateLayoutUsingTouchLocation),
};

#undef T

// Three of the six methods are overloaded, so the rows are written without a shorthand. `create`
// and `initWithMaskSprite` take four sprites, or four sprites and two labels. `setOn(True)` fits
// the candidate with one flag and `setOn(True, False)` the one with two, where the second flag
// says whether to animate.
const Row kControlSwitchRows[] = {
    Row{"create",
        &pymirel_dispatcher<WRAPPER(ControlSwitch, create) "_static",
                            OVER_STATIC(ControlSwitch, create, static_cast<SwitchSprites>(&ControlSwitch::create)),
                            OVER_STATIC(ControlSwitch, create, static_cast<SwitchLabelled>(&ControlSwitch::create))>,
        true,
        {}},
    R(ControlSwitch, hasMoved, &ControlSwitch::hasMoved),
    Row{"initWithMaskSprite",
        &pymirel_dispatcher<WRAPPER(ControlSwitch, initWithMaskSprite),
                            OVER(ControlSwitch, initWithMaskSprite,
                                 static_cast<SwitchInitLabelled>(&ControlSwitch::initWithMaskSprite)),
                            OVER(ControlSwitch, initWithMaskSprite,
                                 static_cast<SwitchInit>(&ControlSwitch::initWithMaskSprite))>,
        false,
        {}},
    R(ControlSwitch, isOn, &ControlSwitch::isOn),
    R(ControlSwitch, locationFromTouch, &ControlSwitch::locationFromTouch),
    R(ControlSwitch, setEnabled, &ControlSwitch::setEnabled),
    Row{"setOn",
        &pymirel_dispatcher<WRAPPER(ControlSwitch, setOn),
                            OVER(ControlSwitch, setOn, static_cast<SwitchOn>(&ControlSwitch::setOn)),
                            OVER(ControlSwitch, setOn, static_cast<SwitchOnAnimated>(&ControlSwitch::setOn))>,
        false,
        {}},
};

// The long joined names with underscores pass through unchanged, as the script name is the
// member's name turned into text.
#define P(NAME) R(ControlPotentiometer, NAME, &ControlPotentiometer::NAME)

// The angle and distance helpers are static and so use the static macro: scripts call them on the
// type, without a potentiometer. The three `potentiometer` handlers are instance rows that can be
// called directly, like the touch handlers of the base control.
const Row kControlPotentiometerRows[] = {
    RS(ControlPotentiometer, angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint,
       &ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint),
    RS(ControlPotentiometer, create, &ControlPotentiometer::create),
    RS(ControlPotentiometer, distanceBetweenPointAndPoint, &ControlPotentiometer::distanceBetweenPointAndPoint),
    P(getMaximumValue),
    P(getMinimumValue),
    P(getPreviousLocation),
    P(getProgressTimer),
    P(getThumbSprite),
    P(getValue),
    P(initWithTrackSprite_ProgressTimer_ThumbSprite),
    P(potentiometerBegan),
    P(potentiometerEnded),
    P(potentiometerMoved),
    P(setMaximumValue),
    P(setMinimumValue),
    P(setPreviousLocation),
    P(setProgressTimer),
    P(setThumbSprite),
    P(setValue),
};

#undef P
// The script name copies the member's spelling, so `getcolourPicker` keeps its small c. Changing
// the case in a row would name a member that does not exist.
#define K(NAME) R(ControlColourPicker, NAME, &ControlColourPicker::NAME)

// The two change handlers go through the adapters above, which narrow the sender and turn the
// event back into a mask. A direct member row would lose that check on the sender's type.
const Row kControlColourPickerRows[] = {
    R(ControlColourPicker, colourSliderValueChanged, &ColourChanged),
    RS(ControlColourPicker, create, &ControlColourPicker::create),
    K(getBackground),
    K(getcolourPicker),
    K(getHuePicker),
    R(ControlColourPicker, hueSliderValueChanged, &HueChanged),
    K(init),
    K(setBackground),
    K(setColor),
    K(setcolourPicker),
    K(setEnabled),
    K(setHuePicker),
};

#undef K
// Not used for `create`, which is static and needs the suffix and flag of the static macro.
#define H(NAME) R(ControlHuePicker, NAME, &ControlHuePicker::NAME)

// The hue can be read and set in two forms, as `Hue` and as `HuePercentage`, each with its own
// pair of rows. The start position has a getter only; it is given through `initWithTargetAndPos`.
const Row kControlHuePickerRows[] = {
    RS(ControlHuePicker, create, &ControlHuePicker::create),
    H(getBackground),
    H(getHue),
    H(getHuePercentage),
    H(getSlider),
    H(getStartPos),
    H(initWithTargetAndPos),
    H(setBackground),
    H(setEnabled),
    H(setHue),
    H(setHuePercentage),
    H(setSlider),
};

#undef H
// The last of the table shorthands; the general row macros must stay defined until the table below
// has used them.
#define V(NAME) R(ControlSaturationBrightnessPicker, NAME, &ControlSaturationBrightnessPicker::NAME)

// Unlike the hue picker, this one gives scripts its values to read and not to set: saturation and
// brightness have getters alone, and `setEnabled` is the only setter.
const Row kControlSaturationBrightnessPickerRows[] = {
    RS(ControlSaturationBrightnessPicker, create, &ControlSaturationBrightnessPicker::create),
    V(getBackground),
    V(getBrightness),
    V(getOverlay),
    V(getSaturation),
    V(getShadow),
    V(getSlider),
    V(getStartPos),
    V(initWithTargetAndPos),
    V(setEnabled),
};

#undef V
#undef OVER_STATIC
#undef OVER
#undef RS
#undef R
#undef WRAPPER

// Each name is paired with its rows by hand. The tables all have the same element type, so two
// swapped by mistake would still compile and put one control's methods on another; check both
// columns when adding a type.
const CcTypeMethods kControlTypes[] = {
    {"Control", kControlRows, nullptr},
    {"ControlButton", kControlButtonRows, nullptr},
    {"ControlSlider", kControlSliderRows, nullptr},
    {"ControlStepper", kControlStepperRows, nullptr},
    {"ControlSwitch", kControlSwitchRows, nullptr},
    {"ControlPotentiometer", kControlPotentiometerRows, nullptr},
    {"ControlColourPicker", kControlColourPickerRows, nullptr},
    {"ControlHuePicker", kControlHuePickerRows, nullptr},
    {"ControlSaturationBrightnessPicker", kControlSaturationBrightnessPickerRows, nullptr},
};

}  // namespace

// Hands out the static table without copying it, so the result can be kept for the life of the
// process.
std::span<const CcTypeMethods> ControlMethods() { return kControlTypes; }

}  // namespace zubo::pymirel
