/*
 * Finds the nearest triangle a ray hits through an octree of triangle numbers. TriangleSource
 * turns a number into three corners, the proxy derives the boxes from them, and ClosestTriangleHit
 * picks between two walks of the tree. On entry t is the range; on a hit it becomes the distance.
 */
#include "engine/world/model/triangle_hits.h"

#include <algorithm>
#include <cmath>

namespace zubo::world {

bool TriangleSource::Corners(uint32_t triangle, Vector3& a, Vector3& b, Vector3& c) const {
    const uint16_t* corners = indices + indexOffset + size_t{triangle} * 3;
    Vector3* out[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        // A corner outside the vertices fails the whole triangle, though earlier corners may
        // already be written, so callers must drop all three on false.
        if (corners[k] >= vertexCount)
            return false;
        const float* p = positions + size_t{corners[k]} * 3;
        *out[k] = Vector3(p[0], p[1], p[2]);
    }
    return true;
}

void TriangleBBProxy::GetBoundingBox(math3d::BoundingBox& out, uint32_t triangle) {
    Vector3 a, b, c;
    if (!source.Corners(triangle, a, b, c)) {
        out = math3d::BoundingBox();
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        out.min[axis] = std::min({a[axis], b[axis], c[axis]});
        out.max[axis] = std::max({a[axis], b[axis], c[axis]});
    }
    out.halfExtents = (out.max - out.min) * 0.5f;
    out.valid = 1;
}

namespace {

bool IsFinite(const Segment& ray) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(ray.origin[axis]) || !std::isfinite(ray.direction[axis]))
            return false;
    }
    return true;
}

}  // namespace

bool ClosestTriangleHit(const TriangleOctree& tree, const TriangleSource& source, const Segment& ray, float& t,
                        uint32_t& triangle, bool cull) {
    // No range ahead (where the walk stops at its first element) or a ray the slabs cannot follow:
    // the octant walk itself.
    if (!(t > 0.0f) || !std::isfinite(t) || !IsFinite(ray) || !tree.HasNearestLayout()) {
        HitCallBack<0> callback(source, ray, t, triangle, cull);
        TriangleOctree::QueryContext context{&callback, &ray, t};
        tree.RayQuery(context);
        return callback.IsHit();
    }
    bool hit = false;
    // The rank settles ties: with rank 4 held at distance 2.5, an equal hit of rank 7 replaces it
    // and one of rank 3 does not. At distance 0 it is the reverse.
    uint32_t hitRank = 0;
    tree.NearestFirst(ray, t, [&](uint32_t element, uint32_t rank) {
        // The test works on the copy u, so t and triangle change only once a hit is accepted.
        Vector3 a, b, c;
        float u = t;
        if (!source.Corners(element, a, b, c) || !math3d::RayIntersectTriangle(ray, a, b, c, u, cull))
            return;
        // The walk keeps the later of two equally near hits, but ends at a hit at 0.
        if (hit && u == t && (u == 0.0f ? rank > hitRank : rank < hitRank))
            return;
        hit = true;
        hitRank = rank;
        t = u;
        triangle = element;
    });
    return hit;
}

}  // namespace zubo::world
