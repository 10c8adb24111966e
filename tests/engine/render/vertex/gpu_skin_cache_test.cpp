/*
 * Checks on a recording device how the skin cache draws and manages its buffers, without running
 * any skinning. Each test makes a two-stream pool, draws through GPUSkinCacheRender and inspects
 * the streams and capture output recorded for the draw. The rest covers the life of a cache
 * buffer, which is purged when unused and replaced when the pool's segment grows. Blocks must be
 * uploaded with Update before they are drawn.
 */
#include "engine/render/render_geometry.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "engine/render/vertex/skin_cache_buffer_mgr.h"
#include "engine/render/vertex/vertex_pool.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

class GPUSkinCacheTest : public VertexFixture {
protected:
    // Runs before the base fixture's destructor, so cache buffers go while the fixture they depend
    // on is still whole.
    ~GPUSkinCacheTest() override { SkinCacheBufferMgr::Instance().Clear(); }

    // 36-byte skinned vertices in stream 0, bone data in stream 1.
    VertexPool* MakePool() {
        manager.SetArrangerPolicy(ArrangerPolicy::Classified);
        return manager.CreateVertexPool({MakeLayout({{kUsagePosition, kComponentFloat, 3, 0},
                                                     {device::kUsageNormal, kComponentFloat, 3, 0},
                                                     {device::kUsageTangent, kComponentFloat, 3, 0},
                                                     {device::kUsageBlendWeight, kComponentFloat, 4, 1}}),
                                         nullptr, 1},
                                        3, 64, 64, "skinned");
    }
    // The vertex count should be a multiple of three, as the triangle count is a third of it. No
    // vertex data is set, because the tests look only at bindings and sizes.
    int32_t AddBlock(VertexPool& pool, uint32_t vertices) {
        const int32_t block = pool.AllocBlock(vertices, vertices / 3);
        auto& indices = indexData.emplace_back(vertices);
        for (uint32_t i = 0; i < vertices; ++i) {
            indices[i] = static_cast<uint16_t>(i);
        }
        pool.SetIndexData(block, indices.data(), 0);
        pool.Commit(block, 3);
        return block;
    }

    // Keeps the index arrays alive for the pool's upload. Growing the outer vector moves the inner
    // ones without moving their contents, so pointers already given to the pool stay valid.
    std::vector<std::vector<uint16_t>> indexData;
    SkinCacheBufferMgr& buffers = SkinCacheBufferMgr::Instance();
};

TEST_F(GPUSkinCacheTest, OnlyPassZeroOfPoolGeometryIsDrawn) {
    VertexPool* pool = MakePool();
    const int32_t block = AddBlock(*pool, 6);
    pool->Update();
    RenderGeometry geometry;
    // 6 is no usable address, so Draw has to turn the geometry away by its source kind, without
    // touching it. It reports true all the same, unlike pass 1 of pool geometry below.
    geometry.SetSource(6);
    EXPECT_TRUE(GPUSkinCacheRender::Instance().Draw(geometry, 0));
    geometry.SetCountSource(reinterpret_cast<uintptr_t>(pool));
    geometry.SetWord(static_cast<uint32_t>(block));
    EXPECT_FALSE(GPUSkinCacheRender::Instance().Draw(geometry, 1));
    EXPECT_TRUE(device.draws.empty());
    EXPECT_TRUE(GPUSkinCacheRender::Instance().Draw(geometry, 0));
    ASSERT_EQ(device.draws.size(), 1u);
    // The cache buffer stands in for stream 0; stream 1 stays the pool's.
    const device::StreamBoundState& bound = device.draws[0].streams;
    ASSERT_EQ(buffers.GetCount(), 1u);
    EXPECT_NE(bound.streams[0].buffer, pool->GetVertexSegments().Get(0)->streams.records[0].buffer.Get());
    // The cache buffer spans the pool's 64-vertex capacity at 36 bytes each, 2304 bytes, and not
    // just the 6 vertices of the block.
    EXPECT_EQ(bound.streams[0].buffer->GetSize(), 64u * 36);
    EXPECT_EQ(bound.streams[1].buffer, pool->GetVertexSegments().Get(0)->streams.records[1].buffer.Get());
    EXPECT_EQ(bound.outputBuffer, nullptr);
}

TEST_F(GPUSkinCacheTest, SkinningModeCapturesFromTheFirstVertex) {
    VertexPool* pool = MakePool();
    pool->EnableDrawStatistics();
    AddBlock(*pool, 6);
    const int32_t second = AddBlock(*pool, 9);
    pool->Update();
    // The last argument selects capturing. The second block starts at vertex 6, so the input and
    // output offsets are both 216 bytes, and its 9 vertices write 324 bytes.
    GPUSkinCacheRender::Instance().DrawPool(*pool, {second}, true);
    ASSERT_EQ(device.draws.size(), 1u);
    const device::StreamBoundState& bound = device.draws[0].streams;
    EXPECT_EQ(bound.streams[0].offset, 6u * 36);
    EXPECT_EQ(bound.streams[1].offset, 6u * 16);
    EXPECT_EQ(bound.outputOffset, 6u * 36);
    EXPECT_EQ(bound.outputSize, 9u * 36);
    EXPECT_EQ(bound.captureVertexCount, 9u);
    EXPECT_EQ(pool->GetStatistics().drawCalls, 1u);
    EXPECT_EQ(pool->GetStatistics().primitives, 3u);
}

TEST_F(GPUSkinCacheTest, RecordsArePurgedSixFramesAfterLastUse) {
    VertexPool* pool = MakePool();
    ASSERT_NE(buffers.Acquire(0, pool, 360, 100), nullptr);
    // Last used in frame 100, the record survives the purge at 105, five frames on, and goes at
    // 106.
    buffers.Purge(105);
    EXPECT_EQ(buffers.GetCount(), 1u);
    buffers.Purge(106);
    EXPECT_EQ(buffers.GetCount(), 0u);
}

TEST_F(GPUSkinCacheTest, GrownSegmentGetsANewBuffer) {
    VertexPool* pool = MakePool();
    const int32_t block = AddBlock(*pool, 60);
    pool->Update();
    RenderGeometry geometry;
    geometry.SetCountSource(reinterpret_cast<uintptr_t>(pool));
    geometry.SetWord(static_cast<uint32_t>(block));
    GPUSkinCacheRender::Instance().Draw(geometry, 0);
    device::DeviceVertexBuffer* before = device.draws.back().streams.streams[0].buffer;
    // 60 vertices fit the first 64, but 90 do not, and the segment grows to 128. The next draw
    // needs a cache buffer of 128 * 36 = 4608 bytes.
    AddBlock(*pool, 30);
    pool->Update();
    GPUSkinCacheRender::Instance().Draw(geometry, 0);
    device::DeviceVertexBuffer* after = device.draws.back().streams.streams[0].buffer;
    EXPECT_EQ(after->GetSize(), 128u * 36);
    EXPECT_NE(after, before);
    // The larger buffer takes the place of the old one; the pool does not end up with two records.
    EXPECT_EQ(buffers.GetCount(), 1u);
}

}  // namespace
}  // namespace zubo::render::testing
