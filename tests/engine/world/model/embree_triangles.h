#pragma once

// An Embree scene (libembree-dev) of a triangle list, for the ray tests and benchmarks that hold ours to it.
#include <embree3/rtcore.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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

}  // namespace zubo::world::testing
