#pragma once

#include <cstdint>

#include "engine/collision/interface/i_scene_col.h"

namespace zubo::collision {

// Whether the filter rejects a candidate's value a against the query's value b (masks and groups as
// 16-bit values, triangle colours as 32-bit ones).
bool FilterRejects(uint32_t a, uint32_t b, FilterType type);

// The triangle colour filter of every ray and convex cast against triangle meshes, whoever casts: the
// scene worlds' ray and sweep tests set it and it keeps their values. At first colour 0 under
// EXCLUDE, which rejects nothing. Set on the main thread while no world steps, read inside steps.
void SetTriangleFilter(uint32_t colour, FilterType type);
bool TriangleFilterRejects(uint32_t triangleColour);

}  // namespace zubo::collision
