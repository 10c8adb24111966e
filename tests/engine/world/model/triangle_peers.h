#pragma once

// The same triangles in Bullet's btBvhTriangleMeshShape (libbullet-dev) and in an Embree scene
// (libembree-dev), for the models' ray tests and the triangle octree's benchmark.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <embree3/rtcore.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math3d/segment.h"

namespace zubo::world::testing {

// A ray's closest hit: its parameter along the ray and the triangle's number.
struct PeerHit {
    static constexpr float kNone = std::numeric_limits<float>::max();
    float t = kNone;
    uint32_t triangle = 0;
    bool Found() const { return t != kNone; }
};

// Bullet's bounding-volume tree over the triangles (three floats a vertex, index triples).
class BulletTriangles {
public:
    BulletTriangles(const std::vector<float>& vertexPositions, const std::vector<uint16_t>& triangleIndices)
        : positions(vertexPositions), indices(triangleIndices.begin(), triangleIndices.end()) {
        mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                            3 * sizeof(int), static_cast<int>(positions.size() / 3),
                                                            positions.data(), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
    // Back faces filtered when asked.
    PeerHit Raycast(const Segment& ray, bool cull) const {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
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
        btScalar reportHit(const btVector3&, btScalar fraction, int, int triangle) override {
            if (fraction < hit.t) {
                hit.t = fraction;
                hit.triangle = static_cast<uint32_t>(triangle);
            }
            return fraction;
        }
        PeerHit hit;
    };

    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// An Embree scene of the triangles; it hits front and back faces alike.
class EmbreeTriangles {
public:
    EmbreeTriangles(const std::vector<float>& positions, const std::vector<uint16_t>& indices) {
        // One thread: the peer builds and queries on the caller's.
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
        // AllHits notes every hit through a filter of its query.
        rtcSetSceneFlags(scene, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), positions.size() / 3));
        std::copy(positions.begin(), positions.end(), vertices);
        auto* triangles = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), indices.size() / 3));
        std::copy(indices.begin(), indices.end(), triangles);
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(scene);
    }
    ~EmbreeTriangles() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }
    EmbreeTriangles(const EmbreeTriangles&) = delete;
    EmbreeTriangles& operator=(const EmbreeTriangles&) = delete;

    PeerHit Intersect(const Segment& ray) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
        RTCRayHit query = Query(ray);
        rtcIntersect1(scene, &context, &query);
        PeerHit hit;
        if (query.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
            hit.t = query.ray.tfar;
            hit.triangle = query.hit.primID;
        }
        return hit;
    }

    // Every hit along the ray, in the order Embree meets them: a filter notes each and turns it
    // down so the walk goes on.
    std::vector<PeerHit> AllHits(const Segment& ray) const {
        struct Noting {
            RTCIntersectContext context;
            std::vector<PeerHit>* hits;
        } noting{};
        std::vector<PeerHit> hits;
        rtcInitIntersectContext(&noting.context);
        noting.hits = &hits;
        noting.context.filter = [](const RTCFilterFunctionNArguments* arguments) {
            auto* owner = reinterpret_cast<Noting*>(arguments->context);
            owner->hits->push_back(
                {RTCRayN_tfar(arguments->ray, arguments->N, 0), RTCHitN_primID(arguments->hit, arguments->N, 0)});
            arguments->valid[0] = 0;
        };
        RTCRayHit query = Query(ray);
        rtcIntersect1(scene, &noting.context, &query);
        return hits;
    }

private:
    // The segment as Embree's ray, its parameter from 0 to 1.
    static RTCRayHit Query(const Segment& ray) {
        RTCRayHit query{};
        query.ray.org_x = ray.origin.x;
        query.ray.org_y = ray.origin.y;
        query.ray.org_z = ray.origin.z;
        query.ray.dir_x = ray.direction.x;
        query.ray.dir_y = ray.direction.y;
        query.ray.dir_z = ray.direction.z;
        query.ray.tnear = 0.0f;
        query.ray.tfar = 1.0f;
        query.ray.mask = 0xFFFFFFFFu;
        query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        return query;
    }

    RTCDevice device;
    RTCScene scene;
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
        if (!hit.Found())
            return false;
        const Vector3 p = ray.origin + ray.direction * hit.t;
        for (int k = 0; k < 3; ++k) {
            const Vector3 a = Corner(hit.triangle, k);
            const Vector3 b = Corner(hit.triangle, (k + 1) % 3);
            if (Segment::DistanceToPoint({a, b - a}, p, true) < 1e-4f)
                return true;
        }
        return false;
    }

private:
    Vector3 Corner(uint32_t triangle, int k) const {
        const float* v = bullet.positions.data() + size_t{static_cast<uint32_t>(bullet.indices[3 * triangle + k])} * 3;
        return Vector3(v[0], v[1], v[2]);
    }

    BulletTriangles bullet;
    EmbreeTriangles embree;
};

}  // namespace zubo::world::testing
