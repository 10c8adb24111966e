#pragma once

#include <cstdint>
#include <vector>

#include "engine/math3d/vector2.h"

namespace zubo::world {

// The emission points of a shape track: the centres of a grid over the polygon's bounding rectangle
// that lie inside the polygon (about 20 x sample of them), in column order. A polygon of fewer than
// three points, or without area, width or height, makes none and logs why; the grid is bounded.
class EmitterShape {
public:
    static constexpr uint32_t kMaxSample = 64;
    static constexpr uint32_t kMaxCells = 1u << 20;
    // Every cell tests every edge: a polygon of many points gets fewer cells.
    static constexpr uint64_t kMaxEdgeTests = uint64_t{1} << 26;

    // False, with no points, for a polygon that cannot be sampled. The jitter, when asked for, is a cell's
    // half size: a particle may start anywhere in its point's cell.
    static bool BuildPoints(const std::vector<Vector2>& polygon, uint32_t sample, std::vector<Vector2>& points,
                            Vector2* jitter = nullptr);
    // Whether the point lies inside the closed polygon: its ray to the left crosses an odd number of edges.
    static bool Contains(const std::vector<Vector2>& polygon, const Vector2& point, float left);
    // The shoelace area, never negative.
    static float Area(const std::vector<Vector2>& polygon);
};

}  // namespace zubo::world
