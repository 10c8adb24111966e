/*
 * Casts one ray against the same triangles in two independent libraries, so that their nearest
 * hits can be compared with the engine's own. TrianglePeers builds both from one pair of position
 * and index lists and passes each ray on. Hits come back as a parameter t along the ray's
 * direction together with a triangle number. NearAnEdge uses that number to look the corners up
 * again and tell whether a hit lies close to a border.
 */
#pragma once

// The same triangles in Bullet's btBvhTriangleMeshShape (libbullet-dev) and in an Embree scene
// (libembree-dev, embree_triangles.h), for the models' ray tests and the triangle octree's benchmark.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math3d/segment.h"
#include "tests/engine/world/model/embree_triangles.h"

namespace zubo::world::testing {

// Bullet's bounding-volume tree over the triangles (three floats a vertex, index triples).
class BulletTriangles {
public:
    // Bullet's index array keeps only pointers to the vertices and indices, so both lists are
    // copied into members that live as long as the shape. The indices are widened to int on the
    // way, the type this constructor takes.
    BulletTriangles(const std::vector<float>& vertexPositions, const std::vector<uint16_t>& triangleIndices)
        : positions(vertexPositions), indices(triangleIndices.begin(), triangleIndices.end()) {
        // Counts are in triangles and vertices, strides in bytes: 6 indices and 12 floats make 2
        // triangles over 4 vertices.
        mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                            3 * sizeof(int), static_cast<int>(positions.size() / 3),
                                                            positions.data(), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    // Back faces filtered when asked.
    PeerHit Raycast(const Segment& ray, bool cull) const {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        // The end point is origin plus direction, so Bullet's fraction from 0 to 1 equals t. From
        // z = -20 with a direction of 40, a hit at z = 10 has the fraction 0.75.
        const btVector3 to(from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z));
        Closest callback(from, to, cull);
        shape->performRaycast(&callback, from, to);
        return callback.hit;
    }

    std::vector<float> positions;
    std::vector<int> indices;

private:
    class Closest final : public btTriangleRaycastCallback {
    public:
        Closest(const btVector3& from, const btVector3& to, bool cull)
            : btTriangleRaycastCallback(from, to, cull ? kF_FilterBackfaces : kF_None) {}
        // Bullet takes the returned value as its new limit, so triangles farther away than this
        // hit are no longer reported. The tree doesn't visit triangles in order of distance, hence
        // the comparison with the best hit so far.
        btScalar reportHit(const btVector3&, btScalar fraction, int, int triangle) override {
            if (fraction < hit.t) {
                hit.t = fraction;
                hit.triangle = static_cast<uint32_t>(triangle);
            }
            return fraction;
        }
        PeerHit hit;
    };

    // Declared before the shape, which refers to it, and so destroyed after it.
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Both peers over one mesh.
class TrianglePeers {
public:
    TrianglePeers(const std::vector<float>& positions, const std::vector<uint16_t>& indices)
        : bullet(positions, indices), embree(positions, indices) {}

    PeerHit Bullet(const Segment& ray, bool cull) const { return bullet.Raycast(ray, cull); }
    PeerHit Embree(const Segment& ray) const { return embree.Intersect(ray); }
    // Whether the hit lies within 1e-4 of an edge of its triangle.
    bool NearAnEdge(const Segment& ray, const PeerHit& hit) const {
        // Without a hit there is no triangle number to look up.
        if (!hit.Found())
            return false;
        const Vector3 p = ray.origin + ray.direction * hit.t;
        for (int k = 0; k < 3; ++k) {
            const Vector3 a = Corner(hit.triangle, k);
            // The remainder closes the triangle: the edges are 0-1, 1-2 and 2-0.
            const Vector3 b = Corner(hit.triangle, (k + 1) % 3);
            if (Segment::DistanceToPoint({a, b - a}, p, true) < 1e-4f)
                return true;
        }
        return false;
    }

private:
    // Corners come from Bullet's copy of the lists, whichever peer the hit is from. Corner 1 of
    // triangle 2 is index entry 7; if that entry holds vertex 5, its coordinates start at float
    // 15.
    Vector3 Corner(uint32_t triangle, int k) const {
        const float* v = bullet.positions.data() + size_t{static_cast<uint32_t>(bullet.indices[3 * triangle + k])} * 3;
        return Vector3(v[0], v[1], v[2]);
    }

    BulletTriangles bullet;
    EmbreeTriangles embree;
};

}  // namespace zubo::world::testing
