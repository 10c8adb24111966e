#pragma once

#include "engine/math3d/vector3.h"

namespace zubo::terrain {

// The fraction along the segment at which it passes through the triangle from the side its normal
// (p1 - p0) x (p2 - p0) faces; 1 when it misses, starts behind or ends on the plane.
float TriangleHitFraction(const Vector3 points[3], const Vector3& start, const Vector3& segment);

}  // namespace zubo::terrain
