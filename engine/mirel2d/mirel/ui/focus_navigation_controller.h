#pragma once

#include "engine/mirel2d/mirel/nodes/event.h"

namespace mirel2d {
class EventListenerKeyboard;
}

namespace mirel2d::ui {

class Widget;

// D-pad navigation: the pad's four directions move focus from the widget that has it through
// that widget's search. One controller exists while navigation is on.
class FocusNavigationController {
public:
    static constexpr int32_t kKeyboardEventPriority = 1;

    // The class-wide focused widget and controller.
    static Widget* focusedWidget();
    static FocusNavigationController* instance();
    static void enable(bool enable);
    // A widget that becomes focused: the static, and the controller's starting point.
    static void noteFocused(Widget* widget);
    // The focused widget went: the controller goes and both statics clear.
    static void forgetFocusedWidget();

    ~FocusNavigationController();
    FocusNavigationController(const FocusNavigationController&) = delete;
    FocusNavigationController& operator=(const FocusNavigationController&) = delete;

    void enableFocusNavigation(bool enable);
    Widget* getFirstFocusedWidget() const { return firstFocusedWidget; }
    void onKeyPressed(EventKeyboard::KeyCode code, Event* event);

private:
    FocusNavigationController() = default;

    EventListenerKeyboard* keyboardListener = nullptr;
    Widget* firstFocusedWidget = nullptr;
    bool navigationEnabled = false;
};

}  // namespace mirel2d::ui
