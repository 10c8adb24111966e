/*
 * Checks how many nodes a trail may have and where its node buffers come from. PolyTubeNodeLimit
 * turns trail length and spacing into a limit, 0 or a refusal. The pools hand out zeroed buffers
 * by exact capacity through Take, and Give accepts a buffer only with the capacity it was taken
 * for and only while it is out. Behind each capacity lie chunks of sixteen buffers, opened and
 * dropped as buffers go out and return.
 */
#include "engine/world/effects/poly_tube_node_pools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(PolyTubeNodeLimitTest, TheLimitGrowsWithTheSquareOfTheDoublingsAndStopsAtTheLargestBuffer) {
    struct Case {
        float trailLength;
        float nodeLength;
        // 0 and nullopt are different answers: 0 means a trail that does not grow, nullopt one
        // that is refused.
        std::optional<uint32_t> limit;
    };
    // The spans are twice the trail length over the spacing. If 64 can be doubled n times without
    // passing them, the limit is 64 x n x n: 1200 spans allow n = 4, since 64 x 16 = 1024, and so
    // 1024 nodes.
    const Case cases[] = {
        {60.0f, 0.1f, 1024u},           // 1200 spans: 4 doublings of 64
        {1.0f, 0.1f, 0u},               // below 128 spans: no growth at all
        {63.0f, 1.0f, 0u},              // 126 spans
        {64.0f, 1.0f, 64u},             // 128 spans: one doubling
        {128.0f, 1.0f, 256u},           // 256 spans: two
        {1023.0f, 1.0f, 1024u},         // 2046 spans: still 4 doublings
        {1024.0f, 1.0f, 1600u},         // 2048 spans: 5 doublings
        {2047.0f, 1.0f, 1600u},         // just below twice the largest buffer
        {2048.0f, 1.0f, std::nullopt},  // 6 doublings ask for 2304 nodes
        {1.0e30f, 1.0f, std::nullopt},
        {-5.0f, 1.0f, 0u},
        {60.0f, 0.0f, std::nullopt},  // a zero spacing is refused, not divided into an endless count
        {60.0f, -0.1f, std::nullopt},
        {60.0f, kInfinity, std::nullopt},
        {60.0f, std::nanf(""), std::nullopt},
        {kInfinity, 0.1f, std::nullopt},
        {std::nanf(""), 0.1f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.trailLength) + " / " + std::to_string(c.nodeLength));
        EXPECT_EQ(PolyTubeNodeLimit(c.trailLength, c.nodeLength), c.limit);
    }
}

TEST(PolyTubeNodePoolsTest, BuffersComeZeroedAndGoBackOnlyOnceToTheirOwnPool) {
    zubo::testing::EngineWideLog log;
    // One instance serves the whole process, so a buffer kept here would change the chunk counts
    // another test sees.
    PolyTubeNodePools& pools = PolyTubeNodePools::Instance();
    EXPECT_EQ(pools.Take(100), nullptr) << "no pool of 100 nodes";
    for (const uint32_t capacity : PolyTubeNodePools::kCapacities) {
        SCOPED_TRACE(capacity);
        auto* bytes = static_cast<unsigned char*>(pools.Take(capacity));
        ASSERT_NE(bytes, nullptr);
        const size_t size = static_cast<size_t>(capacity) * PolyTubeNodePools::kNodeBytes;
        EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + size), std::vector<unsigned char>(size, 0));
        // Dirties the buffer; otherwise a missing clear on reuse could go unnoticed.
        std::memset(bytes, 0xAB, size);
        ASSERT_TRUE(pools.Give(bytes, capacity));
        auto* again = static_cast<unsigned char*>(pools.Take(capacity));
        EXPECT_EQ(std::vector<unsigned char>(again, again + size), std::vector<unsigned char>(size, 0))
            << "a reused buffer is cleared again";
        // A pool that exists but is not the buffer's own, so the refusal comes from ownership and
        // not from an unknown capacity.
        const uint32_t other = capacity == 64 ? 128 : 64;
        EXPECT_FALSE(pools.Give(again, other)) << "another pool's buffer is refused";
        // The refused return left the buffer taken, so its own pool still accepts it.
        EXPECT_TRUE(pools.Give(again, capacity));
        EXPECT_FALSE(pools.Give(again, capacity)) << "a buffer given back twice is refused";
    }
    // Two refusals per capacity: one for the wrong pool, one for the second return.
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 2 * PolyTubeNodePools::kCapacities.size());
    EXPECT_EQ(PolyTubeNodePools::NextCapacity(64), 128u);
    EXPECT_EQ(PolyTubeNodePools::NextCapacity(1024), 2048u);
    EXPECT_EQ(PolyTubeNodePools::NextCapacity(2048), std::nullopt);
}

TEST(PolyTubeNodePoolsTest, AChunkOfSixteenBuffersGoesWhenEmptyUnlessItIsTheOnlyOne) {
    PolyTubeNodePools& pools = PolyTubeNodePools::Instance();
    constexpr uint32_t kCapacity = 512;
    std::vector<void*> buffers;
    for (uint32_t i = 0; i < PolyTubeNodePools::kBuffersPerChunk; ++i)
        buffers.push_back(pools.Take(kCapacity));
    // Sixteen taken buffers fill a chunk. The count is kept because the next Take is judged
    // against it.
    const uint32_t full = pools.GetChunkCount(kCapacity);
    buffers.push_back(pools.Take(kCapacity));
    EXPECT_EQ(pools.GetChunkCount(kCapacity), full + 1) << "the seventeenth buffer opens a chunk";
    // Buffers return in the order taken: the first sixteen empty their chunk, which goes because
    // another exists; the seventeenth empties the last chunk, which stays.
    for (void* buffer : buffers)
        ASSERT_TRUE(pools.Give(buffer, kCapacity));
    EXPECT_EQ(pools.GetChunkCount(kCapacity), 1u);
}

}  // namespace
}  // namespace zubo::world
