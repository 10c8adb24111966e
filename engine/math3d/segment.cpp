/*
 * Projects a point onto a segment's line, and measures the distance to the point found there.
 */
#include "engine/math3d/segment.h"

#include <algorithm>

namespace zubo::math3d {

float Segment::ProjectPoint(const Segment& segment, const _Vector3<float>& point) {
    const float length = segment.direction.Dot(segment.direction);
    return length > 0.0f ? (point - segment.origin).Dot(segment.direction) / length : 0.0f;
}

// With direction (2, 0, 0) from the origin, the point (3, 4, 0) has s = 1.5: the distance is 4 to
// the line, and √17 to the segment, where s is held to 1.
float Segment::DistanceToPoint(const Segment& segment, const _Vector3<float>& point, bool clamp) {
    float s = ProjectPoint(segment, point);
    if (clamp)
        s = std::clamp(s, 0.0f, 1.0f);
    return (segment.origin + segment.direction * s - point).Length();
}

}  // namespace zubo::math3d
