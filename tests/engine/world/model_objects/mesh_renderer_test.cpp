/*
 * Checks how a renderer keeps one render segment for each mesh of a model: their order and back
 * references, what removing, clearing and resetting leave behind, and when a segment uses the
 * shared vertex layout. Some tests read the model's own renderer, which follows the model's mesh
 * calls; others build a second renderer on the same model and hand it segments directly. The
 * layout test writes the global world switches, which the fixture copies before a test body runs
 * and puts back after it.
 */
#include <gtest/gtest.h>

#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_test_support.h"

namespace zubo::world::testing {
namespace {

// Puts the world switches back as they were.
class MeshRendererTest : public ModelTest {
protected:
    void TearDown() override {
        GetWorldSwitches() = saved;
        ModelTest::TearDown();
    }

    const WorldSwitches saved = GetWorldSwitches();
};

// Names body.gim, so the test that counts this message has to run on a model of that mesh.
const char* const kInstancingMessage = "don't use instancing on non-static object body.gim!!";

// The rows fit one rule: a segment with primary streams is shared unless merging is on, wantShared
// is true and its data is not instanced under hardware or shader instancing. A warning comes when
// instancing data ends up not shared, as in the last two rows.
TEST_F(MeshRendererTest, TheSharedLayoutRule) {
    struct SharingCase {
        bool primaryStreams;
        bool mergeStaticModel;
        bool wantShared;
        bool hardwareInstancing;
        bool shaderInstancing;
        bool instancingData;
        bool shared;
        bool warned;
    };
    const SharingCase cases[] = {
        {true, true, true, false, false, false, false, false},    // merged with the static models
        {true, true, false, false, false, false, true, false},    // sharing not wanted: nothing to merge
        {true, false, true, false, false, false, true, false},    // merging off
        {false, false, true, false, false, false, false, false},  // secondary streams stay private
        {true, true, true, true, false, true, true, false},       // instanced data is never merged
        {true, true, true, false, true, true, true, false},       // nor under shader instancing
        {true, true, true, false, false, true, false, true},      // instanced data merged: warned
        {false, false, true, false, true, true, false, true},     // instanced data private: warned
    };
    Model* model = Create("body.gim");
    MeshSegment& segment = *model->GetSegment(0);
    MeshVertexData& data = *segment.GetVertexData();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SharingCase& c = cases[i];
        // Switches, streams and flag are set before AddSegment, because the renderer settles the
        // layout while adding.
        GetWorldSwitches().mergeStaticModel = c.mergeStaticModel;
        GetWorldSwitches().hardwareInstancing = c.hardwareInstancing;
        GetWorldSwitches().shaderInstancing = c.shaderInstancing;
        segment.SetPrimaryStreams(c.primaryStreams);
        data.SetFlag(MeshVertexData::kHwInstancingEnable, c.instancingData);
        // The log keeps growing over the rows, so a row is judged by the difference: the last row
        // warns although the row before it already logged the same text.
        const size_t warnings = files.log.Count(kInstancingMessage);
        MeshRenderer renderer(*model);
        renderer.AddSegment(segment, c.wantShared);
        ASSERT_EQ(renderer.GetSegmentCount(), 1u) << i;
        EXPECT_EQ(renderer.GetRenderSegment(0)->IsShared(), c.shared) << i;
        EXPECT_EQ(renderer.IsSharedLayout(), c.shared) << i;
        EXPECT_EQ(files.log.Count(kInstancingMessage), warnings + (c.warned ? 1 : 0)) << i;
    }
    // The flag sits on the vertex data and not on the renderers, so it would still be set after
    // the last row.
    data.SetFlag(MeshVertexData::kHwInstancingEnable, false);
    segment.SetPrimaryStreams(true);
    model->Release();
}

TEST_F(MeshRendererTest, EachMeshOfAModelGetsARenderSegment) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    const MeshRenderer& renderer = model->GetMeshRenderer();
    ASSERT_EQ(renderer.GetSegmentCount(), 2u);
    EXPECT_TRUE(renderer.IsDirty());
    for (uint32_t i = 0; i < 2; ++i) {
        // Addresses are compared: a render segment refers to the model's own segment, not to a
        // copy.
        EXPECT_EQ(&renderer.GetRenderSegment(i)->GetSegment(), model->GetSegment(i)) << i;
        EXPECT_EQ(&renderer.GetRenderSegment(i)->GetRenderer(), &renderer) << i;
    }
    EXPECT_EQ(renderer.GetRenderSegment(2), nullptr);
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i)
        EXPECT_EQ(model->GetSubMesh(i)->GetRenderer(), &renderer) << i;
    model->Release();
}

TEST_F(MeshRendererTest, RefusedMeshesAddNoRenderSegment) {
    Model* model = Create("body.gim");
    EXPECT_FALSE(model->LoadMeshFile("body.gim"));
    MeshData* clash = Load("clash.gim");
    EXPECT_FALSE(model->AddMesh(clash));
    clash->Release();
    EXPECT_EQ(model->GetMeshRenderer().GetSegmentCount(), 1u);
    model->Release();
}

TEST_F(MeshRendererTest, ResetEmptiesTheRendererAndMeshesCanComeBack) {
    Model* model = Create("body.gim");
    model->Reset();
    EXPECT_EQ(model->GetMeshRenderer().GetSegmentCount(), 0u);
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    ASSERT_EQ(model->GetMeshRenderer().GetSegmentCount(), 1u);
    // Numbering starts afresh after a reset, so the head takes index 0.
    EXPECT_EQ(&model->GetMeshRenderer().GetRenderSegment(0)->GetSegment(), model->GetSegment(0));
    model->Release();
}

TEST_F(MeshRendererTest, RemovingASegmentKeepsTheOthersInOrder) {
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    ASSERT_TRUE(model->AddMeshFile("armed.gim"));
    MeshRenderer renderer(*model);
    for (uint32_t i = 0; i < 3; ++i)
        renderer.AddSegment(*model->GetSegment(i), true);
    // 3 is the first index past the end; such a removal changes nothing.
    for (uint32_t outOfRange : {3u, 100u}) {
        renderer.RemoveSegment(outOfRange);
        EXPECT_EQ(renderer.GetSegmentCount(), 3u) << outOfRange;
    }
    renderer.RemoveSegment(1);
    ASSERT_EQ(renderer.GetSegmentCount(), 2u);
    EXPECT_EQ(&renderer.GetRenderSegment(0)->GetSegment(), model->GetSegment(0));
    // The model's segment 2 moves down to index 1.
    EXPECT_EQ(&renderer.GetRenderSegment(1)->GetSegment(), model->GetSegment(2));
    EXPECT_TRUE(renderer.IsDirty());
    // The local renderer is destroyed after the model is released, so it is emptied while the
    // segments still exist.
    renderer.Clear();
    EXPECT_EQ(renderer.GetSegmentCount(), 0u);
    EXPECT_EQ(renderer.GetRenderSegment(0), nullptr);
    model->Release();
}

}  // namespace
}  // namespace zubo::world::testing
