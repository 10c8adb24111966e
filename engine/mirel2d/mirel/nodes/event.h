#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"

// The events the dispatcher hands to listeners. An event is built by whoever dispatches it,
// usually on the stack, and holds no reference on what it points at.
namespace mirel2d {

class Node;
class Touch;

namespace ui {
class Widget;
}

class Event : public Ref {
public:
    enum class Type : int32_t { TOUCH = 0, KEYBOARD = 1, ACCELERATION = 2, MOUSE = 3, FOCUS = 4, CUSTOM = 6 };

    Type getType() const { return type; }
    bool isStopped() const { return stopped; }
    void stopPropagation() { stopped = true; }
    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return currentTarget; }
    void setCurrentTarget(Node* target) { currentTarget = target; }

protected:
    explicit Event(Type eventType) : type(eventType) {}

private:
    Type type;
    bool stopped = false;
    Node* currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    static constexpr size_t kMaxTouches = 15;
    enum class EventCode : int32_t { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3 };

    EventTouch();
    EventCode getEventCode() const { return eventCode; }
    void setEventCode(EventCode code) { eventCode = code; }
    const std::vector<Touch*>& getTouches() const { return touches; }
    void setTouches(const std::vector<Touch*>& list) { touches = list; }

private:
    EventCode eventCode = EventCode::BEGAN;
    std::vector<Touch*> touches;
};

class EventKeyboard : public Event {
public:
    // The toolkit's key numbering; keys the engine has no code for are NONE.
    enum class KeyCode : int32_t {
        NONE = 0,
        PAUSE = 1,
        SCROLL_LOCK = 2,
        PRINT = 3,
        ESCAPE = 6,
        BACKSPACE = 7,
        TAB = 8,
        ENTER = 10,
        CAPS_LOCK = 11,
        SHIFT = 12,
        CTRL = 14,
        ALT = 16,
        INSERT = 20,
        HOME = 21,
        DELETE = 23,
        END = 24,
        LEFT_ARROW = 26,
        RIGHT_ARROW = 27,
        UP_ARROW = 28,
        DOWN_ARROW = 29,
        NUM_LOCK = 30,
        KP_PLUS = 31,
        KP_MINUS = 32,
        KP_MULTIPLY = 33,
        KP_DIVIDE = 34,
        F1 = 47,
        F12 = 58,
        SPACE = 59,
        DIGIT_0 = 76,
        DIGIT_9 = 85,
        A = 124,
        Z = 149,
        DPAD_LEFT = 159,
        DPAD_RIGHT = 160,
        DPAD_UP = 161,
        DPAD_DOWN = 162,
    };

    EventKeyboard(KeyCode code, bool isPressed) : Event(Type::KEYBOARD), keyCode(code), pressed(isPressed) {}
    KeyCode getKeyCode() const { return keyCode; }
    bool isPressed() const { return pressed; }

private:
    KeyCode keyCode;
    bool pressed;
};

class EventFocus : public Event {
public:
    // The widget losing focus comes first.
    EventFocus(ui::Widget* losing, ui::Widget* getting)
        : Event(Type::FOCUS), widgetGettingFocus(getting), widgetLosingFocus(losing) {}
    ui::Widget* getWidgetGettingFocus() const { return widgetGettingFocus; }
    ui::Widget* getWidgetLosingFocus() const { return widgetLosingFocus; }

private:
    ui::Widget* widgetGettingFocus;
    ui::Widget* widgetLosingFocus;
};

// An event named by its dispatcher; listeners subscribe to the name.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), eventName(name) {}
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }
    const std::string& getEventName() const { return eventName; }

private:
    void* userData = nullptr;
    std::string eventName;
};

// A reading of the device's accelerometer, in g, and when it was taken, in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& reading) : Event(Type::ACCELERATION), acceleration(reading) {}
    Acceleration* getAcceleration() { return &acceleration; }

private:
    Acceleration acceleration;
};

}  // namespace mirel2d
