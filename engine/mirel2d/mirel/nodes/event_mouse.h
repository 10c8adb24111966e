/*
 * Carries one mouse action as an event: the kind is fixed at construction, while cursor, scroll
 * and button values are filled in afterwards through the setters. Nothing ties those values to the
 * kind, so a reader should check the kind before using them.
 */
#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/pointer_location.h"

namespace mirel2d {

class EventMouse : public Event, public PointerLocation {
public:
    enum class MouseEventType : int32_t {
        MOUSE_NONE = 0,
        MOUSE_DOWN = 1,
        MOUSE_UP = 2,
        MOUSE_MOVE = 3,
        MOUSE_SCROLL = 4
    };

    explicit EventMouse(MouseEventType type) : Event(Type::MOUSE), mouseEventType(type) {}

    MouseEventType getMouseEventType() const { return mouseEventType; }
    void setCursorPosition(float x, float y);
    void setScrollData(float x, float y);
    void setMouseButton(int32_t button) { mouseButton = button; }
    int32_t getMouseButton() const { return mouseButton; }
    float getCursorX() const { return cursorX; }
    float getCursorY() const { return cursorY; }
    float getScrollX() const { return scrollX; }
    float getScrollY() const { return scrollY; }

private:
    MouseEventType mouseEventType;
    // Stays -1 until setMouseButton is called, which keeps an event without a button apart from
    // button 0.
    int32_t mouseButton = -1;
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
};

}  // namespace mirel2d
