#pragma once

// How the conversion error spells the scroll containers' event listeners: callback(sender, event),
// the sender through the Ref converter and the event as an int.
#include "engine/mirel2d/mirel/ui/list_view.h"
#include "engine/mirel2d/mirel/ui/page_view.h"
#include "engine/mirel2d/mirel/ui/scroll_view.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::ScrollView::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::ScrollView::EventType)>"; }
};

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::ListView::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::ListView::EventType)>"; }
};

template <>
struct SignatureText<void(mirel2d::Ref*, mirel2d::ui::PageView::EventType)> {
    static const char* Text() { return "std::function<void (mirel2d::Ref *, mirel2d::ui::PageView::EventType)>"; }
};

}  // namespace zubo::pymirel
