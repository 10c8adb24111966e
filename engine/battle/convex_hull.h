#pragma once

#include <span>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// The convex hull of a polygon mask's points, counter-clockwise from the current edge of an
// incremental build, or nothing when the points all coincide, all lie on one line or one of them
// is not finite. Points on a hull edge are left out.
void ConvexHull(std::span<const Vector2> points, std::vector<Vector2>& out);

}  // namespace zubo::game
