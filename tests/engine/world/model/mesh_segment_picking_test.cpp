// Segments' ray tests on random meshes against Bullet's btBvhTriangleMeshShape::performRaycast
// (libbullet-dev) and Embree's rtcIntersect1 (libembree-dev) on the same triangles; the pick types,
// pickers, the hit masks and the lazily built octrees.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/octree.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/engine/world/model/recording_picker.h"
#include "tests/engine/world/model/triangle_peers.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"

namespace zubo::world::testing {
namespace {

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
        const TrianglePeers peers(segment->GetVertexData()->GetPositions(), segment->GetVertexData()->GetIndices());
        render::stand_in::StandInMaterial material(nullptr);
        segment->GetSubMesh(0)->SetMaterial(&material);
        int compared = 0, hits = 0, skipped = 0;
        for (const bool cull : {true, false}) {
            material.cullBack = cull;
            for (const zubo::Segment& ray : Rays(*segment, m.rays)) {
                PeerHit ours;
                float t = 1.0f;
                uint32_t subMesh = 7;
                if (segment->HitTest(ray, t, subMesh, ours.triangle)) {
                    ours.t = t;
                    EXPECT_EQ(subMesh, 0u);
                }
                const PeerHit bullet = peers.Bullet(ray, cull);
                const PeerHit embree = cull ? bullet : peers.Embree(ray);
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

// Pick type 1 tests the mesh's picker: its own triangles from both sides, the first hit ending the test;
// a picker bound to a bone tests the ray itself, moved into its space by the inverse picker transform.
TEST_F(MeshSegmentPickingTest, PickersTestTheirTrianglesOrTheRayThemselves) {
    MeshData* data = MeshDataMgr::Instance().LoadMeshData("pick64.gim", true);
    ASSERT_NE(data, nullptr);
    auto owned = std::make_unique<RecordingPicker>();
    RecordingPicker& picker = *owned;
    // Two squares facing z at z = 1 and z = 3, each of two triangles.
    picker.positions = {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, 3, 1, -1, 3, 1, 1, 3, -1, 1, 3};
    picker.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    data->SetPicker(std::move(owned));
    MeshSegment* segment = MeshSegment::Create();
    ASSERT_TRUE(segment->Init(data, {}));
    data->Release();
    segments.push_back(segment);
    segment->SetPickType(MeshSegment::kPickPicker);
    EXPECT_FALSE(files.log.Contains("does not have picker data!"));

    const struct {
        const char* name;
        zubo::Segment ray;
        bool hit;
        float t;
    } cases[] = {
        {"up through both: the first triangle's", {{0.5f, 0.2f, 0.0f}, {0.0f, 0.0f, 4.0f}}, true, 0.25f},
        {"down through both: the first listed, not the nearer", {{0.5f, 0.2f, 4.0f}, {0.0f, 0.0f, -4.0f}}, true, 0.75f},
        {"short of the first", {{0.5f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.5f}}, false, 1.0f},
        {"beside both", {{2.5f, 0.2f, 0.0f}, {0.0f, 0.0f, 4.0f}}, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float t = 1.0f;
        EXPECT_EQ(segment->HitTestAny(c.ray, t, false), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
    }
    EXPECT_TRUE(picker.rays.empty());

    // Bound to a bone: the picker transform (identity until posed) is undone on the ray.
    picker.bone = 0;
    picker.answer = 0.5f;
    float t = 1.0f;
    const zubo::Segment ray{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 2.0f}};
    EXPECT_TRUE(segment->HitTestAny(ray, t, false));
    EXPECT_FLOAT_EQ(t, 0.5f);
    ASSERT_EQ(picker.rays.size(), 1u);
    EXPECT_EQ(picker.rays[0].origin, ray.origin);
    EXPECT_EQ(picker.rays[0].direction, ray.direction);
    picker.answer = -1.0f;
    t = 1.0f;
    EXPECT_FALSE(segment->HitTestAny(ray, t, false));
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
