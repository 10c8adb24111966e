// Segments' ray tests on random meshes against Bullet's btBvhTriangleMeshShape::performRaycast
// (libbullet-dev) and Embree's rtcIntersect1 (libembree-dev) on the same triangles; the pick types,
// the hit masks and the lazily built octrees.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <embree3/rtcore.h>

#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/octree.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::world::testing {
namespace {

constexpr float kNoHit = std::numeric_limits<float>::max();

struct Hit {
    float t = kNoHit;
    uint32_t triangle = 0;
    bool Found() const { return t != kNoHit; }
};

// The closest hit Bullet reports; back faces filtered when asked.
class ClosestBulletHit final : public btTriangleRaycastCallback {
public:
    ClosestBulletHit(const btVector3& from, const btVector3& to, bool cull)
        : btTriangleRaycastCallback(from, to, cull ? kF_FilterBackfaces : kF_None) {}
    btScalar reportHit(const btVector3&, btScalar fraction, int, int triangle) override {
        if (fraction < hit.t) {
            hit.t = fraction;
            hit.triangle = static_cast<uint32_t>(triangle);
        }
        return fraction;
    }
    Hit hit;
};

// One mesh's triangles in Bullet's bounding-volume tree and in an Embree scene.
class Peers {
public:
    explicit Peers(const MeshVertexData& data) : positions(data.GetPositions()) {
        for (uint16_t index : data.GetIndices())
            indices.push_back(index);
        mesh = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                            3 * sizeof(int), static_cast<int>(positions.size() / 3),
                                                            positions.data(), 3 * sizeof(float));
        shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        device = rtcNewDevice("threads=1");
        scene = rtcNewScene(device);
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
    ~Peers() {
        rtcReleaseScene(scene);
        rtcReleaseDevice(device);
    }

    Hit Bullet(const Segment& ray, bool cull) const {
        const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        const btVector3 to(from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z));
        ClosestBulletHit callback(from, to, cull);
        shape->performRaycast(&callback, from, to);
        return callback.hit;
    }
    // Embree hits front and back faces alike.
    Hit Embree(const Segment& ray) const {
        RTCIntersectContext context;
        rtcInitIntersectContext(&context);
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
        rtcIntersect1(scene, &context, &query);
        Hit hit;
        if (query.hit.geomID != RTC_INVALID_GEOMETRY_ID) {
            hit.t = query.ray.tfar;
            hit.triangle = query.hit.primID;
        }
        return hit;
    }
    // Whether the hit lies within 1e-4 of an edge of its triangle.
    bool NearAnEdge(const Segment& ray, const Hit& hit) const {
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
        const float* v = positions.data() + size_t{static_cast<uint32_t>(indices[3 * triangle + k])} * 3;
        return Vector3(v[0], v[1], v[2]);
    }

    std::vector<float> positions;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    RTCDevice device;
    RTCScene scene;
};

class MeshSegmentPickingTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (MeshSegment* segment : segments)
            segment->Destroy();
        MeshDataMgr::Instance().ClearAll();
    }

    MeshSegment* Segment(const char* gim) {
        MeshData* data = MeshDataMgr::Instance().LoadMeshData(gim, true);
        EXPECT_NE(data, nullptr);
        MeshSegment* segment = MeshSegment::Create();
        EXPECT_TRUE(segment->Init(data, {}));
        data->Release();
        segments.push_back(segment);
        return segment;
    }

    // Rays from around the mesh's box through points inside it, a third longer than needed.
    static std::vector<zubo::Segment> Rays(const MeshSegment& segment, int count) {
        const BoundingVolume volume = segment.GetBoundingVolume();
        std::mt19937 random(20261219);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<zubo::Segment> rays;
        for (int i = 0; i < count; ++i) {
            Vector3 from, to;
            for (int c = 0; c < 3; ++c) {
                from[c] = volume.center[c] + 1.5f * volume.halfExtents[c] * unit(random);
                to[c] = volume.center[c] + volume.halfExtents[c] * unit(random);
            }
            rays.push_back({from, (to - from) * 1.3f});
        }
        return rays;
    }

    MeshFixtureFiles files;
    std::vector<MeshSegment*> segments;
};

// Closest hits equal Bullet's with back faces culled, and Bullet's and Embree's with both faces; any
// hit agrees; 64 triangles are tested one by one, 65 and more through an octree.
TEST_F(MeshSegmentPickingTest, ClosestHitsAgreeWithBulletAndEmbree) {
    const struct {
        const char* gim;
        int rays;
        bool octree;
    } meshes[] = {{"pick64.gim", 300, false},
                  {"pick65.gim", 300, true},
                  {"pick2000.gim", 300, true},
                  {"pick_grid.gim", 200, true}};
    for (const auto& m : meshes) {
        MeshSegment* segment = Segment(m.gim);
        const Peers peers(*segment->GetVertexData());
        render::stand_in::StandInMaterial material(nullptr);
        segment->GetSubMesh(0)->SetMaterial(&material);
        int compared = 0, hits = 0, skipped = 0;
        for (const bool cull : {true, false}) {
            material.cullBack = cull;
            for (const zubo::Segment& ray : Rays(*segment, m.rays)) {
                Hit ours;
                float t = 1.0f;
                uint32_t subMesh = 7;
                if (segment->HitTest(ray, t, subMesh, ours.triangle)) {
                    ours.t = t;
                    EXPECT_EQ(subMesh, 0u);
                }
                const Hit bullet = peers.Bullet(ray, cull);
                const Hit embree = cull ? bullet : peers.Embree(ray);
                const bool agree =
                    ours.Found() == bullet.Found() && ours.Found() == embree.Found() &&
                    (!ours.Found() || (ours.triangle == bullet.triangle && ours.triangle == embree.triangle &&
                                       std::abs(ours.t - bullet.t) < 1e-4f && std::abs(ours.t - embree.t) < 1e-4f));
                if (!agree &&
                    (peers.NearAnEdge(ray, ours) || peers.NearAnEdge(ray, bullet) || peers.NearAnEdge(ray, embree))) {
                    ++skipped;
                    continue;
                }
                ++compared;
                hits += ours.Found() ? 1 : 0;
                EXPECT_TRUE(agree) << m.gim << " cull " << cull << ": ours " << ours.t << "/" << ours.triangle
                                   << " Bullet " << bullet.t << "/" << bullet.triangle << " Embree " << embree.t << "/"
                                   << embree.triangle;
                float any = 1.0f;
                EXPECT_EQ(segment->HitTestAny(ray, any, true), bullet.Found()) << m.gim << " cull " << cull;
            }
        }
        EXPECT_GT(hits, compared / 10) << m.gim;
        EXPECT_LT(skipped, compared / 50 + 2) << m.gim;
        EXPECT_EQ(segment->GetSubMesh(0)->GetOctree() != nullptr, m.octree) << m.gim;
        segment->GetSubMesh(0)->SetMaterial(nullptr);
    }
}

// Without the triangle test the pick type decides: the bounding volume (sub-mesh 0, triangle 0),
// nothing for a mesh without picker data, the triangles for type 3.
TEST_F(MeshSegmentPickingTest, PickTypesAndTheirMessages) {
    MeshSegment* segment = Segment("pick2000.gim");
    EXPECT_EQ(segment->GetPickType(), MeshSegment::kPickBounds);
    const BoundingVolume volume = segment->GetBoundingVolume();
    const Vector3 center(volume.center[0], volume.center[1], volume.center[2]);
    // From inside the box: the box test answers a negative parameter.
    const zubo::Segment inside{center, Vector3(0.0f, 0.0f, 100.0f)};
    float t = 1.0f;
    EXPECT_TRUE(segment->HitTestAny(inside, t, false));
    EXPECT_LT(t, 0.0f);
    const zubo::Segment away{center + Vector3(0.0f, 100.0f, 0.0f), Vector3(0.0f, 0.0f, 100.0f)};
    t = 1.0f;
    EXPECT_FALSE(segment->HitTestAny(away, t, false));

    segment->SetPickType(7);
    EXPECT_TRUE(files.log.Contains("no such pick type: 7"));
    EXPECT_EQ(segment->GetPickType(), MeshSegment::kPickBounds);
    segment->SetPickType(MeshSegment::kPickPicker);
    EXPECT_TRUE(files.log.Contains("does not have picker data!"));
    EXPECT_EQ(segment->GetPickType(), MeshSegment::kPickPicker);
    t = 1.0f;
    EXPECT_FALSE(segment->HitTestAny(inside, t, false));
    segment->SetPickType(MeshSegment::kPickTriangles);
    const zubo::Segment through{center - Vector3(0.0f, 0.0f, 20.0f), Vector3(0.0f, 0.0f, 40.0f)};
    float triangles = 1.0f;
    const bool hitsTriangles = segment->HitTestAny(through, triangles, true);
    t = 1.0f;
    EXPECT_EQ(segment->HitTestAny(through, t, false), hitsTriangles);
}

// A skipping sub-mesh hides itself and every later one and drops earlier hits; a hidden one is tested
// only when it enforces hits.
TEST_F(MeshSegmentPickingTest, HitMasks) {
    MeshSegment* segment = Segment("pick_parts.gim");
    ASSERT_EQ(segment->GetSubMeshCount(), 3u);
    // A ray along x that meets every part, each 12 apart along x.
    zubo::Segment ray{};
    bool found = false;
    for (float y = -4.0f; y <= 4.0f && !found; y += 0.25f) {
        for (float z = -4.0f; z <= 4.0f && !found; z += 0.25f) {
            ray = {Vector3(-20.0f, y, z), Vector3(60.0f, 0.0f, 0.0f)};
            found = true;
            for (uint32_t part = 0; part < 3; ++part) {
                for (uint32_t i = 0; i < 3; ++i)
                    segment->GetSubMesh(i)->SetVisible(i == part);
                float t = 1.0f;
                uint32_t subMesh = 0, triangle = 0;
                found = found && segment->HitTest(ray, t, subMesh, triangle) && subMesh == part;
            }
        }
    }
    ASSERT_TRUE(found);
    const struct {
        const char* label;
        bool visible[3];
        uint16_t masks[3];
        bool closest;
        uint32_t subMesh;
        bool any;
        bool unhittable;
    } cases[] = {
        {"all visible", {true, true, true}, {0, 0, 0}, true, 0, true, false},
        {"the second skips", {true, true, true}, {0, SubMesh::kHitSkip, 0}, false, 0, true, false},
        {"the first skips", {true, true, true}, {SubMesh::kHitSkip, 0, 0}, false, 0, false, true},
        {"the first hidden", {false, true, true}, {0, 0, 0}, true, 1, true, false},
        {"hidden but enforced", {false, true, true}, {SubMesh::kHitEnforce, 0, 0}, true, 0, true, false},
        {"all hidden", {false, false, false}, {0, 0, 0}, false, 0, false, true},
    };
    for (const auto& c : cases) {
        for (uint32_t i = 0; i < 3; ++i) {
            segment->GetSubMesh(i)->SetVisible(c.visible[i]);
            segment->GetSubMesh(i)->SetHitMask(c.masks[i]);
        }
        float t = 1.0f;
        uint32_t subMesh = 9, triangle = 0;
        EXPECT_EQ(segment->HitTest(ray, t, subMesh, triangle), c.closest) << c.label;
        if (c.closest) {
            EXPECT_EQ(subMesh, c.subMesh) << c.label;
        }
        float any = 1.0f;
        EXPECT_EQ(segment->HitTestAny(ray, any, true), c.any) << c.label;
        EXPECT_EQ(segment->IsUnhittable(), c.unhittable) << c.label;
    }
}

}  // namespace
}  // namespace zubo::world::testing
