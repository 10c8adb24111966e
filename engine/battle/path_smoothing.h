#pragma once

#include <cstdint>

#include "engine/math3d/vector2.h"

namespace zubo::game {

class Tiling;
class UnitPath;

// Turns the path's remaining cells into way points by string pulling, a few at a time: a
// negative count means 2 into an empty ring and 1 otherwise. A one-cell path gives its goal.
void SmoothPath(UnitPath& path, const Tiling& grid, const Vector2& start, uint8_t mask, int32_t wanted);

}  // namespace zubo::game
