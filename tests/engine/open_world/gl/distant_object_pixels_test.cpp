// A distant object's tree loaded by its task, prepared by the renderer's preparation queue and drawn on
// llvmpipe with the game's open-world mesh effect after a world scene's pass: the frame equals numpy's
// rasterisation of the tree's triangles in its texture's colour
// (tests/engine/render/vertex/gl/fixtures/triangle_raster_reference.py), and a leaf outside the visible
// set leaves its triangle out.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "distant_fixtures.inc"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/world/gl/model_scene_fixture.h"

namespace zubo::world {
namespace {

constexpr float kStone[3] = {60.0f, 140.0f, 220.0f};

class DistantObjectPixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ServeSampleFiles(
            *res, "shader",
            {"openworldmesh.zfx", "openworldmesh_alpha.zfx", "openworldmesh_gl.vs", "openworldmesh_gl.ps"});
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        res->Write("ow/stone.dds", SolidDds(60, 140, 220, 255), 0);
        res->Write("ow/res_id_table.txt", "100 stone.dds\r\n", 0);
        res->Write("ow/res_material_id_table.txt", "3 shader\\openworldmesh.zfx\r\n", 0);
        res->Write("ow/hill_lod.abts", std::string(kPixelTree.begin(), kPixelTree.end()), 0);
        data->SetPath("ow");
        ASSERT_TRUE(data->Initialize());
        ASSERT_TRUE(data->LoadIdTables());
        constexpr float kScale = 12.0f;
        camera->SetOrtho(kWidth / kScale, kHeight / kScale, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 0.0f, -20.0f}, Vector3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
        scene->GetEnvironment().backgroundColor = 0xFF000000;
    }
    void TearDown() override {
        node.reset();
        data.reset();
        ScenePixelsTest::TearDown();
    }
    void DrawAfterScene() override {
        if (node == nullptr || !node->IsPrepared())
            return;
        node->Cull(camera->GetRenderCamera()->GetFrustum(), visible);
        node->Draw(*scene->GetSceneContext(), 0, 0);
    }
    // The frame against numpy's picture of the triangles listed (first index of each).
    void ExpectTriangles(const std::vector<uint8_t>& pixels, std::initializer_list<int> firsts) {
        const std::vector<float> screen =
            ProjectedPoints(Matrix(), *camera->GetRenderCamera(), kPixelPositions.data(), kPixelPositions.size() / 3);
        ASSERT_EQ(screen.size(), kPixelPositions.size() / 3 * 2);
        std::vector<float> inputs = {kWidth, kHeight};
        for (int first : firsts) {
            for (int k = 0; k < 3; ++k) {
                const uint16_t index = kPixelIndices[static_cast<size_t>(first + k)];
                inputs.insert(inputs.end(), {screen[2 * index], screen[2 * index + 1]});
            }
            inputs.insert(inputs.end(), std::begin(kStone), std::end(kStone));
        }
        const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 1);
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_GT(coloured, 1000);
        EXPECT_EQ(wrong, 0);
    }

    std::shared_ptr<OWLodRenderData> data = std::make_shared<OWLodRenderData>();
    std::shared_ptr<ConvexHullNode> node;
    std::set<uint16_t> visible;
};

TEST_F(DistantObjectPixelsTest, TheTreeDrawsAsNumpyRasterisesItsTriangles) {
    auto task = ConvexHullTaskImp::Create("hill_3_4", data, false);
    task->Load();
    ASSERT_EQ(task->GetProgress(), 0);
    node = task->GetResult();
    ASSERT_NE(node, nullptr);
    // The instance of the table material holds the tree's texture in its diffuse slot.
    render::IMaterial* material = node->GetLoadedTrees()[0].material.get();
    ASSERT_NE(material->GetTexture(common::HashString("Tex0")), nullptr);
    renderer->PrepareRenderData(node.get());
    Frame();
    ASSERT_TRUE(node->IsPrepared());
    ASSERT_EQ(node->GetRenderTrees().size(), 1u);
    ExpectTriangles(Frame(), {0, 3, 6});
    ASSERT_EQ(node->GetDrawList().size(), 1u) << "the two leaves' ranges follow each other";
    // Leaf 1 (the quad) alone is in the visible set.
    visible = {1};
    ExpectTriangles(Frame(), {0, 3});
}

}  // namespace
}  // namespace zubo::world
