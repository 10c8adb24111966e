/*
 * Intersects a segment with a one-sided triangle by comparing signed plane distances at both ends,
 * then testing the crossing point against each edge.
 */
#include "engine/terrain/triangle_hit.h"

namespace zubo::terrain {

float TriangleHitFraction(const Vector3 points[3], const Vector3& start, const Vector3& segment) {
    const Vector3& p0 = points[0];
    const Vector3& p1 = points[1];
    const Vector3& p2 = points[2];
    const Vector3 n = (p1 - p0).Cross(p2 - p0);
    const float plane = n.Dot(p0);
    const float a = n.Dot(start) - plane;
    const float b = n.Dot(start + segment) - plane;
    if (a * b >= 0.0f || a < 0.0f)
        return 1.0f;
    // Distances 3 and -1 give 3 / 4 = 0.75.
    const float f = a / (a - b);
    const Vector3 p = start + segment * f;
    // Scaling by the squared normal keeps the edge slack relative to the triangle's size.
    const float tolerance = -0.0001f * n.Dot(n);
    if ((p0 - p).Cross(p1 - p).Dot(n) < tolerance || (p1 - p).Cross(p2 - p).Dot(n) < tolerance ||
        (p2 - p).Cross(p0 - p).Dot(n) < tolerance)
        return 1.0f;
    return f;
}

}  // namespace zubo::terrain
