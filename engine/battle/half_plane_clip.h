#pragma once

#include <cstddef>

#include "engine/math3d/vector2.h"

namespace zubo::game {

// A convex polygon of up to eight corners: a triangle clipped by four half-planes has at most seven.
struct ClipPolygon {
    Vector2 corners[8];
    size_t count = 0;
};

// Keeps the part with a*x + b*y + c >= 0: for each edge from the previous corner to the current
// one, the crossing point when the two lie on different sides, then the current corner when it
// is inside.
ClipPolygon ClipToHalfPlane(const ClipPolygon& polygon, float a, float b, float c);

}  // namespace zubo::game
