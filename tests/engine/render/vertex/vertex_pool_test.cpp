/*
 * Checks the vertex pool, which places blocks of vertices and indices into shared segments and
 * draws lists of them with as few calls as it can. A block is allocated, given its sources and
 * class, and committed, which arranges it into segments. Each frame then runs Update,
 * AddToDrawList, PrepareDraw and Draw, where PrepareDraw copies dirty data to the device buffers.
 * The tests cover the three arranging policies, compaction, retries after device failures, the
 * kinds of data source, packing, instancing and statistics. They read back the recorded buffers
 * and draws, so most expected numbers follow from block sizes and strides.
 */
#include <numeric>

#include "engine/render/vertex/i_statistics_sink.h"
#include "engine/render/vertex/vertex_pool.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

// A triangle-list pool of float positions (stream 0, 12 bytes) with indices.
class VertexPoolTest : public VertexFixture {
protected:
    // The policy is set on the manager first, because CreateVertexPool takes no policy and the new
    // pool works with the manager's. The step serves for vertices and primitives alike.
    VertexPool* MakePool(ArrangerPolicy policy, uint32_t step = 1000,
                         std::vector<ElementSpec> elements = {{kUsagePosition, kComponentFloat, 3, 0}}) {
        manager.SetArrangerPolicy(policy);
        return manager.CreateVertexPool({MakeLayout(elements), nullptr, 1}, 3, step, step, "pool");
    }
    // A block of n vertices and n triangles with positions (i, i, i) and indices counting up.
    int32_t AddBlock(VertexPool& pool, uint32_t vertices, uint32_t primitives = 0) {
        // A primitive count of 0 stands for one triangle per vertex.
        const int32_t block = pool.AllocBlock(vertices, primitives == 0 ? vertices : primitives);
        auto& positions = data.emplace_back(vertices * 3);
        for (uint32_t i = 0; i < positions.size(); ++i) {
            // Three floats share one value, so vertex i holds (i, i, i) and a test can tell from a
            // float which vertex landed at a place.
            positions[i] = static_cast<float>(i / 3);
        }
        auto& indices = indexData.emplace_back(3 * (primitives == 0 ? vertices : primitives));
        for (uint32_t i = 0; i < indices.size(); ++i) {
            // The remainder keeps indices below the vertex count when there are more indices than
            // vertices.
            indices[i] = static_cast<uint16_t>(i % vertices);
        }
        // The pool gets a pointer into the fixture's own array and may read it again long after
        // this call.
        pool.SetElementData(block, kUsagePosition, positions.data());
        pool.SetIndexData(block, indices.data(), 0);
        pool.Commit(block, 3);
        return block;
    }
    // One whole frame in the order the pool needs: blocks are arranged before the list is taken,
    // and the data is written before it is drawn.
    void Frame(VertexPool& pool, const std::vector<int32_t>& list) {
        pool.Update();
        pool.AddToDrawList(list.data(), static_cast<uint32_t>(list.size()));
        pool.PrepareDraw();
        pool.Draw(list);
    }

    // These keep the sources alive for the whole test. When the outer vector grows, the inner ones
    // are moved and their storage stays where it is, so the pointers given to the pool remain
    // valid.
    std::vector<std::vector<float>> data;
    std::vector<std::vector<uint16_t>> indexData;
};

TEST_F(VertexPoolTest, SegmentGrowsByWholeStepsUpToTheLimit) {
    VertexPool* pool = MakePool(ArrangerPolicy::Simple);
    const int32_t first = AddBlock(*pool, 900);
    const VertexSegment* segment = pool->GetVertexSegments().Get(0);
    // 900 vertices need one step of 1000. With 250 more, 1150 are used and the capacity goes up to
    // two steps.
    EXPECT_EQ(segment->GetCapacity(), 1000u);
    AddBlock(*pool, 250);
    EXPECT_EQ(segment->GetCapacity(), 2000u);
    EXPECT_EQ(segment->GetUsed(), 1150u);
    EXPECT_EQ(pool->GetBlock(first)->state, kBlockArranged);
    // More than 65536 vertices never fit, not even in an empty segment.
    const int32_t huge = pool->AllocBlock(65537, 1);
    pool->Commit(huge, 3);
    EXPECT_NE(pool->GetBlock(huge)->state, kBlockArranged);
    EXPECT_TRUE(Logged("Failed to arrange block...!!"));
    // The failed attempt left no empty segment behind.
    EXPECT_EQ(pool->GetVertexSegments().GetActive().size(), 1u);
}

TEST_F(VertexPoolTest, FreedBlocksLeaveHolesThatCompactionClosesSevenAtATime) {
    VertexPool* pool = MakePool(ArrangerPolicy::Simple, 4096);
    std::vector<int32_t> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(AddBlock(*pool, 10));
    }
    const VertexSegment* segment = pool->GetVertexSegments().Get(0);
    // The last block shrinks the segment; a middle one leaves a hole.
    pool->FreeBlock(blocks[11]);
    pool->FreeBlock(blocks[1]);
    pool->Update();
    // The segment held 12 * 10 = 120 vertices. Freeing the last block took off 10, but the hole at
    // 10 to 19 does not count, because later blocks still end at 110.
    EXPECT_EQ(segment->GetUsed(), 110u);
    // The same call compacted: seven of the nine blocks behind the hole moved down.
    EXPECT_EQ(pool->GetBlock(blocks[8])->firstVertex, 70u);
    EXPECT_EQ(pool->GetBlock(blocks[9])->firstVertex, 90u);
    EXPECT_TRUE(segment->IsLayoutDirty());
    pool->Update();
    // Blocks 9 and 10 follow now, to 80 and 90, and the segment ends at 100.
    EXPECT_EQ(pool->GetBlock(blocks[10])->firstVertex, 90u);
    EXPECT_EQ(segment->GetUsed(), 100u);
    EXPECT_EQ(segment->GetHoleCount(), 0u);
    // Moved blocks are uploaded again at their new place.
    pool->PrepareDraw();
    const auto bytes = BufferBytes(segment->streams.records[0].buffer.Get());
    float value = 0;
    // This is vertex 3 of block 10, which starts at 90, with 12 bytes per vertex. AddBlock gave
    // that vertex the value 3.
    std::memcpy(&value, bytes.data() + (90 + 3) * 12, 4);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(VertexPoolTest, ClassifiedKeysNeverShareWhereSimpleDoes) {
    for (ArrangerPolicy policy : {ArrangerPolicy::Simple, ArrangerPolicy::Classified}) {
        VertexPool* pool = MakePool(policy);
        const int32_t a = pool->AllocBlock(10, 10);
        const int32_t b = pool->AllocBlock(10, 10);
        pool->SetBlockClass(a, 1, 0);
        pool->SetBlockClass(b, 2, 0);
        pool->SetBlockClass(b, 1, 0);
        // The second class given to the block did not replace the first.
        EXPECT_EQ(pool->GetBlock(b)->classLow, 2u);
        pool->Commit(a, 3);
        pool->Commit(b, 3);
        // Two equally small blocks would fit together in any segment, so nothing but the class
        // keys can keep them apart. The comparison takes in the vertex and index segments
        // together.
        const bool shared = pool->GetBlock(a)->segment == pool->GetBlock(b)->segment;
        EXPECT_EQ(shared, policy == ArrangerPolicy::Simple);
        // Released inside the loop, so that the next policy starts with a pool of its own.
        pool->Release();
    }
}

TEST_F(VertexPoolTest, ClusterResortsAfterThirtyQuietCallsEightPerCall) {
    VertexPool* pool = MakePool(ArrangerPolicy::Cluster, 64);
    std::vector<int32_t> blocks;
    // Alternating classes, then re-sorted so that class 0 comes first.
    for (uint32_t i = 0; i < 20; ++i) {
        // Neither sources nor indices are set: the places given to blocks are the subject here,
        // and nothing is drawn.
        const int32_t block = pool->AllocBlock(4, 4);
        pool->SetBlockClass(block, i % 2, 0);
        pool->Commit(block, 3);
        blocks.push_back(block);
    }
    // Takes a copy of the first vertex of every block, so that places before and after a call can
    // be compared.
    const auto firstVertices = [&] {
        std::vector<uint32_t> places;
        for (int32_t block : blocks) {
            places.push_back(pool->GetBlock(block)->firstVertex);
        }
        return places;
    };
    const std::vector<uint32_t> before = firstVertices();
    // 29 calls without a change must leave everything in place. The thirtieth starts the re-sort.
    for (int call = 0; call < 29; ++call) {
        pool->Update();
    }
    EXPECT_EQ(firstVertices(), before);
    pool->Update();
    // Eight blocks of class 0 moved behind the others.
    uint32_t moved = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        moved += firstVertices()[i] != before[i] ? 1 : 0;
    }
    // There are ten blocks of class 0, so the first batch of eight is made up of that class alone.
    EXPECT_EQ(moved, 8u);
    // Two more calls finish the work: 8 + 8 + 4 = 20 blocks.
    pool->Update();
    pool->Update();
    // Every block was placed again in key order: class 0 ahead of class 1 in the newest segment run.
    std::vector<std::pair<int32_t, uint32_t>> placesOf0;
    // Even positions were given class 0 by i % 2 above.
    for (size_t i = 0; i < blocks.size(); i += 2) {
        const VertexBlock* block = pool->GetBlock(blocks[i]);
        placesOf0.emplace_back(block->segment[0], block->firstVertex);
    }
    for (size_t i = 1; i < placesOf0.size(); ++i) {
        // Being in order is not enough: the blocks must share a segment and follow each other
        // without a gap, 4 vertices apart.
        EXPECT_TRUE(placesOf0[i].first == placesOf0[i - 1].first && placesOf0[i].second == placesOf0[i - 1].second + 4)
            << i;
    }
}

TEST_F(VertexPoolTest, NeighboursMergeIntoOneDrawAndReversedOnesSplit) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified);
    const int32_t a = AddBlock(*pool, 6, 2);
    const int32_t b = AddBlock(*pool, 9, 3);
    Frame(*pool, {a, b});
    ASSERT_EQ(device.draws.size(), 1u);
    // 2 + 3 triangles and 6 + 9 vertices, which works because b's indices and vertices directly
    // follow those of a.
    EXPECT_EQ(device.draws[0].streams.primitiveCount, 5u);
    EXPECT_EQ(device.draws[0].streams.vertexCount, 15u);
    EXPECT_EQ(device.draws[0].streams.indexOffset, 0u);
    device.draws.clear();
    Frame(*pool, {b, a});
    // In this list a comes after b but lies before it in the buffer, so the two ranges cannot be
    // joined going forward.
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].streams.primitiveCount, 3u);
    // b starts behind the 2 * 3 = 6 indices of a, at two bytes each.
    EXPECT_EQ(device.draws[0].streams.indexOffset, 6u * 2);
    EXPECT_EQ(device.draws[1].streams.primitiveCount, 2u);
    // Indices were written offset by each block's first vertex.
    const auto indices = IndexWords(pool->GetIndexSegments().Get(0)->buffer.Get());
    // Word 6 is the first index of b: its own 0 plus first vertex 6. The next is 1 + 6 = 7.
    EXPECT_EQ(indices[6], 6u);
    EXPECT_EQ(indices[7], 7u);
}

TEST_F(VertexPoolTest, UnchangedFrameUploadsNothing) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified);
    const int32_t a = AddBlock(*pool, 6, 2);
    Frame(*pool, {a});
    // Clears the call log but not the recorded draws, which is why two draws are counted below.
    device.log->Clear();
    Frame(*pool, {a});
    EXPECT_EQ(device.log->Count("VertexBuffer::Lock"), 0u);
    EXPECT_EQ(device.log->Count("IndexBuffer::Lock"), 0u);
    EXPECT_EQ(device.draws.size(), 2u);
    // Another list is a change.
    Frame(*pool, {a, a});
    pool->MarkStreamDirty(a, 0);
    Frame(*pool, {a, a});
    // One lock for both frames with the longer list: the stream marked dirty is written once, and
    // a changed list by itself rewrites no vertices.
    EXPECT_EQ(device.log->Count("VertexBuffer::Lock"), 1u);
}

TEST_F(VertexPoolTest, BufferFailuresAreRetriedAtTheNextUpdate) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified);
    device.answers.createBuffers = false;
    const int32_t a = AddBlock(*pool, 6, 2);
    Frame(*pool, {a});
    EXPECT_TRUE(Logged("Failed to create vertex buffer"));
    // A segment without its buffer is left out of the draw instead of being drawn with nothing
    // bound.
    EXPECT_TRUE(device.draws.empty());
    EXPECT_FALSE(pool->IsReady());
    device.answers.createBuffers = true;
    // The block is not committed again. The pool creates the buffer and reads the block's sources
    // by itself, so they must still be alive here.
    Frame(*pool, {a});
    EXPECT_TRUE(pool->IsReady());
    ASSERT_EQ(device.draws.size(), 1u);
    float value = 0;
    std::memcpy(&value, BufferBytes(pool->GetVertexSegments().Get(0)->streams.records[0].buffer.Get()).data() + 5 * 12,
                4);
    // Vertex 5 of the block shows that the data arrived, not just the buffer.
    EXPECT_EQ(value, 5.0f);
}

TEST_F(VertexPoolTest, ExternalStreamsGetNoBufferAndBeginFrameRearrangesThem) {
    const uint32_t flags[] = {kStreamFlagExternal};
    VertexPool* pool = manager.CreateVertexPool({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0}}), flags, 1}, 3,
                                                100, 100, "external");
    const int32_t a = AddBlock(*pool, 6, 2);
    pool->Update();
    // The block is still arranged into a segment, but that segment has no device buffer for an
    // external stream.
    EXPECT_FALSE(pool->GetVertexSegments().Get(0)->streams.records[0].buffer);
    manager.BeginFrame();
    // The new frame takes the block out of its segment, and it has to be arranged anew before it
    // can be drawn.
    EXPECT_EQ(pool->GetBlock(a)->state, kBlockNeedsArranging);
    EXPECT_EQ(pool->GetBlock(a)->segment[kVertexSegmentKind], kNoSegment);
}

// A block that reads its position and UV from a provider.
class Provider : public IBlockDataProvider {
public:
    const void* GetElementData(uint32_t usage, uint32_t) override {
        // Any usage but the position yields null, which the pool has to report and survive.
        return usage == kUsagePosition ? static_cast<const void*>(positions) : nullptr;
    }
    // Counted so that the test can see that the pool really asked the provider.
    void BeginAccess() override { ++accesses; }
    uint32_t GetIndexBase() override { return 0; }
    const uint16_t* GetIndices() override { return indices; }
    void EndAccess() override {}

    float positions[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint16_t indices[3] = {0, 1, 2};
    int accesses = 0;
};

TEST_F(VertexPoolTest, ProvidersAndSingleElementSourcesCopyTheirOwnBytes) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified, 100,
                                {{kUsagePosition, kComponentFloat, 3, 0}, {kUsageTexCoord0, kComponentFloat, 2, 0}});
    const int32_t block = pool->AllocBlock(3, 1);
    auto provider = std::make_unique<Provider>();
    // The pool owns the provider after the move. This pointer is for reading the counter and stays
    // good while the block keeps its provider.
    Provider* raw = provider.get();
    pool->SetDataProvider(block, std::move(provider));
    pool->Commit(block, 3);
    // A second block with one 12-byte source in a 20-byte stream, placed right behind the first.
    const float narrow[6] = {10, 11, 12, 13, 14, 15};
    const int32_t second = pool->AllocBlock(2, 1);
    pool->SetElementData(second, kUsagePosition, narrow);
    pool->Commit(second, 3);
    pool->Update();
    pool->PrepareDraw();
    EXPECT_GT(raw->accesses, 0);
    // The missing UV is logged, yet the positions of the same stream are still written.
    EXPECT_TRUE(Logged("the buffer provider source is invalid"));
    const auto bytes = BufferBytes(pool->GetVertexSegments().Get(0)->streams.records[0].buffer.Get());
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 3), (std::vector<float>{1, 2, 3}));
    // The stride is 12 + 8 = 20 bytes, or five floats, so vertex 1 starts at float 5 and the
    // second block, at vertex 3, at float 15.
    EXPECT_EQ(std::vector<float>(floats.begin() + 5, floats.begin() + 8), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(std::vector<float>(floats.begin() + 15, floats.begin() + 18), (std::vector<float>{10, 11, 12}));
    // Nothing was read past the six source floats: the UV slots stay zero.
    EXPECT_EQ(std::vector<float>(floats.begin() + 18, floats.begin() + 25),
              (std::vector<float>{0, 0, 13, 14, 15, 0, 0}));
    EXPECT_EQ(IndexWords(pool->GetIndexSegments().Get(0)->buffer.Get())[2], 2u);
}

TEST_F(VertexPoolTest, RepeatCountReplicatesVerticesAndIndices) {
    VertexPool* pool =
        MakePool(ArrangerPolicy::Classified, 100,
                 {{kUsagePosition, kComponentFloat, 3, 0}, {kUsageTexCoord0 + 7, kComponentFloat, 1, 0}});
    // 30 floats are ten vertices, one copy's worth. The block is allocated for 30 vertices because
    // its counts include the three copies.
    std::vector<float> positions(30);
    std::iota(positions.begin(), positions.end(), 0.0f);
    std::vector<uint16_t> indices(30);
    for (uint16_t i = 0; i < 30; ++i) {
        // The source holds 30 indices with values 0 to 9, counting from the start of a single
        // copy.
        indices[i] = static_cast<uint16_t>(i % 10);
    }
    // A block in front, so that the repeated one does not start at 0 and a forgotten offset would
    // show.
    const int32_t padding = AddBlock(*pool, 4, 4);
    const int32_t block = pool->AllocBlock(30, 30);
    pool->SetBlockRepeat(block, 3);
    pool->SetElementData(block, kUsagePosition, positions.data());
    pool->SetIndexData(block, indices.data(), 0);
    pool->Commit(block, 3);
    pool->Update();
    pool->PrepareDraw();
    ASSERT_EQ(pool->GetBlock(padding)->firstVertex, 0u);
    const auto bytes = BufferBytes(pool->GetVertexSegments().Get(0)->streams.records[0].buffer.Get());
    for (uint32_t copy = 0; copy < 3; ++copy) {
        for (uint32_t v = 0; v < 10; ++v) {
            float out[4];
            // The padding takes 4 vertices, each copy 10, and a vertex 12 + 4 = 16 bytes.
            std::memcpy(out, bytes.data() + (4 + copy * 10 + v) * 16, 16);
            EXPECT_EQ(out[0], positions[v * 3]);
            EXPECT_EQ(out[2], positions[v * 3 + 2]);
            // The one-float element has no source of its own. The pool fills it with the number of
            // the copy, by which the copies can be told apart.
            EXPECT_EQ(out[3], static_cast<float>(copy));
        }
    }
    const auto words = IndexWords(pool->GetIndexSegments().Get(0)->buffer.Get());
    for (uint32_t copy = 0; copy < 3; ++copy) {
        for (uint32_t i = 0; i < 30; ++i) {
            // The padding takes 4 * 3 = 12 indices. For copy 2 and i = 5, word 12 + 60 + 5 = 77
            // holds 5 + 4 + 20 = 29.
            EXPECT_EQ(words[12 + copy * 30 + i], indices[i] + 4 + copy * 10);
        }
    }
}

// A whole-stream source cannot be repeated: the stream is refused and stays dirty, not marked written.
TEST_F(VertexPoolTest, ARefusedStreamStaysDirty) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified, 100);
    std::vector<float> positions(90, 1.0f);
    std::vector<uint16_t> indices(30, 0);
    const int32_t block = pool->AllocBlock(30, 10);
    pool->SetBlockRepeat(block, 3);
    // One array for the whole stream, where the test above gives the pool a single element.
    pool->SetStreamData(block, 0, positions.data());
    pool->SetIndexData(block, indices.data(), 0);
    pool->Commit(block, 3);
    pool->Update();
    pool->PrepareDraw();
    EXPECT_TRUE(Logged("not implement stream for shader constant instancing!!!!"));
    // Bit 0 stands for stream 0.
    EXPECT_NE(pool->GetBlock(block)->dirtyStreams & 1u, 0u);
}

TEST_F(VertexPoolTest, PackModeWritesListedBlocksBackToBack) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified);
    pool->SetPackByDrawList(true);
    const int32_t a = AddBlock(*pool, 3, 1);
    const int32_t b = AddBlock(*pool, 3, 1);
    const int32_t c = AddBlock(*pool, 3, 1);
    Frame(*pool, {c, a});
    // Index places follow the list {c, a}, not the order in which the blocks were added.
    EXPECT_EQ(pool->GetBlock(c)->firstIndex, 0u);
    EXPECT_EQ(pool->GetBlock(a)->firstIndex, 3u);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].streams.primitiveCount, 2u);
    // Vertices are not packed, so c still starts at 6. The joined draw has to span vertices 0 to
    // 8, including those of b, which is not listed.
    EXPECT_EQ(device.draws[0].streams.vertexCount, 9u);
    const auto words = IndexWords(pool->GetIndexSegments().Get(0)->buffer.Get());
    // c's indices 0, 1, 2 become 6, 7, 8, followed by a's at first vertex 0.
    EXPECT_EQ((std::vector<uint16_t>(words.begin(), words.begin() + 6)), (std::vector<uint16_t>{6, 7, 8, 0, 1, 2}));
    // A block listed twice would run past the used indices: the second is skipped.
    Frame(*pool, {a, b, c, c});
    EXPECT_TRUE(Logged("out of range"));
}

TEST_F(VertexPoolTest, InstancedDrawTakesThePerInstanceStream) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified);
    const int32_t a = AddBlock(*pool, 3, 1);
    InstanceInfo* info = InstanceInfoMgr::Instance().Create(true);
    info->SetInstancingType(11);
    void* data = nullptr;
    info->AllocStream(4, 16, 3, &data);
    ASSERT_NE(data, nullptr);
    // Flush has to come before the draw, because it creates the device buffer behind the info's
    // stream.
    InstanceDataMgr::Instance().Flush();
    pool->SetInstanceSource(info);
    Frame(*pool, {a, a, a});
    ASSERT_EQ(device.draws.size(), 1u);
    // The block is listed three times, which gives one draw of three instances instead of three
    // draws.
    EXPECT_EQ(device.draws[0].streams.instanceCount, 3u);
    EXPECT_EQ(device.draws[0].streams.streams[4].buffer, info->GetStreamBuffer(4));
    for (uint32_t type : {7u, 8u, 10u, 5u}) {
        info->SetInstancingType(type);
        Frame(*pool, {a});
    }
    // None of the four types reached the device: the single draw is the one made above.
    EXPECT_EQ(device.draws.size(), 1u);
    EXPECT_TRUE(Logged("Unknown instancing type....!!"));
    // The pool lets go of the info before EndFrame takes it back for reuse.
    pool->SetInstanceSource(nullptr);
    InstanceInfoMgr::Instance().EndFrame();
}

}  // namespace
}  // namespace zubo::render::testing

namespace zubo::render::testing {
namespace {

// Keeps what a dump writes as "entry/key=value" lines.
class TextSink : public IStatisticsSink {
public:
    // Entries nest: the names between BeginEntry and EndEntry form the path put in front of each
    // value, so the calls must come in pairs.
    void BeginEntry(const std::string& name) override { path.push_back(name); }
    void Value(const std::string& key, const std::string& value) override { lines.push_back(Key(key) + value); }
    // std::to_string writes six decimals, hence texts such as 12.000000 in the expected lines.
    void Value(const std::string& key, double value) override { lines.push_back(Key(key) + std::to_string(value)); }
    void EndEntry() override { path.pop_back(); }

    std::vector<std::string> lines;

private:
    // Joins the open entries and the key. With "VertexInfomation" and "VertexPool" open, the key
    // "id" becomes "VertexInfomation/VertexPool/id=".
    std::string Key(const std::string& key) const {
        std::string text;
        for (const std::string& name : path) {
            text += name + "/";
        }
        return text + key + "=";
    }
    std::vector<std::string> path;
};

TEST(ArrangerPolicyTest, OptionsChooseThePolicy) {
    // With both options on, the first one wins.
    EXPECT_EQ(ChooseArrangerPolicy(true, true), ArrangerPolicy::Cluster);
    EXPECT_EQ(ChooseArrangerPolicy(false, true), ArrangerPolicy::Classified);
    EXPECT_EQ(ChooseArrangerPolicy(false, false), ArrangerPolicy::Simple);
}

TEST_F(VertexPoolTest, StatisticsReportTheMemoryHeld) {
    VertexPool* pool = MakePool(ArrangerPolicy::Classified, 1024);
    AddBlock(*pool, 6, 2);
    pool->Update();
    // No frame has begun, so this pool holds no chunks yet. It is listed with size 0 and adds
    // nothing to the totals.
    manager.CreateVertexPoolDynamic(65536, 0, "particles");
    // 1024 vertices of 12 bytes and 1024 triangles of three 16-bit indices.
    EXPECT_EQ(manager.GetHeldBytes(), 1024u * 12 + 1024u * 6);
    const HeldBytes split = manager.GetBufferBytes();
    // The split is by kind of buffer: 12288 bytes for vertices and 6144 for indices, 18432
    // together.
    EXPECT_EQ(split.vertex, 1024u * 12);
    EXPECT_EQ(split.index, 1024u * 6);
    TextSink sink;
    manager.DumpStatistics(sink);
    // Compared as a whole, so the order counts too: the total, then the dynamic pool, then the
    // vertex pool with its stream of 12288 / 1024 = 12 kB.
    const std::vector<std::string> expected = {
        "VertexInfomation/TotalSize(MB)=" + std::to_string((1024.0 * 12 + 1024.0 * 6) / 1048576.0),
        "VertexInfomation/DynamicVertexPool/id=particles",
        "VertexInfomation/DynamicVertexPool/size(kB)=0.000000",
        "VertexInfomation/VertexPool/id=pool",
        "VertexInfomation/VertexPool/stream_count=1.000000",
        "VertexInfomation/VertexPool/elm_count=1.000000",
        "VertexInfomation/VertexPool/Stream 0/size(kB)=12.000000"};
    EXPECT_EQ(sink.lines, expected);
}

}  // namespace
}  // namespace zubo::render::testing
