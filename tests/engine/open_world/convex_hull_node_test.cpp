// A loaded distant object made ready on the recording device: render queues by technique, packed trees
// laid out on their packed layout, trees without a layout of their size left out, ranges of adjacent leaves merged
// and leaves outside the visible set hidden, and visible sets at random points against a Python walk of
// the same tree (distant_fixtures.inc).
#include <gtest/gtest.h>

#include "distant_fixtures.inc"
#include "engine/device/vertex_layout.h"
#include "engine/math3d/matrix4.h"
#include "engine/open_world/convex_hull_task.h"
#include "engine/open_world/ow_lod_render_data.h"
#include "engine/render/camera_base.h"
#include "engine/render/render_context.h"
#include "tests/engine/open_world/distant_test_support.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_device/recording_resources.h"

namespace zubo::world {
namespace {

using testing::RecordingSink;

// Loads small distant-object files from a scratch folder, prepares the resulting node on a
// recording device and checks what it would draw. Fixture bytes go through a ConvexHullTaskImp
// into a ConvexHullNode, whose render trees, draw list and submitted contexts are then compared
// with known values. The tests keep one order: id tables before a load, Prepare before Cull, and
// Cull before Draw, which submits what the last Cull kept. Renderer, device, folder and shared
// data belong to the fixture, so each test starts with new ones.
class ConvexHullNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data->SetPath("ow");
        ASSERT_TRUE(data->Initialize());
        // The trees of kVersion2 ask for material 3, and a load that can't find its material ends
        // without a node, so this table has to be in the folder before LoadIdTables runs.
        folder.Write("res_material_id_table.txt", std::string("3 shader\\custom.zfx\r\n"));
        ASSERT_TRUE(data->LoadIdTables());
        camera.SetPerspective(90.0f, 1.0f, 1.0f, 10000.0f);
        Look(0.0f, 0.0f);
    }
    // The camera 60 units in front of the trees' plane at height y, looking along +z.
    void Look(float y, float fov) {
        // A fov of zero keeps the current projection and stands 60 units back; another value
        // replaces the projection and moves the camera up to 20 units.
        if (fov != 0.0f)
            camera.SetPerspective(fov, 1.0f, 1.0f, 10000.0f);
        Matrix at = Matrix::Identity();
        at.SetTranslation({0.0f, y, fov != 0.0f ? -20.0f : -60.0f});
        camera.SetWorldMatrix(at);
    }
    std::shared_ptr<ConvexHullNode> Prepared(const std::string& file, const std::vector<uint8_t>& bytes,
                                             bool detail = false) {
        // The task derives its file from tower_1 and the detail flag, so file must be
        // tower_lod.abts, or tower_detail.abts when detail is set.
        folder.Write(file, bytes);
        auto task = ConvexHullTaskImp::Create("tower_1", data, detail);
        task->Load();
        std::shared_ptr<ConvexHullNode> node = task->GetResult();
        // A failed load gives a null node, which is handed back as it is so that the calling test
        // can assert on it.
        if (node != nullptr)
            node->Prepare();
        return node;
    }

    // Declared first, so it is installed before the other members are built and removed only after
    // they are gone; it owns the materials and textures that the data and the nodes point to.
    testing::HullRenderer renderer;
    zubo::testing::RecordingDevice device;
    testing::DistantFolder folder;
    std::shared_ptr<OWLodRenderData> data = std::make_shared<OWLodRenderData>();
    render::CameraBase camera{render::DepthRange::MinusOneToOne, nullptr};
};

TEST_F(ConvexHullNodeTest, PreparationMakesBuffersAndContextsInTheQueueOfTheTechnique) {
    const auto node = Prepared("tower_lod.abts", kVersion2);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->IsPrepared());
    // Prepare turns the loaded trees into render trees and leaves the loaded list empty.
    EXPECT_TRUE(node->GetLoadedTrees().empty());
    const auto& trees = node->GetRenderTrees();
    ASSERT_EQ(trees.size(), 2u);
    // 202: queue 0x40, blended, drawn from both sides; 800: queue 0x47, not blended.
    EXPECT_EQ(trees[0].queue, 0x40);
    EXPECT_TRUE(trees[0].blended);
    EXPECT_EQ(trees[1].queue, 0x47);
    EXPECT_FALSE(trees[1].blended);
    ASSERT_EQ(trees[0].contexts.size(), 1u);
    EXPECT_EQ(trees[0].contexts[0]->GetQueueId(), 0x40);
    EXPECT_EQ(trees[0].contexts[0]->GetPrimaryStates().first, 0u);
    EXPECT_EQ(trees[1].contexts[0]->GetPrimaryStates().first, 2u);
    EXPECT_EQ(trees[0].contexts[0]->GetMaterial(), trees[0].material.get());
    // Tree 0 has 4 vertices of 20 bytes and 6 indices of 2 bytes, giving 80 and 12; tree 1 has 3
    // vertices of 28 bytes, giving 84.
    EXPECT_EQ(trees[0].vertexBuffer->GetSize(), 80u);
    EXPECT_EQ(trees[0].indexBuffer->GetSize(), 12u);
    EXPECT_EQ(trees[1].vertexBuffer->GetSize(), 84u);
    // The queue alone does not settle blending: 201 and 301 share queue 0x60, yet only 201 is
    // blended.
    const std::vector<std::pair<uint32_t, std::pair<uint8_t, bool>>> queues = {
        {200, {0x30, false}}, {201, {0x60, true}},  {301, {0x60, false}}, {401, {0x60, true}},
        {403, {0x40, true}},  {801, {0x60, false}}, {999, {0x30, false}}};
    for (const auto& [technique, queue] : queues)
        EXPECT_EQ(TechniqueQueue(technique), queue) << technique;
}

TEST_F(ConvexHullNodeTest, PackedTreesTakeThePackedLayoutAndFormatsWithoutOneAreLeftOut) {
    const auto node = Prepared("tower_lod.abts", kPackedAnd4105);
    ASSERT_NE(node, nullptr);
    // Leaving a tree out does not fail the node: the packed tree stays and the other one only
    // leaves a log line.
    ASSERT_EQ(node->GetRenderTrees().size(), 1u);
    EXPECT_EQ(folder.files.log.Count("vertex format 4105 (unpacked) has no layout of its size"), 1u);
    // The ten tight bytes of a packed vertex (three halves, two halves) at the layout's aligned offsets.
    const auto* buffer =
        static_cast<zubo::testing::RecordingVertexBuffer*>(node->GetRenderTrees()[0].vertexBuffer.Get());
    std::vector<uint8_t> expected;
    // The source bytes count up from 0, ten to a vertex, so vertex 1 becomes 10 to 15, two zero
    // bytes, then 16 to 19. The padding moves the second element from offset 6 to offset 8 and
    // makes the vertex 12 bytes.
    for (uint8_t vertex = 0; vertex < 4; ++vertex) {
        for (uint8_t k = 0; k < 6; ++k)
            expected.push_back(static_cast<uint8_t>(10 * vertex + k));
        expected.insert(expected.end(), {0, 0});
        for (uint8_t k = 6; k < 10; ++k)
            expected.push_back(static_cast<uint8_t>(10 * vertex + k));
    }
    EXPECT_EQ(buffer->Bytes(), expected);
    EXPECT_EQ(data->GetVertexLayout(5, true)->GetVertexSize(), 12u);
    EXPECT_EQ(data->GetVertexLayout(5, false)->GetVertexSize(), 20u);
    EXPECT_EQ(data->GetVertexLayout(5, true), data->GetVertexLayout(5, true));
    // Every format with a layout of its own matches its size, packed or not.
    for (uint32_t format : {5u, 9u, 265u, 777u, 1033u, 3081u, 8201u}) {
        // FileVertexSize is the tight size in the file, not the padded one of the layout: for
        // packed format 5 it has to be 10, although the layout above takes 12.
        for (bool packed : {false, true})
            EXPECT_EQ(FileVertexSize(format, packed), AbtsVertexSize(format, packed)) << format << packed;
    }
    EXPECT_NE(FileVertexSize(4105, false), AbtsVertexSize(4105, false));
    EXPECT_NE(FileVertexSize(4105, true), AbtsVertexSize(4105, true));
}

TEST_F(ConvexHullNodeTest, AdjacentLeavesDrawAsOneRangeAndUnlistedLeavesAreHidden) {
    const auto node = Prepared("tower_lod.abts", kVersion2);
    ASSERT_NE(node, nullptr);
    // Reduces the current draw list to tree index, triangle count and first index. It reads the
    // list anew at each call, so it shows the result of the latest Cull.
    auto ranges = [&] {
        std::vector<std::array<uint32_t, 3>> out;
        for (const auto& [tree, range] : node->GetDrawList())
            out.push_back({static_cast<uint32_t>(tree - node->GetRenderTrees().data()), range[1], range[4]});
        return out;
    };
    using Ranges = std::vector<std::array<uint32_t, 3>>;
    // An empty id set hides nothing. Leaves 10 and 11 hold one triangle each and lie next to each
    // other in the index buffer, so they merge into one range of 2 triangles from index 0.
    node->Cull(camera.GetFrustum(), {});
    EXPECT_EQ(ranges(), (Ranges{{0, 2, 0}, {1, 1, 0}}));
    // Without leaf 10 the range of tree 0 starts at leaf 11, three indices in. Leaf 20 belongs to
    // tree 1, which is why that tree drops out of the next call.
    node->Cull(camera.GetFrustum(), {11, 20});
    EXPECT_EQ(ranges(), (Ranges{{0, 1, 3}, {1, 1, 0}}));
    node->Cull(camera.GetFrustum(), {10});
    EXPECT_EQ(ranges(), (Ranges{{0, 1, 0}}));
    // A narrow view of the upper half sees leaf 11 and not leaf 10.
    Look(5.0f, 20.0f);
    // At 20 units a 20 degree view reaches about 3.5 units up and down, so it covers heights of
    // roughly 1.5 to 8.5.
    node->Cull(camera.GetFrustum(), {});
    EXPECT_EQ(ranges(), (Ranges{{0, 1, 3}, {1, 1, 0}}));
    Look(5000.0f, 20.0f);
    node->Cull(camera.GetFrustum(), {});
    EXPECT_TRUE(ranges().empty());

    Look(0.0f, 90.0f);
    node->Cull(camera.GetFrustum(), {});
    RecordingSink sink;
    // The two numbers come back as the sort keys of the submitted context.
    node->Draw(sink, 7, 9);
    ASSERT_EQ(sink.submitted.size(), 2u);
    const render::RenderContext* first = sink.submitted[0];
    EXPECT_EQ(first, node->GetRenderTrees()[0].contexts[0]);
    EXPECT_EQ(first->GetSortKeys(), (std::array<uint32_t, 2>{7, 9}));
    // The geometry source is the address of the tree's own geometry, which ties the context to its
    // tree.
    EXPECT_EQ(first->GetGeometry().GetSource(), reinterpret_cast<uintptr_t>(node->GetRenderTrees()[0].geometry));
}

TEST_F(ConvexHullNodeTest, VisibleSetsAtRandomPointsMatchAWalkOfTheSameTree) {
    folder.Write("tower_detail.pre", kPre);
    folder.Write("tower_detail.abts", kVersion2);
    // Prepared is not used here because the node has to be queried once before Prepare has run.
    auto task = ConvexHullTaskImp::Create("tower_1", data, true);
    task->Load();
    const auto node = task->GetResult();
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->HasVisibleSet());
    std::set<uint16_t> ids;
    node->QueryVisibleSet({1, 2, 3}, ids);
    EXPECT_TRUE(ids.empty()) << "not prepared yet";
    node->Prepare();
    ASSERT_EQ(kPrePoints.size(), kPreExpected.size());
    size_t filled = 0;
    for (size_t i = 0; i < kPrePoints.size(); ++i) {
        // Cleared so that each point is compared with its own ids only.
        ids.clear();
        node->QueryVisibleSet({kPrePoints[i][0], kPrePoints[i][1], kPrePoints[i][2]}, ids);
        // The set hands its ids over in ascending order, so the expected lists must be sorted and
        // free of duplicates.
        EXPECT_EQ(std::vector<uint16_t>(ids.begin(), ids.end()), kPreExpected[i]) << i;
        filled += ids.empty() ? 0 : 1;
    }
    // Keeps the comparison meaningful: if nearly all answers were empty, the loop could pass
    // without testing the walk.
    EXPECT_GT(filled, 150u);
    // The LOD version reads no visible set.
    folder.Write("tower_lod.abts", kVersion2);
    EXPECT_FALSE(Prepared("tower_lod.abts", kVersion2)->HasVisibleSet());
}

}  // namespace
}  // namespace zubo::world
