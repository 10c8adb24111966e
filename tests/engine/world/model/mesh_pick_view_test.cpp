// Pick views over usage 3's mesh: the single-bone test, the first triangle in index order a
// segment meets (against Embree's hits of the same triangles, ordered by triangle number), and
// the mesh data giving its pick view to the picking of its segments. The level blocks and tables
// come from tests/fixtures/meshes/mesh_writer.py.
#include "engine/world/model/mesh_pick_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "tests/engine/world/model/mesh_test_support.h"
#include "tests/engine/world/model/triangle_peers.h"

namespace zubo::world::testing {
namespace {

using Bones = std::vector<std::array<uint8_t, 4>>;

MeshPickView ViewOf(const std::vector<float>& positions, const std::vector<uint16_t>& indices, const Bones& bones) {
    std::vector<float> weights(bones.size() * 4, 0.25f);
    return MeshPickView(positions.data(), indices.data(), static_cast<uint32_t>(positions.size() / 3),
                        static_cast<uint32_t>(indices.size() / 3), bones.empty() ? nullptr : bones.front().data(),
                        bones.empty() ? nullptr : weights.data());
}

const std::vector<float> kThree = {0, 0, 0, 1, 0, 0, 0, 1, 0};

TEST(MeshPickViewTest, ASingleBoneIsTheOnlyOneEveryVertexNames) {
    const struct {
        const char* name;
        Bones bones;
        bool single;
        uint8_t bone;
    } cases[] = {
        {"bone 3 before 0xFF", {{3, 255, 9, 9}, {3, 255, 255, 255}, {3, 255, 0, 0}}, true, 3},
        {"one vertex also names bone 4",
         {{3, 255, 9, 9}, {3, 4, 255, 255}, {3, 255, 0, 0}},
         false,
         IMeshPicker::kNoBone},
        {"four bones all the same", {{7, 7, 7, 7}, {7, 7, 7, 7}, {7, 255, 255, 255}}, true, 7},
        {"no bone at all", {{255, 1, 1, 1}, {255, 2, 2, 2}, {255, 3, 3, 3}}, false, IMeshPicker::kNoBone},
        {"no skin", {}, true, IMeshPicker::kNoBone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPickView view = ViewOf(kThree, {0, 1, 2}, c.bones);
        EXPECT_EQ(view.HasSkinning(), !c.bones.empty());
        view.FindSingleBone();
        EXPECT_EQ(view.IsSingleBone(), c.single);
        EXPECT_EQ(view.GetBone(), c.bone);
    }
    // The fields come out in the getter's order.
    MeshPickView view = ViewOf(kThree, {0, 1, 2}, {});
    const float* positions = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    const uint8_t* bones = reinterpret_cast<const uint8_t*>(1);
    view.Get(&positions, &vertices, &indices, &triangles, &bones, nullptr);
    EXPECT_EQ(vertices, 3u);
    EXPECT_EQ(triangles, 1u);
    EXPECT_EQ(positions[3], 1.0f);
    EXPECT_EQ(indices[2], 2);
    EXPECT_EQ(bones, nullptr);
}

// Two squares across z at z = 1 and z = 3; the one at z = 3 is listed first.
TEST(MeshPickViewTest, TheFirstTriangleInIndexOrderWinsOverTheNearest) {
    const std::vector<float> positions = {-1, -1, 3, 1, -1, 3, 1, 1, 3, -1, -1, 1, 1, -1, 1, 1, 1, 1};
    MeshPickView view = ViewOf(positions, {0, 1, 2, 3, 4, 5}, {});
    view.FindSingleBone();
    float t = 1.0f;
    ASSERT_TRUE(view.HitBySegment({{0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 4.0f}}, Matrix::Identity(), t));
    EXPECT_FLOAT_EQ(t, 0.75f) << "the far square, listed first";
    t = 0.5f;
    EXPECT_TRUE(view.HitBySegment({{0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 4.0f}}, Matrix::Identity(), t));
    EXPECT_FLOAT_EQ(t, 0.25f) << "within the bound, the next one";
    t = 1.0f;
    EXPECT_FALSE(view.HitBySegment({{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}}, Matrix::Identity(), t));
    MeshPickView none = ViewOf(positions, {}, {});
    EXPECT_FALSE(none.HitBySegment({{0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, 4.0f}}, Matrix::Identity(), t));
}

// Bound to one bone, the segment is tested in the bone's space; a bone without an inverse gives no
// hit.
TEST(MeshPickViewTest, BoundViewsTestInTheBonesSpace) {
    MeshPickView view =
        ViewOf({-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0, 1, 2}, {{2, 255, 0, 0}, {2, 255, 0, 0}, {2, 255, 0, 0}});
    view.FindSingleBone();
    ASSERT_EQ(view.GetBone(), 2);
    Matrix bone = Matrix::Identity();
    bone.m[3][0] = 10.0f;  // the bone moved 10 along x
    float t = 1.0f;
    EXPECT_TRUE(view.HitBySegment({{10.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.0f}}, bone, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    t = 1.0f;
    EXPECT_FALSE(view.HitBySegment({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.0f}}, bone, t));
    Matrix flat = Matrix::Identity();
    flat.m[2][2] = 0.0f;
    t = 1.0f;
    EXPECT_FALSE(view.HitBySegment({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.0f}}, flat, t));
}

// Random triangles and segments: the view's answer is Embree's hit of the lowest triangle number.
TEST(MeshPickViewTest, HitsAgreeWithEmbreesFirstTriangle) {
    std::mt19937 random(181);
    std::uniform_real_distribution<float> place(-5.0f, 5.0f);
    // 200 triangles of their own corners.
    std::vector<float> corners(600 * 3);
    std::vector<uint16_t> triangles(600);
    for (size_t i = 0; i < corners.size(); ++i) {
        corners[i] = place(random);
    }
    for (uint16_t i = 0; i < triangles.size(); ++i) {
        triangles[i] = i;
    }
    MeshPickView view = ViewOf(corners, triangles, {});
    const EmbreeTriangles embree(corners, triangles);
    size_t hits = 0;
    for (int i = 0; i < 400; ++i) {
        const Segment ray{{place(random), place(random), place(random)}, {place(random), place(random), place(random)}};
        const std::vector<PeerHit> all = embree.AllHits(ray);
        const auto first = std::min_element(all.begin(), all.end(),
                                            [](const PeerHit& a, const PeerHit& b) { return a.triangle < b.triangle; });
        float t = 1.0f;
        const bool hit = view.HitBySegment(ray, Matrix::Identity(), t);
        EXPECT_EQ(hit, first != all.end()) << i;
        if (hit && first != all.end()) {
            EXPECT_NEAR(t, first->t, 1e-4f) << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 50u);
}

class MeshPickDataTest : public ::testing::Test {
protected:
    void TearDown() override { MeshDataMgr::Instance().ClearAll(); }
    MeshData* Load(const char* name) { return MeshDataMgr::Instance().LoadMeshData(name, true); }

    MeshFixtureFiles files;
};

// The mesh data gives usage 3's mesh a pick view, bound to its one bone; choosing another block
// for usage 3 builds the view again.
TEST_F(MeshPickDataTest, MeshesWithAPickingLevelGetTheirPicker) {
    MeshData* data = Load("aux.gim");
    ASSERT_NE(data, nullptr);
    IMeshPicker* picker = data->GetPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetBone(), 1) << "every vertex follows bone 1";
    EXPECT_EQ(picker->GetPositions().size(), 9u);
    EXPECT_EQ(picker->GetIndices(), (std::vector<uint16_t>{0, 1, 2}));
    data->SetUsageBlock(3, 1);
    ASSERT_NE(data->GetPicker(), nullptr);
    EXPECT_EQ(data->GetPicker()->GetBone(), IMeshPicker::kNoBone) << "the square has no skin";
    EXPECT_EQ(data->GetPicker()->GetPositions().size(), 12u);
    data->SetUsageBlock(3, 0xFFFF);
    EXPECT_EQ(data->GetPicker(), nullptr);
    data->Release();

    MeshData* mixed = Load("aux_levels.gim");
    ASSERT_NE(mixed, nullptr);
    ASSERT_NE(mixed->GetPicker(), nullptr);
    EXPECT_EQ(mixed->GetPicker()->GetBone(), IMeshPicker::kNoBone) << "a vertex also names bone 4";
    EXPECT_EQ(mixed->GetPicker()->GetBoneIndices().size(), 3u);
    mixed->Release();
}

// A skinned level of no vertices stores no bone arrays and a level of no colours no colour array;
// a table of no blocks and no usages is its two counts, and a byte short of them is refused.
TEST_F(MeshPickDataTest, LevelBlocksAndTablesReadAsWritten) {
    MeshData* data = Load("aux_levels.gim");
    ASSERT_NE(data, nullptr);
    const std::vector<AuxiliaryMesh>& levels = data->GetSections().GetAuxiliaryMeshes();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_TRUE(levels[0].positions.empty());
    EXPECT_TRUE(levels[0].boneIndices.empty());
    EXPECT_TRUE(levels[0].weights.empty());
    EXPECT_EQ(levels[1].positions.size(), 9u);
    EXPECT_TRUE(levels[1].colours.empty());
    EXPECT_EQ(levels[2].boneIndices.size(), 12u);
    EXPECT_EQ(data->GetUsageMesh(0).source, UsageMesh::kAuxiliary);
    EXPECT_EQ(data->GetUsageMesh(0).colours, nullptr);
    data->Release();

    // The empty table takes its 4 bytes: read from a file of exactly those after its offset, and
    // refused a byte short.
    const std::vector<uint8_t> table = ReadFixture("empty_table.bin");
    ASSERT_EQ(table.size(), 8u);
    for (size_t size : {table.size(), table.size() - 1}) {
        MeshSections sections;
        common::ByteCursor cursor(table.data(), size);
        EXPECT_EQ(sections.Read(cursor, table.data(), size), size == table.size()) << size;
        EXPECT_TRUE(sections.GetBlockOffsets().empty());
        EXPECT_TRUE(sections.GetUsageEntries().empty());
    }
    EXPECT_TRUE(files.log.Contains("usage entries do not fit the file"));
}

}  // namespace
}  // namespace zubo::world::testing
