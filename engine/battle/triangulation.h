#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// An incremental Delaunay triangulation that sweeps the points in x order inside a super
// triangle and drops every triangle touching it, so a thin strip along the hull may stay
// uncovered. Circumcircles are computed in double precision. Nothing for fewer than three
// points or for a point that is not finite.
void Triangulate(std::span<const Vector2> points, std::vector<std::array<Vector2, 3>>& out);

}  // namespace zubo::game
