/*
 * Declares four listener kinds built on one pattern: a fixed listener ID, a create that answers an
 * autoreleased object, and public callback fields read at each event. Acceleration takes its
 * callback in create; the others have theirs assigned afterwards, before registration where
 * checkAvailable tests them. Keyboard and focus listeners need a callback to count as available,
 * while mouse and acceleration listeners are available without one.
 */
#pragma once

#include <functional>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener.h"

// The listener kinds of keys, the mouse, focus changes and the accelerometer: each forwards the
// event to the callback its content names.
namespace mirel2d {

class EventMouse;

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_keyboard";

    static EventListenerKeyboard* create();
    bool init();
    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    // One of the two is enough for checkAvailable; key events for the empty one are dropped.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

class EventListenerMouse : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_mouse";

    static EventListenerMouse* create();
    bool init();
    bool checkAvailable() override { return true; }
    EventListenerMouse* clone() override;

    std::function<void(Event*)> onMouseDown;
    std::function<void(Event*)> onMouseUp;
    std::function<void(Event*)> onMouseMove;
    std::function<void(Event*)> onMouseScroll;
};

// The dispatcher's removal by type ignores this kind, so its listeners have to be removed another
// way, such as one by one or through their node.
class EventListenerFocus : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_focus_event";

    static EventListenerFocus* create();
    ~EventListenerFocus() override;
    bool init();
    bool checkAvailable() override { return static_cast<bool>(onFocusChanged); }
    EventListenerFocus* clone() override;

    // The widget losing focus, then the one getting it.
    std::function<void(ui::Widget*, ui::Widget*)> onFocusChanged;
};

class EventListenerAcceleration : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_acceleration";
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const Callback& callback);
    ~EventListenerAcceleration() override;
    bool init(const Callback& callback);
    bool checkAvailable() override { return true; }
    EventListenerAcceleration* clone() override;

    Callback onAccelerationEvent;
};

}  // namespace mirel2d
