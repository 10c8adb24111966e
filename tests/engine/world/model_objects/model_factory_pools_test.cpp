/*
 * Follows the model factory's vertex pools and its instance vertex format from their making to
 * their loss, through the factory's own Clear or through the renderer releasing its buffers. The
 * tests change process-wide switches and renderer globals, which the fixture saves when it is
 * built and puts back at teardown. The last test depends on its order: the pools go first, and the
 * model that had a block in one of them is released afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/vertex_layout.h"
#include "engine/render/renderer_globals.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model_objects/mesh_render_segment.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world::testing {
namespace {

// The factory's vertex pools and its instance vertex format; the switches go back as they were.
class ModelFactoryPoolsTest : public ModelTest {
protected:
    // Runs even when an ASSERT ends the test early, so a changed switch does not leak into the
    // next test.
    void TearDown() override {
        GetWorldSwitches().mergeStaticModel = savedMerge;
        render::SetRendererGlobals(savedGlobals);
        ModelTest::TearDown();
    }

    // A vertex of three position floats. Each call builds a new layout object, so two requests
    // meet in the same pool only if the factory compares formats by content and not by pointer.
    static render::VertexFormatDesc PositionsOnly() {
        device::VertexDeclaration declaration;
        declaration.AddElement(device::kUsagePosition, device::kComponentFloat, 3, 0, false, false);
        return {std::make_shared<const device::VertexLayout>(declaration), nullptr, 1};
    }

    // Both members are initialised with the fixture, before the test body can change a switch.
    bool savedMerge = GetWorldSwitches().mergeStaticModel;
    render::RendererGlobals savedGlobals = render::GetRendererGlobals();
};

TEST_F(ModelFactoryPoolsTest, InitMakesTheInstanceFormatAndClearDropsIt) {
    ModelFactory& factory = ModelFactory::Instance();
    ASSERT_TRUE(factory.Init());
    render::VertexFormat* format = factory.GetVertexFormat();
    ASSERT_NE(format, nullptr);
    ASSERT_EQ(format->GetElementCount(), 3u);
    // One element for each row of the instance data, at the texture coordinate usages 4, 5 and 6.
    for (uint32_t row = 0; row < 3; ++row) {
        const device::VertexElement element = format->GetLayout()->GetDeclaration().GetElement(row);
        EXPECT_EQ(element.Usage(), device::kUsageTexCoord0 + 4 + row);
        EXPECT_EQ(element.ComponentType(), device::kComponentFloat);
        EXPECT_EQ(element.ComponentCount(), 4u);
    }
    // 3 elements of 4 floats at 4 bytes each make 48 bytes.
    EXPECT_EQ(format->GetStreamStride(0), 48u);
    EXPECT_TRUE(format->GetLayout()->GetStream(0).instanced);
    ASSERT_TRUE(factory.Init());
    // A second Init succeeds and keeps the format it finds, so pointers handed out earlier stay
    // good.
    EXPECT_EQ(factory.GetVertexFormat(), format);

    Model* model = Create("head.gim");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetVertexFormat(), format);
    model->Release();
    factory.Clear();
    EXPECT_EQ(factory.GetVertexFormat(), nullptr);
}

TEST_F(ModelFactoryPoolsTest, InstancePoolsTakeTheBatchingSwitchAndResetRepacksEveryPool) {
    ModelFactory& factory = ModelFactory::Instance();
    GetWorldSwitches().mergeStaticModel = true;
    // A copy of the saved globals with one field changed, so the other settings stay as they were.
    render::RendererGlobals batching = savedGlobals;
    batching.dynamicBatching = true;
    render::SetRendererGlobals(batching);
    auto* plain = static_cast<render::VertexPool*>(factory.GetVertexPool(PositionsOnly(), false));
    // The same format with the other flag must lead to a pool of its own, since only the instance
    // pool follows the batching switch.
    auto* instanced = static_cast<render::VertexPool*>(factory.GetVertexPool(PositionsOnly(), true));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(instanced, nullptr);
    EXPECT_NE(plain, instanced);
    EXPECT_EQ(factory.GetVertexPool(PositionsOnly(), true), instanced);
    EXPECT_FALSE(plain->IsPackedByDrawList());
    EXPECT_TRUE(instanced->IsPackedByDrawList());

    // Taking and freeing a block leaves each pool unpacked. Without this step the checks after the
    // reset could pass with the reset doing nothing.
    for (render::VertexPool* pool : {plain, instanced}) {
        const int32_t block = pool->AllocBlock(3, 1);
        // A negative index would mean that no block was given.
        ASSERT_GE(block, 0);
        pool->FreeBlock(block);
        EXPECT_FALSE(pool->IsPacked());
    }
    factory.ResetVertexPools();
    EXPECT_TRUE(plain->IsPacked());
    EXPECT_TRUE(instanced->IsPacked());
    factory.Clear();
    EXPECT_EQ(factory.GetVertexPoolCount(), 0u);
}

// The renderer lets every vertex pool go at its shut-down, the factory's among them. A model released after
// that, as a script's may be, frees nothing into them, and the factory makes new ones for later models.
TEST_F(ModelFactoryPoolsTest, AModelReleasedAfterTheRendererLetThePoolsGoReachesNone) {
    GetWorldSwitches().mergeStaticModel = false;
    // Declared before the scene and the root, and so destroyed after them.
    zubo::testing::RecordingDevice device;
    ModelFactory& factory = ModelFactory::Instance();
    Journal journal;
    ModelServicesScene scene(journal);
    SceneRootStandIn root(scene);
    // Hands the model back as the result and its node through the reference. The checks are
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    auto place = [&](SpaceNode*& node) {
        Model* model = Create("head.gim");
        node = SpaceNode::Create("holder");
        EXPECT_TRUE(node->AttachObject(model));
        EXPECT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
        EXPECT_TRUE(model->RefreshVisibility());
        return model;
    };
    SpaceNode* early = nullptr;
    Model* first = place(early);
    // A reference into the living model, read again after the pools are gone. It is valid only
    // until the node is released, which takes the model along.
    const MeshBlockLayout& layout = first->GetMeshRenderer().GetRenderSegment(0)->GetLayout();
    ASSERT_NE(layout.GetPool(), nullptr);
    const uint32_t generation = factory.GetVertexPoolGeneration();

    // The pools go while the first model still has its layout, which must then report no pool
    // rather than a stale pointer.
    render::VertexBufferMgr::Instance().ReleaseAll();
    EXPECT_EQ(layout.GetPool(), nullptr) << "gone with the renderer";
    // The generation moves on by one when the pools are let go, so a number noted earlier no
    // longer matches.
    EXPECT_EQ(factory.GetVertexPoolGeneration(), generation + 1);
    EXPECT_EQ(factory.GetVertexPoolCount(), 0u);
    // The case under test: the model goes after its pool, and its release must not try to give the
    // block back.
    ASSERT_TRUE(root->RemoveChild(early));
    early->Release();

    SpaceNode* late = nullptr;
    Model* second = place(late);
    const MeshBlockLayout& again = second->GetMeshRenderer().GetRenderSegment(0)->GetLayout();
    ASSERT_NE(again.GetPool(), nullptr);
    EXPECT_GE(second->GetMeshRenderer().GetBlock(*second->GetSubMesh(0)), 0) << "a block of a new pool";
    // The count was 0 after the release, so this one pool was made for the second model.
    EXPECT_EQ(factory.GetVertexPoolCount(), 1u);
    ASSERT_TRUE(root->RemoveChild(late));
    late->Release();
}

}  // namespace
}  // namespace zubo::world::testing
