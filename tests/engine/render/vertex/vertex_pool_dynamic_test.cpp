/*
 * Checks the pool for geometry that is written anew every frame. BeginFrame opens a frame,
 * Allocate returns a number or -1, the caller writes through the pointers, and Flush unlocks the
 * chunks before Draw takes a list of those numbers. Allocations are packed into chunks of fixed
 * size, and a further chunk is opened when one does not fit. The tests follow this through the
 * device's call log and its recorded draws.
 */
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

// 32-byte vertices in 65536-byte chunks.
class VertexPoolDynamicTest : public VertexFixture {
protected:
    // Two elements of four floats, 16 bytes each, make up the 32.
    VertexFormat* format = manager.CreateVertexFormat(
        {MakeLayout({{kUsagePosition, kComponentFloat, 4, 0}, {kUsageTexCoord0, kComponentFloat, 4, 0}}), nullptr, 0});
};

TEST_F(VertexPoolDynamicTest, ChunksFillExactlyAndOpenOnDemand) {
    VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(65536, 0, "particles");
    manager.BeginFrame();
    // 65536 / 32 = 2048 vertices fit in a chunk. One more is refused outright, since an allocation
    // is not split over chunks.
    EXPECT_EQ(pool->Allocate(2049, 1, format, 0), -1);
    EXPECT_EQ(pool->Allocate(2048, 2048, format, 0), 0);
    EXPECT_EQ(pool->GetVertexChunkTotal(), 1u);
    EXPECT_EQ(pool->Allocate(1, 1, format, 0), 1);
    EXPECT_EQ(pool->GetVertexChunkTotal(), 2u);
    EXPECT_EQ(pool->GetAllocations()[1].vertexChunk, 1u);
    // No index chunks for a pool without indices.
    EXPECT_EQ(pool->GetIndexChunkTotal(), 0u);
    EXPECT_EQ(device.log->Count("CreateIndexBuffer"), 0u);
    void* pointer = nullptr;
    pool->GetVertexPointer(1, 0, &pointer);
    ASSERT_NE(pointer, nullptr);
    // The pointer must be used before Flush, which unlocks the chunk.
    std::memset(pointer, 0x7F, 32);
    manager.Flush();
    const auto unlocks = device.log->CallsOf("VertexBuffer::Unlock");
    ASSERT_EQ(unlocks.size(), 2u);
    EXPECT_EQ(unlocks[0].args, "0, 65536");
    // The unlock names just the bytes in use: one vertex of 32, although the chunk holds 65536.
    EXPECT_EQ(unlocks[1].args, "0, 32");
    EXPECT_EQ(manager.GetDynamicPoolBytes(), 2u * 65536);
    pool->Draw({0, 1});
    // The two allocations lie in different chunks and need a draw each.
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].streams.indexBuffer, nullptr);
    EXPECT_EQ(device.draws[1].streams.streams[0].offset, 0u);
    // Numbers start again every frame.
    manager.BeginFrame();
    EXPECT_EQ(pool->Allocate(10, 10, format, 0), 0);
}

TEST_F(VertexPoolDynamicTest, IndexedAllocationsGetTheirOwnIndexRange) {
    VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(65536, 300, "lines");
    manager.BeginFrame();
    // 101 triangles need 303 indices, more than an index chunk of this pool can hold.
    EXPECT_EQ(pool->Allocate(4, 101, format, 3), -1);
    const int32_t a = pool->Allocate(4, 2, format, 3);
    const int32_t b = pool->Allocate(4, 2, format, 3);
    void* indices = nullptr;
    pool->GetIndexPointer(b, &indices);
    ASSERT_NE(indices, nullptr);
    const uint16_t words[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices, words, sizeof words);
    manager.Flush();
    pool->SetMergeDraws(true);
    pool->Draw({a, b});
    // Indices count from each allocation's own first vertex, so the two are drawn apart.
    ASSERT_EQ(device.draws.size(), 2u);
    // The second allocation starts behind the 6 indices and 4 vertices of the first: 6 * 2 = 12
    // and 4 * 32 = 128 bytes.
    EXPECT_EQ(device.draws[1].streams.indexOffset, 12u);
    EXPECT_EQ(device.draws[1].streams.streams[0].offset, 128u);
}

TEST_F(VertexPoolDynamicTest, MergeDrawsJoinsOnlyBackToBackAllocations) {
    // 320 bytes hold 10 vertices. The first two allocations take 3 + 6 = 9, so the third, needing
    // 3, goes to a second chunk.
    VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(320, 0, "merged");
    pool->SetMergeDraws(true);
    manager.BeginFrame();
    const int32_t a = pool->Allocate(3, 1, format, 3);
    const int32_t b = pool->Allocate(6, 2, format, 3);
    const int32_t c = pool->Allocate(3, 1, format, 3);
    ASSERT_EQ(pool->GetAllocations()[c].vertexChunk, 1u);
    manager.Flush();
    pool->Draw({a, b, c, a});
    // a and b join into 1 + 2 = 3 triangles. c lies in another chunk, and the last a does not
    // follow c, so both are drawn alone.
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[0].streams.primitiveCount, 3u);
    EXPECT_EQ(device.draws[0].streams.vertexCount, 9u);
    EXPECT_EQ(device.draws[1].streams.primitiveCount, 1u);
    EXPECT_EQ(device.draws[2].streams.primitiveCount, 1u);
}

TEST_F(VertexPoolDynamicTest, FailedChunkRefusesTheAllocation) {
    VertexPoolDynamic* pool = manager.CreateVertexPoolDynamic(4096, 0, "refused");
    device.answers.createBuffers = false;
    manager.BeginFrame();
    EXPECT_EQ(pool->Allocate(3, 1, format, 3), -1);
    EXPECT_TRUE(Logged("Failed to create vertex buffer"));
    manager.Flush();
    device.answers.createBuffers = true;
    // A frame without allocations is enough for the pool to become ready again once the device
    // delivers buffers.
    manager.BeginFrame();
    manager.Flush();
    EXPECT_TRUE(pool->IsReady());
    manager.BeginFrame();
    EXPECT_EQ(pool->Allocate(3, 1, format, 3), 0);
}

}  // namespace
}  // namespace zubo::render::testing
