/*
 * Checks how instance data is handed out from pooled chunks, uploaded, and taken back at the end
 * of a frame. InstanceDataMgr and InstanceInfoMgr are singletons, so the tests drive them through
 * frames: BeginFrame, then allocations, then Flush, which creates the device buffers. An
 * InstanceInfo takes the memory of its streams from those chunks. The device records its calls,
 * and the log shows what was really uploaded.
 */
#include "tests/engine/render/vertex/vertex_test_support.h"

namespace zubo::render::testing {
namespace {

using InstanceDataTest = VertexFixture;

TEST_F(InstanceDataTest, PooledAllocationsFillSmallAndLargeChunks) {
    InstanceDataMgr& data = InstanceDataMgr::Instance();
    data.BeginFrame();
    // 300000 + 300000 exceeds the 524288 bytes of a small chunk, so the second request opens
    // another. The third goes back to the first chunk, where 300000 + 200000 still fits.
    const auto first = data.Allocate(300000, true);
    const auto second = data.Allocate(300000, true);
    const auto third = data.Allocate(200000, true);
    EXPECT_NE(first.chunk, second.chunk);
    EXPECT_EQ(third.chunk, first.chunk);
    EXPECT_EQ(third.offset, 300000u);
    EXPECT_EQ(data.GetChunkCount(false), 2u);
    const auto large = data.Allocate(524288, true);
    EXPECT_EQ(large.chunk->size, 4194304u);
    EXPECT_EQ(data.GetChunkCount(true), 1u);
    // A request as big as a whole large chunk is refused with a null chunk.
    EXPECT_EQ(data.Allocate(4194304, true).chunk, nullptr);
    data.Flush();
    EXPECT_EQ(device.log->Count("CreateVertexBuffer"), 3u);
    EXPECT_EQ(static_cast<zubo::testing::RecordingVertexBuffer*>(first.chunk->buffer.Get())->Bytes().size(), 524288u);
}

TEST_F(InstanceDataTest, ListsShrinkToTwoChunksBehindTheHighestUsed) {
    InstanceDataMgr& data = InstanceDataMgr::Instance();
    data.BeginFrame();
    for (int i = 0; i < 5; ++i) {
        data.Allocate(400000, true);
    }
    data.Flush();
    EXPECT_EQ(data.GetChunkCount(false), 5u);
    data.BeginFrame();
    data.Allocate(100, true);
    data.Flush();
    // The highest chunk used is now the first, and two spares stay behind it: 1 + 2 = 3.
    EXPECT_EQ(data.GetChunkCount(false), 3u);
}

TEST_F(InstanceDataTest, CpuTypesAreNeverUploadedAndTheMarkEndsWithTheFrame) {
    InstanceDataMgr& data = InstanceDataMgr::Instance();
    data.BeginFrame();
    InstanceInfo* info = InstanceInfoMgr::Instance().Create(true);
    info->SetInstancingType(8);
    void* out = nullptr;
    info->AllocStream(4, 64, 10, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(info->GetStreamData(4), out);
    data.Flush();
    EXPECT_EQ(device.log->Count("CreateVertexBuffer"), 0u);
    EXPECT_TRUE(data.GetChunk(false, 0).noUpload);
    // Next frame the same chunk carries data that draws read from the device.
    data.BeginFrame();
    InstanceInfoMgr::Instance().EndFrame();
    EXPECT_FALSE(data.GetChunk(false, 0).noUpload);
    InstanceInfo* uploaded = InstanceInfoMgr::Instance().Create(true);
    // EndFrame took the pooled info back, so Create hands out the same object with its type reset
    // to 0.
    EXPECT_EQ(uploaded, info);
    EXPECT_EQ(uploaded->GetInstancingType(), 0u);
    uploaded->SetInstancingType(1);
    uploaded->AllocStream(4, 48, 10, &out);
    data.Flush();
    EXPECT_EQ(device.log->Count("CreateVertexBuffer"), 1u);
    EXPECT_NE(uploaded->GetStreamBuffer(4), nullptr);
}

TEST_F(InstanceDataTest, InstanceCountsAndOwnedInfos) {
    InstanceInfo* info = InstanceInfoMgr::Instance().Create(false);
    // The odd start value shows that a refused allocation, here 4 * 1048576 bytes, leaves the
    // caller's pointer untouched.
    void* out = reinterpret_cast<void*>(0x1);
    info->AllocStream(4, 1 << 20, 4, &out);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(info->GetStreamData(4), nullptr);
    info->AllocStream(4, 16, 8, &out);
    EXPECT_EQ(info->GetAllocatedCount(), 8u);
    EXPECT_FALSE(info->SetInstanceCount(9));
    EXPECT_EQ(info->GetInstanceCount(), 8u);
    EXPECT_TRUE(info->SetInstanceCount(5));
    EXPECT_EQ(info->GetInstanceCount(), 5u);
    info->Upload();
    EXPECT_EQ(device.log->Count("CreateVertexBuffer"), 1u);
    info->Release();
}

TEST_F(InstanceDataTest, PooledInfosAreTrimmedWhenLessThanHalfAreUsed) {
    InstanceInfoMgr& infos = InstanceInfoMgr::Instance();
    infos.EndFrame();
    for (int i = 0; i < 6; ++i) {
        infos.Create(true);
    }
    infos.EndFrame();
    infos.Create(true);
    infos.Create(true);
    infos.EndFrame();
    // Two of six is less than half, so the pool shrinks to the two in use.
    EXPECT_EQ(infos.GetPooledCount(), 2u);
}

}  // namespace
}  // namespace zubo::render::testing
