#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

// Clipping of triangle lists (three vertices a triangle) by half-planes and rectangles, with the
// cleaning of slivers and the welding into indexed meshes that progress timers and sliced
// polygon sprites draw. Tolerances: 0.05 for crossings, coincidence and welding, -0.1 for keeping
// a triangle the plane does not cut.
namespace mirel2d {

// The signed distance a x + b y - c; the kept side is the non-negative one.
struct HalfPlane {
    float a;
    float b;
    float c;
};

// The parts of one triangle on each side of the plane appended to positive and negative; either
// may be null, and its part is dropped. A triangle the plane does not cut goes whole to one side.
void clipTriangle(const V3F_C4B_T2F* triangle, const HalfPlane& plane, std::vector<V3F_C4B_T2F>* positive,
                  std::vector<V3F_C4B_T2F>* negative);
// Every triangle of the list (a list may not be one of the outputs).
void clipTriangles(const std::vector<V3F_C4B_T2F>& list, const HalfPlane& plane, std::vector<V3F_C4B_T2F>* positive,
                   std::vector<V3F_C4B_T2F>* negative);
// Removes triangles with two coinciding corners and merges neighbours that together form one
// triangle.
void cleanTriangles(std::vector<V3F_C4B_T2F>* list);
// Vertices and 16-bit indices: a vertex within 0.05 of one already emitted reuses its index.
// False (and both outputs empty) when the mesh needs more vertices than 16-bit indices reach.
bool weldTriangles(const std::vector<V3F_C4B_T2F>& list, std::vector<V3F_C4B_T2F>* vertices,
                   std::vector<uint16_t>* indices);
// The list cut to the rectangle, given in the coordinates of the full rectangle the list covers,
// cleaned and welded.
bool clipTrianglesToRect(const std::vector<V3F_C4B_T2F>& list, const Rect& rect, const Rect& full,
                         std::vector<V3F_C4B_T2F>* vertices, std::vector<uint16_t>* indices);

}  // namespace mirel2d
