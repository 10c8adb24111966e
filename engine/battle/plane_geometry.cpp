/*
 * Answers overlap and containment questions on the plane without keeping state; the box and circle
 * tests compare inclusively, so shapes that just touch count as hits.
 */
#include "engine/battle/plane_geometry.h"

#include <cmath>

namespace zubo::game {

bool InBox(const Vector2& position, float radius, const Vector2& centre, float halfExtent) {
    const float reach = radius + halfExtent;
    return reach >= std::fabs(centre.x - position.x) && reach >= std::fabs(centre.y - position.y);
}

bool IsWithinCircle(const Vector2& position, float radius, const Vector2& centre, float circleRadius) {
    const float reach = radius + circleRadius;
    return (position - centre).LengthSquared() <= reach * reach;
}

bool InPolygon(const Vector2& point, std::span<const Vector2> corners) {
    bool inside = false;
    if (corners.empty()) {
        return inside;
    }
    const Vector2* previous = &corners.back();
    for (const Vector2& corner : corners) {
        // A corner exactly at the point's height counts as not above it, for both edges that meet
        // there. A horizontal edge never passes this test, which keeps the divisor below non-zero.
        if ((corner.y > point.y) != (previous->y > point.y) &&
            point.x < (previous->x - corner.x) * (point.y - corner.y) / (previous->y - corner.y) + corner.x) {
            inside = !inside;
        }
        previous = &corner;
    }
    return inside;
}

float Normalize(Vector2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f) {
        v = {0.0f, 0.0f};
        return 0.0f;
    }
    v.x /= length;
    v.y /= length;
    return length;
}

uint32_t NextPowerOfTwo(uint32_t value) {
    // Copies the highest set bit of value - 1 into all lower bits, then adds one: 5 goes to 4, 7,
    // 8. The decrement keeps 8 at 8.
    value -= 1;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return value + 1;
}

}  // namespace zubo::game
