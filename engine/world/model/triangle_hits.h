#pragma once

#include <cstdint>

#include "engine/math3d/ray_intersect.h"
#include "engine/world/model/octree.h"

namespace zubo::world {

// The triangles of one sub-mesh over positions (three floats a vertex) and 16-bit index triples, by
// their number from the sub-mesh's first triangle. Indices are checked against the vertex count:
// a triangle naming a vertex past it is empty (no box, no hit).
struct TriangleSource {
    const float* positions = nullptr;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    // The first triangle's first index.
    uint32_t indexOffset = 0;

    // False for a triangle that names a vertex past the count.
    bool Corners(uint32_t triangle, Vector3& a, Vector3& b, Vector3& c) const;
};

class TriangleBBProxy final : public TriangleOctree::IBoundingBoxProxy {
public:
    explicit TriangleBBProxy(const TriangleSource& source) : source(source) {}
    void GetBoundingBox(math3d::BoundingBox& out, uint32_t triangle) override;

private:
    const TriangleSource& source;
};

// Tests each triangle an octree query offers against the ray. With N = 1 the query stops at the first
// hit (any hit); with N = 0 each hit narrows the range (closest hit).
template <int N>
class HitCallBack final : public TriangleOctree::IQueryCallBack {
public:
    HitCallBack(const TriangleSource& source, const Segment& ray, float& t, uint32_t& triangle, bool cull)
        : source(source), ray(ray), t(t), triangle(triangle), cull(cull) {}
    float OnElement(uint32_t element) override {
        Vector3 a, b, c;
        if (source.Corners(element, a, b, c) && math3d::RayIntersectTriangle(ray, a, b, c, t, cull)) {
            hit = true;
            triangle = element;
            return N == 1 ? 0.0f : t;
        }
        return t;
    }
    bool IsHit() const { return hit; }

private:
    const TriangleSource& source;
    const Segment& ray;
    float& t;
    uint32_t& triangle;
    bool cull;
    bool hit = false;
};

// The closest hit of HitCallBack<0> over the octree's octant walk, the same triangle at the same
// parameter (of equally near hits the walk's last one, or its first at parameter 0), found through
// the nearest-first layout when the tree has one. The source must be the one the tree was built
// over. False without a hit; t and triangle are then unchanged.
bool ClosestTriangleHit(const TriangleOctree& tree, const TriangleSource& source, const Segment& ray, float& t,
                        uint32_t& triangle, bool cull);

}  // namespace zubo::world
