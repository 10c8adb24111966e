// A loaded patch made ready on the recording device: a buffer pair, a geometry and a render context a part
// for each layer, in the queues and states of its layer; the parts a cover state, the scene's visibility
// test and the frustum leave drawn, in runs of adjacent index ranges (patch_fixtures.inc).
#include <gtest/gtest.h>

#include <map>

#include "engine/device/vertex_layout.h"
#include "engine/math3d/matrix4.h"
#include "engine/open_world/open_world_lod_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/open_world/qtm_file.h"
#include "engine/open_world/quad_tree_lod_node.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "patch_fixtures.inc"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world {
namespace {

// Names to indices, some of them hidden.
class IndexedScene final : public IPatchScene {
public:
    int32_t FindIndex(const std::string& name) override {
        asked.push_back(name);
        const auto found = indices.find(name);
        return found != indices.end() ? found->second : -1;
    }
    bool IsIndexVisible(int32_t index) override { return hidden.count(index) == 0; }
    std::map<std::string, int32_t> indices;
    std::set<int32_t> hidden;
    std::vector<std::string> asked;
};

// (layer, triangles, first index) of each draw.
using Draws = std::vector<std::array<uint32_t, 3>>;

class QuadTreeLodNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data->SetPath("ow");
        ASSERT_TRUE(data->Initialize());
        camera.SetPerspective(90.0f, 1.0f, 1.0f, 10000.0f);
        Look(-100.0f);
    }
    // The camera looks along +z from that z, across the parts at x and z 5 to 35.
    void Look(float z) {
        Matrix at = Matrix::Identity();
        at.SetTranslation({20.0f, 0.0f, z});
        camera.SetWorldMatrix(at);
    }
    std::shared_ptr<QuadTreeLodNode> Prepared(const std::vector<uint8_t>& opaque, const std::vector<uint8_t>& alpha) {
        folder.Write("5_12_7.qtm", opaque);
        folder.Write("5_12_7_alpha.qtm", alpha);
        auto task = OpenWorldLodTask::Create({12, 7, 5}, data);
        task->Load();
        std::shared_ptr<QuadTreeLodNode> node = task->TakeResult();
        if (node != nullptr) {
            node->BindSceneIds(scene);
            node->Prepare();
        }
        return node;
    }
    Draws Drawn(QuadTreeLodNode& node, const CoverMask& mask, CoverState state) {
        node.SetCover(mask, state);
        node.Cull(scene, camera.GetFrustum());
        testing::RecordingSink sink;
        node.Draw(sink, 7, 9);
        Draws draws;
        for (const render::RenderContext* context : sink.submitted) {
            EXPECT_EQ(context->GetSortKeys(), (std::array<uint32_t, 2>{7, 9}));
            const bool alpha = context->GetQueueId() == QuadTreeLodNode::kAlphaQueue;
            const PatchLayer& layer = alpha ? node.GetAlpha() : node.GetOpaque();
            EXPECT_EQ(context->GetGeometry().GetSource(), reinterpret_cast<uintptr_t>(layer.geometry));
            const std::vector<render::DrawRange>& ranges = context->GetGeometry().GetRanges();
            EXPECT_EQ(ranges.size(), 1u);
            if (ranges.empty())
                continue;
            const render::DrawRange& range = ranges[0];
            EXPECT_EQ(range[3], layer.vertexCount);
            draws.push_back({alpha ? 1u : 0u, range[1], range[4]});
        }
        return draws;
    }

    testing::HullRenderer renderer;
    zubo::testing::RecordingDevice device;
    testing::DistantFolder folder;
    IndexedScene scene;
    std::shared_ptr<OWLodRenderData> data = std::make_shared<OWLodRenderData>();
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
};

TEST_F(QuadTreeLodNodeTest, PreparationMakesEachLayersBuffersGeometryAndAContextAPart) {
    const auto node = Prepared(kPatchOpaque, kPatchAlphaTwoUv);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->IsPrepared());
    const PatchLayer& opaque = node->GetOpaque();
    const PatchLayer& alpha = node->GetAlpha();
    EXPECT_EQ(opaque.vertexBuffer->GetSize(), 40u * 20u);
    EXPECT_EQ(opaque.indexBuffer->GetSize(), 240u);
    EXPECT_EQ(alpha.vertexBuffer->GetSize(), 4u * 28u);
    EXPECT_EQ(alpha.indexBuffer->GetSize(), 12u);
    ASSERT_NE(opaque.geometry, nullptr);
    EXPECT_EQ(opaque.geometry->GetName(), "OpenWorld");
    EXPECT_EQ(alpha.geometry->GetName(), "OpenWorld_alpha");
    EXPECT_EQ(opaque.vertexCount, 40u);
    EXPECT_EQ(opaque.triangleCount, 40u);
    ASSERT_EQ(opaque.contexts.size(), 4u);
    ASSERT_EQ(alpha.contexts.size(), 1u);
    for (const render::RenderContext* context : opaque.contexts) {
        EXPECT_EQ(context->GetQueueId(), 0x35);
        EXPECT_EQ(context->GetPrimaryStates(), (std::pair<uint32_t, bool>{2, false}));
        EXPECT_STREQ(context->GetMaterial()->GetName(), "instance of shader\\openworldmesh.zfx::OpenWorldTech");
    }
    EXPECT_EQ(alpha.contexts[0]->GetQueueId(), 0x43);
    EXPECT_EQ(alpha.contexts[0]->GetPrimaryStates(), (std::pair<uint32_t, bool>{0, false}));
    // The contexts hold the materials; the node lets go of its own and of the read lists.
    EXPECT_EQ(opaque.material, nullptr);
    EXPECT_EQ(opaque.vertices, nullptr);
    EXPECT_EQ(opaque.indices, nullptr);
    EXPECT_EQ(alpha.vertices2, nullptr);
    // The layouts of one and two UV sets, as the vertices lie in the files.
    EXPECT_EQ(data->GetVertexLayout(5, false)->GetVertexSize(), 20u);
    EXPECT_EQ(data->GetVertexLayout(9, false)->GetVertexSize(), 28u);
}

// Parts 0, 1 and 3 (indices 0-30, 30-60 and 90-120) draw as two runs; the alpha part's id 0x105 is chunk 5.
TEST_F(QuadTreeLodNodeTest, TheCoverStateChoosesThePartsAndAdjacentPartsDrawAsOneRun) {
    const auto node = Prepared(kPatchOpaque, kPatchAlphaTwoUv);
    ASSERT_NE(node, nullptr);
    const std::vector<std::tuple<CoverMask, CoverState, Draws>> table = {
        {CoverMask().set(2), CoverState::kUncovered, {{0, 20, 0}, {0, 10, 90}, {1, 2, 0}}},
        {CoverMask().set(0).set(5), CoverState::kUncovered, {{0, 30, 30}}},
        {CoverMask().set(0).set(1).set(2).set(3), CoverState::kUncovered, {{1, 2, 0}}},
        {CoverMask().set(1), CoverState::kWhole, {{0, 40, 0}, {1, 2, 0}}},
        {CoverMask(), CoverState::kNothing, {}},
    };
    for (const auto& [mask, state, draws] : table)
        EXPECT_EQ(Drawn(*node, mask, state), draws) << mask.to_string().substr(250) << static_cast<int>(state);
    // Out of the frustum a partial patch draws none of its parts; a whole one is not tested part by part.
    Look(5000.0f);
    EXPECT_EQ(Drawn(*node, CoverMask(), CoverState::kUncovered), Draws{});
    EXPECT_EQ(Drawn(*node, CoverMask(), CoverState::kWhole), (Draws{{0, 40, 0}, {1, 2, 0}}));
}

TEST_F(QuadTreeLodNodeTest, AWholePatchWithAPartTheSceneHidesIsDrawnPartByPart) {
    scene.indices = {{"5_12_7_1", 11}, {"5_12_7_3", 13}, {"5_12_7_a261", 20}};
    scene.hidden = {11};
    const auto node = Prepared(kPatchOpaque, kPatchAlphaTwoUv);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(scene.asked, (std::vector<std::string>{"5_12_7_0", "5_12_7_1", "5_12_7_2", "5_12_7_3", "5_12_7_a261"}));
    EXPECT_EQ(node->GetOpaque().sceneIndices, (std::vector<int32_t>{-1, 11, -1, 13}));
    EXPECT_EQ(Drawn(*node, CoverMask(), CoverState::kWhole), (Draws{{0, 10, 0}, {0, 20, 60}, {1, 2, 0}}));
    EXPECT_EQ(node->GetState(), CoverState::kUncovered) << "for this frame";
    scene.hidden = {11, 20};
    EXPECT_EQ(Drawn(*node, CoverMask().set(3), CoverState::kUncovered), (Draws{{0, 10, 0}, {0, 10, 60}}));
    scene.hidden.clear();
    EXPECT_EQ(Drawn(*node, CoverMask(), CoverState::kWhole), (Draws{{0, 40, 0}, {1, 2, 0}}));
}

// A patch of sixteen chunks a side: chunk 40's bit hides chunk 40 only, not chunk 8.
TEST_F(QuadTreeLodNodeTest, ChunkBitsBeyondThirtyTwoStayApart) {
    QtmMesh mesh;
    mesh.header = {1, 3, 6, 20, 2, {1.0f, 1.0f, 1.0f}};
    mesh.parts = {{8, 0, 3, {20.0f, 0.0f, 20.0f}, {1.0f, 1.0f, 1.0f}}, {40, 3, 3, {21.0f, 0.0f, 20.0f}, {1, 1, 1}}};
    mesh.vertices.resize(3);
    mesh.indices = {0, 1, 2, 2, 1, 0};
    const auto node = Prepared(WriteQtmFile(mesh), {});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Drawn(*node, CoverMask().set(40), CoverState::kUncovered), (Draws{{0, 1, 0}}));
    EXPECT_EQ(Drawn(*node, CoverMask().set(8), CoverState::kUncovered), (Draws{{0, 1, 3}}));
}

}  // namespace
}  // namespace zubo::world
