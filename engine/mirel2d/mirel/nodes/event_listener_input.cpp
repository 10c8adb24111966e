/*
 * Adapts the generic event callback of the base to the typed callbacks of the keyboard, mouse,
 * focus and acceleration listeners. Each init installs a lambda that casts the event to the type
 * its listener ID implies, picks a callback field and skips it when empty. The lambdas read those
 * fields at each event, so callbacks assigned after create take effect. Each lambda captures its
 * own object, which is why the clones build a new listener and copy only the callbacks.
 */
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/event_mouse.h"

namespace mirel2d {

EventListenerKeyboard* EventListenerKeyboard::create() { return make<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() {
    // The cast is unchecked: the event must be a keyboard event, which is why this listener is
    // filed under the keyboard ID.
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, [this](Event* event) {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        const auto& callback = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback) {
            callback(keyEvent->getKeyCode(), event);
        }
    });
}

bool EventListenerKeyboard::checkAvailable() { return onKeyPressed || onKeyReleased; }

// The copy starts from a fresh init, so it is enabled, paused and unregistered even when the
// source is disabled or already bound to a node.
EventListenerKeyboard* EventListenerKeyboard::clone() {
    EventListenerKeyboard* copy = create();
    if (copy != nullptr) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

EventListenerMouse* EventListenerMouse::create() { return make<EventListenerMouse>(); }

bool EventListenerMouse::init() {
    return EventListener::init(Type::MOUSE, LISTENER_ID, [this](Event* event) {
        // Points at the chosen field instead of copying the std::function for each event.
        const std::function<void(Event*)>* callback = nullptr;
        switch (static_cast<EventMouse*>(event)->getMouseEventType()) {
            case EventMouse::MouseEventType::MOUSE_DOWN:
                callback = &onMouseDown;
                break;
            case EventMouse::MouseEventType::MOUSE_UP:
                callback = &onMouseUp;
                break;
            case EventMouse::MouseEventType::MOUSE_MOVE:
                callback = &onMouseMove;
                break;
            case EventMouse::MouseEventType::MOUSE_SCROLL:
                callback = &onMouseScroll;
                break;
            default:
                // Leaves before the dereference below, where callback would still be null.
                return;
        }
        if (*callback) {
            (*callback)(event);
        }
    });
}

EventListenerMouse* EventListenerMouse::clone() {
    EventListenerMouse* copy = create();
    if (copy != nullptr) {
        copy->onMouseDown = onMouseDown;
        copy->onMouseUp = onMouseUp;
        copy->onMouseMove = onMouseMove;
        copy->onMouseScroll = onMouseScroll;
    }
    return copy;
}

EventListenerFocus* EventListenerFocus::create() { return make<EventListenerFocus>(); }

EventListenerFocus::~EventListenerFocus() {
    logWithLevel(20, "In the destructor of EventListenerFocus, %p", static_cast<void*>(this));
}

bool EventListenerFocus::init() {
    return EventListener::init(Type::FOCUS, LISTENER_ID, [this](Event* event) {
        auto* focusEvent = static_cast<EventFocus*>(event);
        if (onFocusChanged) {
            // The callback gets the two widgets but not the event, so unlike the other kinds it
            // cannot stop the event through an argument.
            onFocusChanged(focusEvent->getWidgetLosingFocus(), focusEvent->getWidgetGettingFocus());
        }
    });
}

EventListenerFocus* EventListenerFocus::clone() {
    EventListenerFocus* copy = create();
    if (copy != nullptr) {
        copy->onFocusChanged = onFocusChanged;
    }
    return copy;
}

EventListenerAcceleration* EventListenerAcceleration::create(const Callback& callback) {
    return make<EventListenerAcceleration>(callback);
}

EventListenerAcceleration::~EventListenerAcceleration() {
    logWithLevel(20, "In the destructor of AccelerationEventListener. %p", static_cast<void*>(this));
}

bool EventListenerAcceleration::init(const Callback& callback) {
    // An empty callback is accepted here and is tested at each event instead.
    onAccelerationEvent = callback;
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, [this](Event* event) {
        auto* accelerationEvent = static_cast<EventAcceleration*>(event);
        if (onAccelerationEvent) {
            onAccelerationEvent(accelerationEvent->getAcceleration(), event);
        }
    });
}

// The callback is an argument of create, so a null result needs no check: there is nothing left to
// copy.
EventListenerAcceleration* EventListenerAcceleration::clone() { return create(onAccelerationEvent); }

}  // namespace mirel2d
