/*
 * Tests a segment against a triangle by its plane crossing and three edge signs, and against a box
 * by clipping to the slabs; t is written only on a hit no farther than the caller's, so one t
 * carried through many tests ends at the nearest.
 */
#include "engine/math3d/ray_intersect.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace zubo::math3d {
namespace {

// Points within this share of the normal's squared length outside an edge still count as inside.
constexpr float kEdgeTolerance = 1e-4f;

}  // namespace

bool RayIntersectTriangle(const Segment& ray, const Vector3& a, const Vector3& b, const Vector3& c, float& t,
                          bool cull) {
    const Vector3 normal = (b - a).Cross(c - a);
    const float plane = normal.Dot(a);
    const float s0 = normal.Dot(ray.origin) - plane;
    const float s1 = normal.Dot(ray.origin + ray.direction) - plane;
    // Past this test the ends lie on opposite sides, so the divisor below is not 0: ends at 3 and
    // -1 give u = 3 / 4. A triangle without area has a zero normal and misses here.
    if (s0 * s1 >= 0.0f || (cull && s0 < 0.0f))
        return false;
    const float u = s0 / (s0 - s1);
    if (u > t)
        return false;
    const Vector3 p = ray.origin + ray.direction * u;
    // The three products below add up to the normal's squared length, so the tolerance is a share
    // of the whole triangle.
    const float eps = -kEdgeTolerance * normal.Dot(normal);
    if ((a - p).Cross(b - p).Dot(normal) < eps || (b - p).Cross(c - p).Dot(normal) < eps ||
        (c - p).Cross(a - p).Dot(normal) < eps)
        return false;
    t = u;
    return true;
}

bool RayIntersectBox(const Vector3& origin, const Vector3& extent, const BoundingBox& box, float& t) {
    const Vector3 direction = extent.Normalized();
    const float length = direction.Dot(extent);
    float entry = -std::numeric_limits<float>::max();
    float exit = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // On an axis the ray does not move along, the largest float replaces infinity, so an
        // origin exactly on a face gives 0 and not NaN.
        const float inverse = direction[axis] != 0.0f ? 1.0f / direction[axis] : std::numeric_limits<float>::max();
        float near = (box.min[axis] - origin[axis]) * inverse;
        float far = (box.max[axis] - origin[axis]) * inverse;
        if (inverse < 0.0f)
            std::swap(near, far);
        entry = std::max(entry, near);
        exit = std::min(exit, far);
        if (entry > exit)
            return false;
    }
    // Here entry and exit are still lengths: from x = -2 with extent (8, 0, 0), a box over 0 to 1
    // on x gives entry 2, exit 3 and t = 0.25.
    if (!(t > entry / length) || !(length > entry) || !(exit > 0.0f))
        return false;
    t = entry / length;
    return true;
}

}  // namespace zubo::math3d
