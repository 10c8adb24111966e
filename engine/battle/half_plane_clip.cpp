/*
 * Clips a convex polygon by one half-plane in a single walk round its edges; several planes are
 * applied by feeding each result to the next call.
 */
#include "engine/battle/half_plane_clip.h"

namespace zubo::game {

ClipPolygon ClipToHalfPlane(const ClipPolygon& polygon, float a, float b, float c) {
    ClipPolygon kept;
    if (polygon.count == 0) {
        return kept;
    }
    // Starting from the last corner lets the closing edge be treated like the others.
    Vector2 previous = polygon.corners[polygon.count - 1];
    float previousSide = a * previous.x + b * previous.y + c;
    for (size_t i = 0; i < polygon.count; ++i) {
        const Vector2 current = polygon.corners[i];
        const float side = a * current.x + b * current.y + c;
        const bool inside = side >= 0.0f;
        // A polygon of n corners gains at most one: the output never passes n + 1 <= 8.
        if ((previousSide >= 0.0f) != inside && kept.count < 8) {
            // One side is negative and the other is not, so the divisor is not zero; sides of 3
            // and -1 give t = 0.75.
            const float t = previousSide / (previousSide - side);
            kept.corners[kept.count++] = {previous.x + (current.x - previous.x) * t,
                                          previous.y + (current.y - previous.y) * t};
        }
        if (inside && kept.count < 8) {
            kept.corners[kept.count++] = current;
        }
        previous = current;
        previousSide = side;
    }
    return kept;
}

}  // namespace zubo::game
