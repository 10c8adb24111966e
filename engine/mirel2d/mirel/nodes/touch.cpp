/*
 * Keeps a touch's last two points: each update moves the current point to previousPoint, and the
 * first one sets start, previous and current alike, so it shows no movement.
 */
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d {

void Touch::setTouchInfo(int32_t touchId, float x, float y, double touchPressure, double touchMaxPressure) {
    id = touchId;
    previousPoint = point;
    point = Vec2(x, y);
    pressure = touchPressure;
    maxPressure = touchMaxPressure;
    if (!startPointCaptured) {
        startPoint = point;
        previousPoint = point;
        startPointCaptured = true;
    }
}

}  // namespace mirel2d
