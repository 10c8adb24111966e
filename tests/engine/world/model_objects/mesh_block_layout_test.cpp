// Layouts, blocks and draws of the mesh renderer on a recording vertex pool.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/device/vertex_layout.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/world/model_objects/mesh_block_layout.h"
#include "engine/world/model_objects/mesh_renderer.h"
#include "engine/world/model/clothing_data_provider.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/model_test_support.h"
#include "tests/support/null_scene_context.h"

namespace zubo::world::testing {
namespace {

using namespace device;

// Notes each block's size, copies, class words, commit and provider; can refuse the next allocation.
class RecordingPool final : public render::IVertexPool {
public:
    // What the pool was told about one block. FreeBlock erases the entry, so the size of the map
    // tells how many blocks are still allocated.
    struct Block {
        uint32_t vertices = 0;
        uint32_t primitives = 0;
        uint32_t repeat = 0;
        uint32_t low = 0;
        uint32_t high = 0;
        uint32_t commit = 0;
        bool provider = false;
        std::set<uint32_t> dirtyStreams;
        bool dirtyIndices = false;
    };

    void Release() override {}
    render::VertexFormat* GetFormat() override { return nullptr; }
    bool IsRestored(uint32_t) override { return true; }
    int32_t AllocBlock(uint32_t vertexCount, uint32_t primitiveCount) override {
        // The refusal clears itself, so just one allocation fails and a retry succeeds without the
        // test resetting anything.
        if (refuse) {
            refuse = false;
            return -1;
        }
        blocks[next].vertices = vertexCount;
        blocks[next].primitives = primitiveCount;
        // Ids count up and are not handed out again, even after FreeBlock. A test can therefore
        // tell a new block from a kept one by comparing ids.
        return next++;
    }
    void FreeBlock(int32_t block) override { freed.push_back(block), blocks.erase(block); }
    void ClearBlocks() override {}
    bool SetElementData(int32_t, uint32_t, const void*) override { return true; }
    bool SetStreamData(int32_t, uint32_t, const void*) override { return true; }
    void SetIndexData(int32_t, const uint16_t*, uint32_t) override {}
    void SetDataProvider(int32_t block, std::unique_ptr<render::IBlockDataProvider> provider) override {
        // Only the fact that a provider came is kept. The provider is owned by the parameter and
        // destroyed with it, so nothing here may call it later.
        blocks[block].provider = provider != nullptr;
    }
    void Commit(int32_t block, uint32_t flags) override { blocks[block].commit = flags; }
    void Rearrange(uint32_t) override {}
    void RearrangeAll() override {}
    void MarkBlockDirty(int32_t) override {}
    void MarkStreamDirty(int32_t block, uint32_t stream) override { blocks[block].dirtyStreams.insert(stream); }
    void MarkIndicesDirty(int32_t block) override { blocks[block].dirtyIndices = true; }
    void PrepareDraw() override {}
    void SetPackByDrawList(bool) override {}
    void AddToDrawList(const int32_t*, uint32_t) override {}
    void SetBlockClass(int32_t block, uint32_t low, uint32_t high) override {
        blocks[block].low = low;
        blocks[block].high = high;
    }
    void SetBlockRepeat(int32_t block, uint32_t count) override { blocks[block].repeat = count; }
    void EnableDrawStatistics() override {}
    void* GetMappedElementPointer(int32_t, uint32_t) override { return nullptr; }
    void SetStreamRecordFlag(uint8_t, int32_t, uint32_t) override {}

    std::map<int32_t, Block> blocks;
    std::vector<int32_t> freed;
    int32_t next = 0;
    bool refuse = false;
};

class RecordingPools final : public IModelVertexPools {
public:
    // Notes which declaration was asked for, so a test sees both the layout and the number of
    // requests. Each request gets the same pool, so blocks of different layouts share one sequence
    // of ids.
    render::IVertexPool* GetVertexPool(const render::VertexFormatDesc& desc, bool instanced) override {
        declarations.push_back(desc.layout->GetDeclaration());
        return &pool;
    }
    uint32_t GetVertexPoolGeneration() override { return 0; }
    RecordingPool pool;
    std::vector<VertexDeclaration> declarations;
};

// Draw items as they reach the queue.
class RecordingQueue final : public zubo::testing::NullSceneContext {
public:
    // Stores the pointer, not a copy: a queued item shows the current state of its context, and it
    // must be read before the model that owns it is released.
    void AddRenderContext(render::RenderContext* item) override { items.push_back(item); }
    std::vector<render::RenderContext*> items;
};

class MeshBlockLayoutTest : public ModelTest {
protected:
    // The switches are global, so a test that changed them would affect the tests after it if they
    // were not put back.
    void TearDown() override {
        GetWorldSwitches() = saved;
        ModelTest::TearDown();
    }

    // Initialised with the fixture, which gtest builds anew for each test, so this is the state
    // before the test body changes a switch.
    const WorldSwitches saved = GetWorldSwitches();
    RecordingPools pools;
};

// The expected fields of one declaration element. Elements are compared by position, so their
// order in the table matters as well as their values.
struct Element {
    uint32_t usage, type, count, stream;
    bool normalized;
};

// Runs MakeDeclaration over a table of keys, with and without half floats. The first element keeps
// full floats in each case, whatever the flag says, and the fifth key byte is the number of UV
// sets: 2 gives two UV elements, 0 gives none.
TEST(MeshBlockLayoutDeclaration, ElementsFollowTheKeyBytesAndHalfFloats) {
    constexpr uint32_t F = kComponentFloat, H = kComponentHalf, B = kComponentUByte;
    struct Case {
        MeshBlockLayout::Key key;
        bool halves;
        std::vector<Element> elements;
    };
    const Case cases[] = {
        // Plain complete layout, full floats.
        {{1, 1, 1, 0, 1, 0, 0, 0}, false, {{0, F, 3, 0, false}, {2, F, 3, 0, false}, {8, F, 2, 0, false}}},
        // Halves for normals and UV sets, but the second set keeps full floats.
        {{1, 1, 1, 0, 2, 1, 0, 0},
         true,
         {{0, F, 3, 0, false}, {2, H, 3, 0, false}, {16, H, 3, 0, false}, {8, H, 2, 0, false}, {9, F, 2, 0, false}}},
        // Not complete: colours and UVs go to stream 1.
        {{0, 1, 1, 1, 1, 0, 0, 0},
         true,
         {{0, F, 3, 0, false}, {2, H, 3, 0, false}, {3, B, 4, 1, true}, {8, H, 2, 1, false}}},
        // Skinned: full-float normals and tangents, bones in stream 1.
        {{1, 1, 1, 0, 1, 1, 1, 0},
         true,
         {{0, F, 3, 0, false},
          {2, F, 3, 0, false},
          {16, F, 3, 0, false},
          {8, H, 2, 1, false},
          {1, F, 4, 1, false},
          {7, B, 4, 1, false}}},
        // The instance index.
        {{1, 1, 1, 0, 0, 0, 0, 1}, true, {{0, F, 3, 0, false}, {2, H, 3, 0, false}, {15, H, 1, 0, false}}},
        {{1, 1, 1, 0, 0, 0, 0, 1}, false, {{0, F, 3, 0, false}, {2, F, 3, 0, false}, {15, F, 1, 0, false}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const VertexDeclaration declaration = MeshBlockLayout::MakeDeclaration(cases[i].key, cases[i].halves);
        // Fatal on purpose: the loop below indexes the expected list by the declaration's count,
        // so a longer declaration would read past its end.
        ASSERT_EQ(declaration.GetElementCount(), cases[i].elements.size()) << i;
        for (unsigned e = 0; e < declaration.GetElementCount(); ++e) {
            const VertexElement word = declaration.GetElement(e);
            const Element& expected = cases[i].elements[e];
            EXPECT_EQ(word.Usage(), expected.usage) << i << " " << e;
            EXPECT_EQ(word.ComponentType(), expected.type) << i << " " << e;
            EXPECT_EQ(word.ComponentCount(), expected.count) << i << " " << e;
            EXPECT_EQ(word.Stream(), expected.stream) << i << " " << e;
            EXPECT_EQ(word.Normalized(), expected.normalized) << i << " " << e;
        }
    }
}

// Follows one unshared segment through a refused allocation, a retry, hiding and showing. Update
// returns true when it had work to do, not when the work succeeded, so the refusal is seen in the
// log and the empty draw list.
TEST_F(MeshBlockLayoutTest, PrivateBlocksFollowVisibilityAndFailuresAreRetried) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Create("body.gim");
    MeshRenderer renderer(*model, pools);
    // With true as the second argument the segment gets a layout of its own, so the registry,
    // through which models find shared layouts, stays empty.
    renderer.AddSegment(*model->GetSegment(0), true);
    ASSERT_FALSE(renderer.GetRenderSegment(0)->IsShared());
    EXPECT_EQ(MeshBlockLayoutRegistry::Instance().GetCount(), 0u);
    // The pool is taken with the first block, on the main thread: models may be made elsewhere.
    EXPECT_TRUE(pools.declarations.empty());
    RecordingPool& pool = pools.pool;
    // The class words fold the material's 128-bit key: words 0 ^ 2 and 1 ^ 3.
    model->GetSubMesh(0)->SetMaterialSlot(SubMesh::kNoSlot, render::MaterialId{{1, 2, 4, 8}});
    pool.refuse = true;
    // Returns true although the block was refused. The pool itself was requested before the
    // allocation failed, so one declaration is already noted.
    EXPECT_TRUE(renderer.Update());
    ASSERT_EQ(pools.declarations.size(), 1u);
    // Colours (white where the file has none), two UV sets and tangents; no device reads halves here.
    EXPECT_EQ(pools.declarations[0], MeshBlockLayout::MakeDeclaration({1, 1, 1, 1, 2, 1, 0, 0}, false));
    EXPECT_EQ(files.log.Count("Model Block Alloc Error!"), 1u);
    EXPECT_TRUE(renderer.GetDrawables().empty());
    EXPECT_FALSE(renderer.Update()) << "tried again only when dirty";
    renderer.MarkDirty();
    EXPECT_TRUE(renderer.Update());
    // body1 is hidden by its description: one block of three vertices and a triangle.
    ASSERT_EQ(pool.blocks.size(), 1u);
    // The binding copies the entry, so id and block remain usable after the pool erases it further
    // down.
    const auto [id, block] = *pool.blocks.begin();
    EXPECT_EQ(block.vertices, 3u);
    EXPECT_EQ(block.primitives, 1u);
    EXPECT_EQ(block.repeat, 1u);
    EXPECT_EQ(block.commit, 3u);
    // The key words are 1, 2, 4 and 8, so low is 1 ^ 4 = 5 and high is 2 ^ 8 = 10.
    EXPECT_EQ(block.low, 1u ^ 4u);
    EXPECT_EQ(block.high, 2u ^ 8u);
    EXPECT_TRUE(block.provider);
    // A new block starts with both streams and its indices marked dirty; without the marks its
    // data would not be read.
    EXPECT_EQ(block.dirtyStreams, (std::set<uint32_t>{0, 1}));
    EXPECT_TRUE(block.dirtyIndices);
    SubMesh* body0 = model->GetSubMesh(0);
    ASSERT_EQ(renderer.GetDrawables().size(), 1u);
    EXPECT_EQ(renderer.GetDrawables()[0], body0);
    // The draw index is the sub mesh's place in the draw list, and it goes back to kNotDrawn once
    // the sub mesh is hidden and the renderer updated.
    EXPECT_EQ(body0->GetDrawIndex(), 0);
    EXPECT_EQ(renderer.GetBlock(*body0), id);

    // Hiding frees the block at the next update; showing allocates a new one.
    body0->SetVisible(false);
    renderer.MarkDirty();
    renderer.Update();
    EXPECT_EQ(pool.freed, std::vector<int32_t>{id});
    EXPECT_TRUE(renderer.GetDrawables().empty());
    EXPECT_EQ(body0->GetDrawIndex(), SubMesh::kNotDrawn);
    body0->SetVisible(true);
    renderer.MarkDirty();
    renderer.Update();
    EXPECT_EQ(pool.blocks.size(), 1u);
    // The pool does not reuse ids, so a different id proves a fresh allocation and not a block
    // that was kept through the hiding.
    EXPECT_NE(renderer.GetBlock(*body0), id);
    // The renderer's destructor runs at the end of the scope, after the model's release, so the
    // renderer has to let go of the model's segments here first.
    renderer.Clear();
    model->Release();
}

// Two renderers over models of the same file must end up with one layout and one block, and both
// must last until the last holder is gone.
TEST_F(MeshBlockLayoutTest, ModelsOfOneVertexDataShareALayoutUntilTheLastGoes) {
    Model* first = Create("head.gim");
    Model* second = Create("head.gim");
    // The vertex data is the registry's key: both models have the same object, which is why their
    // renderers meet in one layout.
    const MeshVertexData* data = first->GetSegment(0)->GetVertexData();
    ASSERT_EQ(data, second->GetSegment(0)->GetVertexData());
    // Held by pointer so that each renderer can be destroyed at a chosen step and the references
    // counted in between.
    auto one = std::make_unique<MeshRenderer>(*first, pools);
    auto two = std::make_unique<MeshRenderer>(*second, pools);
    one->AddSegment(*first->GetSegment(0), false);
    two->AddSegment(*second->GetSegment(0), false);
    MeshBlockLayout* layout = MeshBlockLayoutRegistry::Instance().Find(data);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(&one->GetRenderSegment(0)->GetLayout(), layout);
    EXPECT_EQ(&two->GetRenderSegment(0)->GetLayout(), layout);
    // The models' own renderers hold references too.
    const int32_t references = layout->GetReferenceCount();
    EXPECT_GE(references, 2);
    one->Update();
    two->Update();
    // The second update finds the block the first one made and allocates nothing.
    ASSERT_EQ(pools.pool.blocks.size(), 1u);
    // A shared block carries all ones in both class words, where a private block has its folded
    // material key.
    EXPECT_EQ(pools.pool.blocks.begin()->second.low, 0xFFFFFFFFu);
    EXPECT_EQ(pools.pool.blocks.begin()->second.high, 0xFFFFFFFFu);
    EXPECT_EQ(one->GetBlock(*first->GetSubMesh(0)), two->GetBlock(*second->GetSubMesh(0)));
    // One reference goes, but the block stays, because the second renderer still draws from it.
    one.reset();
    EXPECT_EQ(layout->GetReferenceCount(), references - 1);
    EXPECT_TRUE(pools.pool.freed.empty());
    // The models' own references still keep the layout after this; it leaves the registry and
    // frees its block with the second model. From there on the test asks the registry by key and
    // no longer touches the layout pointer.
    two.reset();
    first->Release();
    second->Release();
    EXPECT_EQ(MeshBlockLayoutRegistry::Instance().Find(data), nullptr);
    EXPECT_EQ(pools.pool.freed.size(), 1u);
}

// Checks how a requested copy count is cut down. For 7000 vertices, four copies make 28000 and a
// fifth would make 35000, so 8 becomes 4. The three vertices of head.gim leave plenty of room, so
// there 50 is cut to the cap of 30 and 5 passes unchanged.
TEST_F(MeshBlockLayoutTest, CopiesPerBlockStayUnder30000VerticesAndRebuildTheLayout) {
    struct Case {
        const char* path;
        uint32_t requested;
        uint32_t copies;
    };
    // 7000 x 8 gives 4; a model of more than 30000 vertices keeps one, never none; the batch size caps.
    const Case cases[] = {{"crowd.gim", 8, 4}, {"giant.gim", 8, 1}, {"head.gim", 50, 30}, {"head.gim", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Model* model = Create(c.path);
        ASSERT_NE(model, nullptr);
        MeshRenderer renderer(*model, pools);
        renderer.AddSegment(*model->GetSegment(0), false);
        MeshBlockLayout& layout = renderer.GetRenderSegment(0)->GetLayout();
        // The layout starts with one copy. This update builds it and lets the renderer take note
        // of its generation, so the check that follows finds no change.
        renderer.Update();
        EXPECT_FALSE(renderer.CheckLayoutGeneration());
        const uint32_t generation = layout.GetGeneration();
        renderer.SetInstanceCount(c.requested);
        EXPECT_EQ(layout.GetInstancesRequested(), c.copies);
        // A new count makes the pool again; every model of the layout allocates anew.
        EXPECT_EQ(renderer.CheckLayoutGeneration(), c.copies != 1);
        // The generation rises by exactly one when the count really changes. For giant.gim the
        // request for 8 comes out as 1, the count it already had, so its blocks are kept.
        EXPECT_EQ(layout.GetGeneration(), generation + (c.copies != 1 ? 1 : 0));
        renderer.MarkDirty();
        renderer.Update();
        const int32_t block = renderer.GetBlock(*model->GetSubMesh(0));
        ASSERT_NE(block, -1);
        const RecordingPool::Block& record = pools.pool.blocks[block];
        // Both counts grow with the copies: crowd.gim has one triangle, so its block holds 7000 x
        // 4 = 28000 vertices and 4 primitives.
        EXPECT_EQ(record.vertices, model->GetSegment(0)->GetVertexCount() * c.copies);
        EXPECT_EQ(record.primitives, c.copies);
        EXPECT_EQ(record.repeat, c.copies);
        renderer.Clear();
        model->Release();
    }
}

// Follows a draw from the renderer to the queue: the item must carry the matrix and context word
// it was given and name the block allocated for its sub mesh.
TEST_F(MeshBlockLayoutTest, DrawItemsNameThePoolBlockAndMatrix) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Create("body.gim");
    MeshRenderer renderer(*model, pools);
    renderer.AddSegment(*model->GetSegment(0), true);
    renderer.Update();
    RecordingQueue queue;
    MeshRenderer::Matrix matrix{};
    // Sixteen different values, so a transposed or shifted matrix cannot compare equal.
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = static_cast<float>(i) * 0.5f;
    renderer.DrawAll(queue, matrix, 0xC0);
    ASSERT_EQ(queue.items.size(), 1u);
    render::RenderContext* item = queue.items[0];
    // The queued item is the sub mesh's own context, not a copy. Drawing the same sub mesh again
    // overwrites its matrix and context word and queues the same pointer a second time.
    EXPECT_EQ(item, &model->GetSubMesh(0)->GetRenderContext());
    EXPECT_EQ(item->GetWorldMatrix(), matrix);
    EXPECT_EQ(item->GetContextWord(), 0xC0u);
    EXPECT_EQ(item->GetGeometry().GetSourceKind(), 1u);
    // The recording pool is no pool the renderer can draw: no source, but the block is named.
    EXPECT_EQ(item->GetGeometry().GetSource(), 0u);
    EXPECT_EQ(item->GetGeometry().GetWords(),
              std::vector<uint32_t>{static_cast<uint32_t>(renderer.GetBlock(*model->GetSubMesh(0)))});

    renderer.DrawSubMeshByIndex(queue, 0, matrix, 0x40);
    EXPECT_EQ(queue.items.size(), 2u);
    // Only one sub mesh is drawn, so neither index names a drawn one. Each call logs one message
    // and leaves the queue as it was.
    for (uint32_t notDrawn : {1u, 7u}) {
        renderer.DrawSubMeshByIndex(queue, notDrawn, matrix, 0x40);
        EXPECT_EQ(queue.items.size(), 2u);
    }
    EXPECT_EQ(files.log.Count("invalid sub mesh index..."), 2u);
    renderer.Clear();
    model->Release();
}

// A model placed in a scene fills the factory's pool and draws at its node's matrix (static merging,
// which bakes the placement into the copies, is off).
TEST_F(MeshBlockLayoutTest, AModelInASceneDrawsFromTheFactorysPool) {
    GetWorldSwitches().mergeStaticModel = false;
    Journal journal;
    ModelServicesScene scene(journal);
    SceneRootStandIn root(scene);
    Model* model = Create("head.gim");
    // RefreshVisibility returns true only when it changed something. It has nothing to do until
    // the model has a node and that node is in a scene, so the steps below add one condition at a
    // time.
    EXPECT_FALSE(model->RefreshVisibility()) << "no node";
    SpaceNode* node = SpaceNode::Create("holder");
    ASSERT_TRUE(node->AttachObject(model));
    EXPECT_FALSE(model->RefreshVisibility()) << "a node in no scene";
    ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(node), false));
    node->SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // The shift binds tighter than the or, so this adds one bit and keeps the flags already set.
    node->SetSceneFlag(node->GetSceneFlag() | 1 << 23);
    EXPECT_TRUE(model->RefreshVisibility());
    EXPECT_FALSE(model->RefreshVisibility()) << "nothing changed";

    RecordingQueue queue;
    model->Draw(queue, false);
    ASSERT_EQ(queue.items.size(), 1u);
    const render::RenderContext& item = *queue.items[0];
    EXPECT_EQ(item.GetContextWord(), 128u);
    // The geometry holds its source as an integer. Casting it back to VertexPool is valid because
    // the pool here comes from the factory; for the recording pool the source would be 0.
    const auto* pool = reinterpret_cast<const render::VertexPool*>(item.GetGeometry().GetSource());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(item.GetGeometry().GetWords().size(), 1u);
    // The single geometry word is the block's id in that pool.
    const render::VertexBlock* block = pool->GetBlock(static_cast<int32_t>(item.GetGeometry().GetWords()[0]));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->vertexCount, 3u);
    EXPECT_EQ(block->primitiveCount, 1u);
    // 64 bytes are the 16 floats of the matrix, compared bit for bit. Element 12 starts the
    // translation row, so it must be the x of the position set above, 1.
    EXPECT_EQ(std::memcmp(item.GetWorldMatrix().data(), &node->GetWorldMatrix().m[0][0], 64), 0);
    EXPECT_EQ(item.GetWorldMatrix()[12], 1.0f);
    ASSERT_TRUE(root->RemoveChild(node));
    node->Release();
}

// Under shader instancing a shared block starts with two copies; a new count from one model makes the
// layout's blocks again for every model of its vertex data at their next update.
TEST_F(MeshBlockLayoutTest, ModelsFollowANewCopyCountOfTheirSharedLayout) {
    GetWorldSwitches().mergeStaticModel = false;
    GetWorldSwitches().shaderInstancing = true;
    Journal journal;
    ModelServicesScene scene(journal);
    SceneRootStandIn root(scene);
    std::vector<Model*> models;
    std::vector<SpaceNode*> nodes;
    for (int i = 0; i < 2; ++i) {
        models.push_back(Create("head.gim"));
        // The flag sits on the vertex data, which both models share. The second pass sets it on
        // the same object again, and one call at the end of the test clears it for both.
        models.back()->GetSegment(0)->GetVertexData()->SetFlag(MeshVertexData::kHwInstancingEnable, true);
        nodes.push_back(SpaceNode::Create("holder"));
        ASSERT_TRUE(nodes.back()->AttachObject(models.back()));
        ASSERT_TRUE(root->AddChild(static_cast<ISpaceNode*>(nodes.back()), false));
        EXPECT_TRUE(models.back()->CanInstance());
        EXPECT_TRUE(models.back()->RefreshVisibility());
    }
    const MeshRenderer& first = models[0]->GetMeshRenderer();
    // Looks the block up anew at each call, because a new copy count replaces the pool and its
    // blocks and a pointer kept from before would dangle. Gives null when the layout's pool is not
    // a VertexPool.
    auto block = [&] {
        const MeshBlockLayout& layout = first.GetRenderSegment(0)->GetLayout();
        const auto* pool = dynamic_cast<const render::VertexPool*>(layout.GetPool());
        return pool != nullptr ? pool->GetBlock(first.GetBlock(*models[0]->GetSubMesh(0))) : nullptr;
    };
    ASSERT_NE(block(), nullptr);
    // Three vertices times the two starting copies.
    EXPECT_EQ(block()->vertexCount, 6u);
    EXPECT_EQ(block()->repeat, 2u);
    // Only the first model is told; the second has to learn of the new count from the layout they
    // share.
    models[0]->SetInstanceCount(5);
    // The second model is refreshed first, to show that it notices the change without the first
    // one's help. The first model must still report its own change afterwards, and only its next
    // refresh finds nothing left to do.
    EXPECT_TRUE(models[1]->RefreshVisibility());
    EXPECT_TRUE(models[0]->RefreshVisibility());
    EXPECT_FALSE(models[0]->RefreshVisibility());
    ASSERT_NE(block(), nullptr);
    // Three vertices times five copies.
    EXPECT_EQ(block()->vertexCount, 15u);
    EXPECT_EQ(block()->repeat, 5u);
    // After the rebuild both models must again name one common block, not one each.
    EXPECT_EQ(first.GetBlock(*models[0]->GetSubMesh(0)),
              models[1]->GetMeshRenderer().GetBlock(*models[1]->GetSubMesh(0)));
    models[0]->GetSegment(0)->GetVertexData()->SetFlag(MeshVertexData::kHwInstancingEnable, false);
    for (SpaceNode* node : nodes) {
        ASSERT_TRUE(root->RemoveChild(node));
        node->Release();
    }
}

// A record with cloth output takes its block over the output (its vertices and triangles) and draws where
// the cloth lies times its own place on it; without output, or with none of its vertices, it draws its
// segment's arrays; output coming to a record that has its block is bound to it without a new block.
TEST_F(MeshBlockLayoutTest, ClothOutputIsBoundToItsRecord) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Create("body.gim");
    // Adds the head as segment 1. Its sub mesh becomes number 2, after the two of body.gim.
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    MeshRenderer renderer(*model, pools);
    renderer.AddSegment(*model->GetSegment(0), true);
    renderer.AddSegment(*model->GetSegment(1), true);
    // 15 floats are five vertices of three coordinates and six indices are two triangles. The
    // positions may all be zero, since only counts and matrices are checked.
    const float positions[15] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 4};
    ClothOutput cloth;
    cloth.positions = positions;
    cloth.indices = indices;
    cloth.vertexCount = 5;
    cloth.indexCount = 6;
    cloth.matrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    SubMesh* body0 = model->GetSubMesh(0);
    ClothHolder& holder = body0->MakeClothHolder();
    // The holder keeps the pointer, so the output has to outlive its use, and later changes to the
    // object are seen through it.
    holder.SetOutput(&cloth);
    // The local move of 1 along z is applied after the cloth's matrix, so z becomes 2z + 3 + 1 =
    // 2z + 4. In the opposite order it would be 2(z + 1) + 3 = 2z + 5, so the expected matrix also
    // fixes the order.
    holder.SetLocalMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1});
    ClothOutput empty;
    // This output is present but has no vertices, so the head must be treated as if it had none:
    // no provider, its own three vertices and the plain draw matrix.
    model->GetSubMesh(2)->MakeClothHolder().SetOutput(&empty);
    renderer.Update();
    ASSERT_NE(holder.GetProvider(), nullptr);
    EXPECT_TRUE(holder.GetProvider()->IsBound());
    const RecordingPool::Block& clothBlock = pools.pool.blocks.at(renderer.GetBlock(*body0));
    EXPECT_EQ(clothBlock.vertices, 5u);
    EXPECT_EQ(clothBlock.primitives, 2u);
    EXPECT_EQ(pools.pool.blocks.at(renderer.GetBlock(*model->GetSubMesh(2))).vertices, 3u) << "no vertices: its own";
    EXPECT_EQ(model->GetSubMesh(2)->GetClothHolder()->GetProvider(), nullptr);
    RecordingQueue queue;
    renderer.DrawAll(queue, MeshSegment::kIdentity, 0);
    ASSERT_FALSE(queue.items.empty());
    // The cloth's matrix, then the local one: (2x + 1, 2y + 2, 2z + 4).
    const render::RenderContext::Matrix placed = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 4, 1};
    EXPECT_EQ(body0->GetRenderContext().GetWorldMatrix(), placed);
    EXPECT_EQ(model->GetSubMesh(2)->GetRenderContext().GetWorldMatrix(), MeshSegment::kIdentity);

    // Output for the head, which has its block already: bound, the block kept.
    const int32_t headBlock = renderer.GetBlock(*model->GetSubMesh(2));
    // Fills the object the holder already points at. There is no SetOutput and no MarkDirty, so
    // Update has to notice the new output by itself.
    empty = cloth;
    renderer.Update();
    EXPECT_EQ(renderer.GetBlock(*model->GetSubMesh(2)), headBlock);
    ASSERT_NE(model->GetSubMesh(2)->GetClothHolder()->GetProvider(), nullptr);
    EXPECT_TRUE(model->GetSubMesh(2)->GetClothHolder()->GetProvider()->IsBound());
    // Done while both outputs still exist: they were declared after the renderer and so are
    // destroyed before it.
    renderer.Clear();
    model->Release();
}

// After processor skinning both streams of every block are read again; the first drawn item forgets the
// instances queued on it; the camera-space byte reaches every record, also those of meshes added later.
TEST_F(MeshBlockLayoutTest, SkinnedStreamsInstanceListAndCameraSpaceByte) {
    GetWorldSwitches().mergeStaticModel = true;
    Model* model = Create("body.gim");
    ASSERT_TRUE(model->AddMeshFile("head.gim"));
    MeshRenderer renderer(*model, pools);
    renderer.AddSegment(*model->GetSegment(0), true);
    // Set between the two AddSegment calls on purpose: the body's records get the byte from this
    // call, the head's only when their segment is added.
    renderer.SetRenderContextFlag(1);
    renderer.AddSegment(*model->GetSegment(1), true);
    renderer.Update();
    for (uint32_t i = 0; i < model->GetSubMeshCount(); ++i)
        EXPECT_EQ(model->GetSubMesh(i)->GetRenderContext().GetDrawInputs().viewSpace, 1) << i;
    renderer.SetRenderContextFlag(0);
    // Sub mesh 1 is the one its description hides, so this also shows that the byte reaches
    // records that are not drawn.
    EXPECT_EQ(model->GetSubMesh(1)->GetRenderContext().GetDrawInputs().viewSpace, 0);

    // One block for the visible body sub mesh and one for the head; the hidden one gets none.
    ASSERT_EQ(pools.pool.blocks.size(), 2u);
    // Allocation marked the streams dirty already. Clearing the marks lets the checks below see
    // only what later calls add.
    for (auto& [id, block] : pools.pool.blocks)
        block.dirtyStreams.clear();
    // An update with nothing dirty must not mark streams, or the data would be read again each
    // time.
    renderer.Update();
    for (const auto& [id, block] : pools.pool.blocks)
        EXPECT_TRUE(block.dirtyStreams.empty()) << id;
    renderer.MarkSkinnedStreamsDirty();
    for (const auto& [id, block] : pools.pool.blocks)
        EXPECT_EQ(block.dirtyStreams, (std::set<uint32_t>{0, 1})) << id;

    // A reference into the first drawable's own context, so the reset below shows through it.
    std::vector<uint32_t>& queued =
        renderer.GetDrawables().front()->GetRenderContext().GetDrawInputs().pendingInstances;
    queued = {4, 5};
    renderer.ResetFirstDrawableList();
    EXPECT_TRUE(queued.empty());
    renderer.Clear();
    // After Clear the draw list is empty, and the call must cope with having no first item.
    renderer.ResetFirstDrawableList();
    model->Release();
}

}  // namespace
}  // namespace zubo::world::testing
