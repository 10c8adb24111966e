/*
 * Moves keyboard focus between widgets and reports each change. A search starts in
 * findNextFocusedWidget, which asks the widget's own callback and then the layouts around it;
 * dispatchFocusChange tells the two widgets and sends a focus event. The focused flag lives in
 * each widget, while FocusNavigationController remembers which one holds the focus.
 */
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/ui/focus_navigation_controller.h"
#include "engine/mirel2d/mirel/ui/layout.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

void Widget::setFocused(bool value) {
    focused = value;
    // Only gaining focus is noted; clearing the flag leaves the controller's record as it is.
    if (value) {
        FocusNavigationController::noteFocused(this);
    }
}

void Widget::requestFocus() {
    if (getCurrentFocusedWidget() != this) {
        dispatchFocusChange(getCurrentFocusedWidget(), this);
    }
}

Widget* Widget::getCurrentFocusedWidget() { return FocusNavigationController::focusedWidget(); }

void Widget::enableDpadNavigation(bool enable) { FocusNavigationController::enable(enable); }

void Widget::onFocusChange(Widget* lost, Widget* gained) {
    // The loser is cleared first, so if both arguments are the same widget it ends up focused.
    if (lost != nullptr) {
        lost->setFocused(false);
    }
    if (gained != nullptr) {
        gained->setFocused(true);
    }
}

void Widget::dispatchFocusChange(Widget* lost, Widget* gained) {
    // The caller's idea of the loser may be stale. If it names A but B holds the focus, B becomes
    // the loser, and a request to focus B then ends below as no change.
    if (lost != nullptr && !lost->isFocused()) {
        lost = getCurrentFocusedWidget();
    }
    if (gained == lost) {
        return;
    }
    // The gaining widget hears of the change before the losing one, and listeners of the event
    // come last.
    if (gained != nullptr && gained->focusChangedCallback) {
        gained->focusChangedCallback(lost, gained);
    }
    if (lost != nullptr && lost->focusChangedCallback) {
        lost->focusChangedCallback(lost, gained);
    }
    // The event lives on the stack, so a listener must not keep a pointer to it.
    EventFocus event(lost, gained);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // A non-null answer wins over any layout, and the change is dispatched here with this widget
    // as the loser.
    if (nextFocusedWidgetCallback && nextFocusedWidgetCallback(direction) != nullptr) {
        Widget* next = nextFocusedWidgetCallback(direction);
        dispatchFocusChange(this, next);
        return next;
    }
    auto* currentLayout = dynamic_cast<Layout*>(current);
    if (isFocused() || currentLayout != nullptr) {
        // The enclosing layout knows the siblings, so it is asked first; a layout without such a
        // parent searches its own children.
        if (auto* parentLayout = dynamic_cast<Layout*>(getParent())) {
            return parentLayout->findNextFocusedWidget(direction, current);
        }
        if (currentLayout != nullptr) {
            return currentLayout->findNextFocusedWidget(direction, current);
        }
    }
    // Neither focused nor given a layout to search: the focus stays where it is.
    return current;
}

}  // namespace mirel2d::ui
