#pragma once

// How the conversion error spells the widget callbacks the scripts may fill. Each reaches the
// script as callback(sender, event), the sender through the Ref converter (its widget's own
// wrapper) and the event as an int (the loading bar's percent as a float), through the one generic
// call body.
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/ui/check_box.h"
#include "engine/mirel2d/mirel/ui/rich_element.h"
#include "engine/mirel2d/mirel/ui/slider.h"
#include "engine/mirel2d/mirel/ui/text_field.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::Widget::TouchEventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::Widget::TouchEventType)>"; }
};

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::CheckBox::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::CheckBox::EventType)>"; }
};

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::Slider::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::Slider::EventType)>"; }
};

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::TextField::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::TextField::EventType)>"; }
};

// The loading bar's percent, as a float.
template <>
struct SignatureText<void(mirel2d::Ref*, float)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, float)>"; }
};

// The rich text's element touches reach the script as callback(element, touch, event).
template <>
struct SignatureText<void(mirel2d::ui::RichElement*, mirel2d::Touch*, mirel2d::Event*)> {
    static const char* Text() {
        return "std::function<void (mirel2d::ui::RichElement *, mirel2d::Touch *, mirel2d::Event *)>";
    }
};

}  // namespace zubo::pymirel
