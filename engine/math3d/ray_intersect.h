#pragma once

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/segment.h"

namespace zubo::math3d {

// Where a ray (a directed segment, its direction the extent) meets a triangle: its parameter u goes to t when u is not
// past t on entry. A ray lying in the triangle's plane or ending on it misses; with cull, so does a ray from behind
// (the side opposite to (b − a) × (c − a)). Points on the edges count.
bool RayIntersectTriangle(const Segment& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& t,
                          bool cull);

// The slab test with the ray's unit direction: the entry parameter goes to t when it is below t on
// entry, the entry lies within the ray's length and the exit ahead of its origin. A ray from inside
// the box reports a negative parameter.
bool RayIntersectBox(const Vector3& origin, const Vector3& extent, const BoundingBox& box, float& t);

}  // namespace zubo::math3d
