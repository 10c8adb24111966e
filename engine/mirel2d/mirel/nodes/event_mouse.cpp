/*
 * Stores the cursor and scroll values that a mouse event carries.
 */
#include "engine/mirel2d/mirel/nodes/event_mouse.h"

namespace mirel2d {

void EventMouse::setCursorPosition(float x, float y) {
    // Must precede the overwrite of point, or the previous position would be lost.
    previousPoint = point;
    cursorX = x;
    cursorY = y;
    point = Vec2(x, y);
    if (!startPointCaptured) {
        startPoint = point;
        startPointCaptured = true;
    }
}

void EventMouse::setScrollData(float x, float y) {
    scrollX = x;
    scrollY = y;
}

}  // namespace mirel2d
