/*
 * Turns D-pad key presses into focus moves between widgets. Two file-level pointers hold the
 * focused widget and the controller; widgets report new focus through noteFocused, and enable
 * creates or deletes the controller. A key press asks the current widget for its neighbour and
 * keeps the answer as the next starting point. No reference is taken on the widget, so
 * forgetFocusedWidget must run before the focused one is destroyed.
 */
#include "engine/mirel2d/mirel/ui/focus_navigation_controller.h"

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/ui/widget.h"

namespace mirel2d::ui {

namespace {

Widget* focused = nullptr;
FocusNavigationController* controller = nullptr;

}  // namespace

Widget* FocusNavigationController::focusedWidget() { return focused; }

FocusNavigationController* FocusNavigationController::instance() { return controller; }

void FocusNavigationController::enable(bool enable) {
    if (enable) {
        if (controller == nullptr) {
            controller = new FocusNavigationController();
            // Focus may have been noted while navigation was off, so the new controller starts
            // from it.
            controller->firstFocusedWidget = focused;
        }
        controller->enableFocusNavigation(true);
        return;
    }
    // Deleting null does nothing, so switching off twice is harmless. The focused pointer stays
    // for the next enable.
    delete controller;
    controller = nullptr;
}

void FocusNavigationController::noteFocused(Widget* widget) {
    focused = widget;
    if (controller != nullptr) {
        controller->firstFocusedWidget = widget;
    }
}

void FocusNavigationController::forgetFocusedWidget() {
    delete controller;
    controller = nullptr;
    focused = nullptr;
}

FocusNavigationController::~FocusNavigationController() {
    if (keyboardListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyboardListener);
        keyboardListener->release();
    }
}

void FocusNavigationController::enableFocusNavigation(bool enable) {
    if (navigationEnabled == enable) {
        return;
    }
    navigationEnabled = enable;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enable) {
        if (keyboardListener == nullptr) {
            keyboardListener = EventListenerKeyboard::create();
            // create hands back an autoreleased object; this reference keeps it until the
            // destructor's release.
            keyboardListener->retain();
            // The lambda captures this, so the listener must leave the dispatcher before the
            // controller dies, as the destructor sees to.
            keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) {
                onKeyPressed(code, event);
            };
        }
        dispatcher->addEventListenerWithFixedPriority(keyboardListener, kKeyboardEventPriority);
    } else if (keyboardListener != nullptr) {
        dispatcher->removeEventListener(keyboardListener);
    }
}

void FocusNavigationController::onKeyPressed(EventKeyboard::KeyCode code, Event*) {
    if (!navigationEnabled || firstFocusedWidget == nullptr) {
        return;
    }
    Widget::FocusDirection direction;
    switch (code) {
        case EventKeyboard::KeyCode::DPAD_LEFT:
            direction = Widget::FocusDirection::LEFT;
            break;
        case EventKeyboard::KeyCode::DPAD_RIGHT:
            direction = Widget::FocusDirection::RIGHT;
            break;
        case EventKeyboard::KeyCode::DPAD_UP:
            direction = Widget::FocusDirection::UP;
            break;
        case EventKeyboard::KeyCode::DPAD_DOWN:
            direction = Widget::FocusDirection::DOWN;
            break;
        default:
            return;
    }
    // If the search gives null, further presses are ignored until noteFocused supplies a widget.
    firstFocusedWidget = firstFocusedWidget->findNextFocusedWidget(direction, firstFocusedWidget);
}

}  // namespace mirel2d::ui
