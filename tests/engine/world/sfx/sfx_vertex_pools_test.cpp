/*
 * Checks that SfxVertexPools gives each request kind a block in the right vertex pool, and that
 * the index data written for the block fits the kind. Requests pass through a recording device,
 * and the tests read formats, strides and indices back from the pool that was returned. The pools
 * and the vertex buffer manager are singletons, so the fixture empties both after each test. The
 * index helpers at the end are tested on plain arrays and need no pool.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/vertex_layout.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/render/vertex/vertex_format.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

using namespace device;

class SfxVertexPoolsTest : public ::testing::Test {
protected:
    SfxVertexPoolsTest() { common::SetEngineLog(&log); }
    // The pools are released before the buffer manager, and both while the device and log members
    // still exist. The log is unset last, so the engine keeps no pointer to a destroyed object.
    ~SfxVertexPoolsTest() override {
        pools.Release();
        render::VertexBufferMgr::Instance().ReleaseAll();
        common::SetEngineLog(nullptr);
    }

    // Copies the words out, so a later request cannot change a result already taken. `count` must
    // stay within the block's indices, three per triangle.
    std::vector<uint16_t> Indices(render::VertexPoolDynamic* pool, int32_t block, size_t count) {
        void* pointer = nullptr;
        pool->GetIndexPointer(block, &pointer);
        const auto* words = static_cast<const uint16_t*>(pointer);
        return std::vector<uint16_t>(words, words + count);
    }

    zubo::testing::RecordingLog log;
    zubo::testing::RecordingDevice device;
    SfxVertexPools& pools = SfxVertexPools::Instance();
};

// Kinds 0 and 1 share pool 0; from kind 2 on the pool is the kind minus one. The strides follow
// from the elements: a further texture coordinate adds 8 bytes and a further colour 4, so kind 3
// has 36 + 2 * 8 = 52 and kind 4 has 52 + 4 + 8 = 64.
struct PoolCase {
    int32_t kind;
    uint32_t pool;
    uint32_t stride;
    std::vector<uint32_t> usages;
};

// Each kind's pool has the Part's element order and the stride the device's own layout gives it.
TEST_F(SfxVertexPoolsTest, EveryKindWritesIntoItsPoolOfItsFormat) {
    const PoolCase cases[] = {
        {0, 0, 36, {kUsagePosition, kUsageNormal, kUsageColor0, kUsageTexCoord0}},
        {1, 0, 36, {kUsagePosition, kUsageNormal, kUsageColor0, kUsageTexCoord0}},
        {2, 1, 48, {kUsagePosition, kUsageNormal, kUsageColor0, kUsageColor1, kUsageTexCoord0, kUsageTexCoord0 + 1}},
        {3,
         2,
         52,
         {kUsagePosition, kUsageNormal, kUsageColor0, kUsageTexCoord0, kUsageTexCoord0 + 1, kUsageTexCoord0 + 2}},
        {4,
         3,
         64,
         {kUsagePosition, kUsageNormal, kUsageColor0, kUsageColor1, kUsageTexCoord0, kUsageTexCoord0 + 1,
          kUsageTexCoord0 + 2, kUsageTexCoord0 + 3}},
        {5,
         4,
         52,
         {kUsagePosition, kUsageNormal, kUsageColor0, kUsageTexCoord0, kUsageTexCoord0 + 1, kUsageTexCoord0 + 2}},
    };
    for (const PoolCase& row : cases) {
        void* vertices = nullptr;
        int32_t block = -1;
        render::VertexPoolDynamic* pool = pools.GetVertexBlock(4, 2, &vertices, &block, row.kind, false);
        ASSERT_NE(pool, nullptr) << row.kind;
        EXPECT_EQ(pool, pools.GetPool(row.pool)) << row.kind;
        EXPECT_GE(block, 0);
        EXPECT_NE(vertices, nullptr);
        render::VertexFormat* format = pools.GetFormat(row.pool);
        EXPECT_EQ(format->GetStreamStride(0), row.stride) << row.kind;
        const VertexDeclaration& declaration = format->GetLayout()->GetDeclaration();
        ASSERT_EQ(declaration.GetElementCount(), row.usages.size()) << row.kind;
        for (unsigned i = 0; i < declaration.GetElementCount(); ++i) {
            EXPECT_EQ(declaration.GetElement(i).Usage(), row.usages[i]) << row.kind << " " << i;
            EXPECT_EQ(declaration.GetElement(i).Stream(), 0u);
        }
        // A pool's chunk is sized in vertices, so its byte size grows with the stride of its
        // format.
        EXPECT_EQ(pool->GetVertexChunkBytes(), row.stride * SfxVertexPools::kVerticesPerPool);
    }
    EXPECT_EQ(pools.GetFormat(0)->GetLayout(), GetPredefinedLayout(PredefinedLayout::PositionNormalColorTexture))
        << "the first pool takes the device's standard layout";
}

TEST_F(SfxVertexPoolsTest, IndicesFollowTheRequestKind) {
    int32_t block = -1;
    // The final true asks for the indices to be written. Kind 0 numbers the vertices in sequence,
    // and a null vertex pointer is accepted when the caller does not want the address.
    render::VertexPoolDynamic* sequential = pools.GetVertexBlock(6, 2, nullptr, &block, 0, true);
    ASSERT_NE(sequential, nullptr);
    EXPECT_EQ(Indices(sequential, block, 6), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    // More vertices than the triangles' indices: the block's three indices only, nothing past them.
    render::VertexPoolDynamic* few = pools.GetVertexBlock(9, 1, nullptr, &block, 0, true);
    ASSERT_NE(few, nullptr);
    EXPECT_EQ(Indices(few, block, 3), (std::vector<uint16_t>{0, 1, 2}));
    // No indices are requested here, so the block shows what was there before. Had the nine-vertex
    // request written 0 to 8 into its three places, 3, 4, 5 would have run into a block lying
    // directly behind it.
    render::VertexPoolDynamic* next = pools.GetVertexBlock(3, 1, nullptr, &block, 0, false);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(Indices(next, block, 3), (std::vector<uint16_t>{3, 4, 5})) << "the next block keeps its own";
    // An odd triangle count fills whole quads only.
    render::VertexPoolDynamic* quads = pools.GetVertexBlock(8, 5, nullptr, &block, 2, true);
    ASSERT_NE(quads, nullptr);
    EXPECT_EQ(Indices(quads, block, 12), (std::vector<uint16_t>{0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6}));
    for (int32_t kind : {6, -1}) {
        // Starting from 7 proves that a refused request sets the block to a negative value itself.
        block = 7;
        void* vertices = nullptr;
        EXPECT_EQ(pools.GetVertexBlock(4, 2, &vertices, &block, kind, true), nullptr) << kind;
        EXPECT_LT(block, 0);
        EXPECT_EQ(vertices, nullptr) << "touches nothing";
    }
    EXPECT_EQ(pools.GetVertexBlock(SfxVertexPools::kVerticesPerPool + 1, 2, nullptr, &block, 1, true), nullptr)
        << "more than a pool holds";
    EXPECT_LT(block, 0);
}

TEST_F(SfxVertexPoolsTest, QuadAndShapeIndexHelpers) {
    std::vector<uint16_t> quads(12);
    // The arguments after the target are the first vertex, the first index position, the shape and
    // the number of instances. A null shape means a quad, which is two triangles on four vertices.
    WriteQuadIndices(quads.data(), 100, 0, nullptr, 2);
    EXPECT_EQ(quads, (std::vector<uint16_t>{100, 101, 103, 103, 101, 102, 104, 105, 107, 107, 105, 106}));
    EXPECT_EQ(GetShapeTriangleCount(nullptr), 2);
    EXPECT_EQ(GetShapeVertexCount(nullptr), 4);
    // A triangle of three vertices: each instance's indices start at its own first vertex.
    const ParticleShape triangle{{0, 1, 2}, 3};
    EXPECT_EQ(GetShapeTriangleCount(&triangle), 1);
    EXPECT_EQ(GetShapeVertexCount(&triangle), 3);
    std::vector<uint16_t> shaped(2 + 9);
    // Starting at index position 2 leaves the first two entries at zero. Instance i adds 10 + 3 *
    // i to the shape's indices, so the last one writes 16, 17, 18.
    WriteQuadIndices(shaped.data(), 10, 2, &triangle, 3);
    EXPECT_EQ(shaped, (std::vector<uint16_t>{0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // The offsets wrap in 16 bits.
    const ParticleShape large{{1}, 40000};
    // The third instance starts at vertex 80000, and 80001 - 65536 = 14465.
    std::vector<uint16_t> wrapped(3);
    WriteQuadIndices(wrapped.data(), 0, 0, &large, 3);
    EXPECT_EQ(wrapped, (std::vector<uint16_t>{1, 40001, 14465}));
}

}  // namespace
}  // namespace zubo::world
