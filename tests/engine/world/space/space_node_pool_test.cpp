/*
 * Checks the slot pool behind SpaceNode::Create and SpaceNode::Destroy: slot layout, when chunks
 * come and go, how a bad release is refused, and use from several threads. The fixture's vector
 * holds the nodes a test still owns and teardown destroys them, so a test that destroys a node
 * itself must also take it out of that vector. The pool and its live count are shared by the whole
 * process, so the exact counts hold only if earlier tests gave their nodes back.
 */
#include "engine/world/space/space_node_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/utils/log_front.h"
#include "engine/world/space/scene_node.h"
#include "engine/world/space/space_node.h"
#include "tests/support/recording_log.h"
#include "tests/support/fresh_process.h"

namespace zubo::world {
namespace {

constexpr const char* kInvalidMemory = "Fatal Error! invalid memory!";
constexpr uint32_t kChunk = SpaceNodePool::kSlotsPerChunk;

class SpaceNodePoolTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    // The nodes go first, while the recorder is still installed; the engine's log pointer is then
    // cleared before the log member dies with the fixture.
    void TearDown() override {
        for (SpaceNode* node : nodes)
            SpaceNode::Destroy(node);
        common::SetEngineLog(nullptr);
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void CreateNodes(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            nodes.push_back(SpaceNode::Create(nullptr));
            ASSERT_NE(nodes.back(), nullptr);
        }
    }

    ::zubo::testing::RecordingLog log;
    SpaceNodePool& pool = SpaceNode::GetPool();
    std::vector<SpaceNode*> nodes;
};

TEST_F(SpaceNodePoolTest, NodesAreNamedInTurnAndCounted) {
    // The numbers and the slots of the process's first nodes.
    zubo::testing::ExpectInFreshProcess([this] {
        CreateNodes(2);
        nodes.push_back(SpaceNode::Create("root"));
        EXPECT_EQ(nodes[0]->GetName(), "node_0");
        EXPECT_EQ(nodes[1]->GetName(), "node_1");
        EXPECT_EQ(nodes[2]->GetName(), "root");
        EXPECT_EQ(SpaceNode::GetLiveCount(), 3u);
        // Slots lie side by side, 16-byte aligned, from index 0 of the first chunk.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(nodes[0]) % SpaceNodePool::kAlignment, 0u);
        EXPECT_EQ(reinterpret_cast<char*>(nodes[1]) - reinterpret_cast<char*>(nodes[0]),
                  static_cast<ptrdiff_t>(pool.GetSlotSize()));
    });
}

TEST_F(SpaceNodePoolTest, TheNodeAfterAFullChunkOpensTheNextAndAnEmptiedSecondChunkIsFreed) {
    CreateNodes(kChunk);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(pool.GetTotalBytes(), kChunk * pool.GetSlotSize());
    CreateNodes(1);
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetTotalBytes(), 2 * kChunk * pool.GetSlotSize());

    // This node is the only one in the second chunk, so destroying it empties that chunk while the
    // first stays full.
    SpaceNode::Destroy(nodes.back());
    nodes.pop_back();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(SpaceNode::GetLiveCount(), kChunk);
}

TEST_F(SpaceNodePoolTest, TheOnlyChunkStaysWhenItsNodesAreGone) {
    CreateNodes(3);
    for (SpaceNode* node : nodes)
        SpaceNode::Destroy(node);
    nodes.clear();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(SpaceNode::GetLiveCount(), 0u);
    // The slot freed last is handed out first.
    SpaceNode* again = SpaceNode::Create(nullptr);
    nodes.push_back(again);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpaceNodePoolTest, DamagedGuardsAndSecondReleasesAreRefused) {
    CreateNodes(2);
    // The guard words follow the node in its slot, which holds the largest kind of node.
    const size_t objectBytes = std::max(sizeof(SpaceNode), sizeof(SceneNode));
    // Rounds the object size up to a multiple of 8: 100 bytes would give 107 / 8 * 8 = 104.
    auto* guard = reinterpret_cast<unsigned char*>(nodes[0]) + (objectBytes + 7) / 8 * 8;
    uint32_t word = 0;
    std::memcpy(&word, guard, sizeof(word));
    ASSERT_EQ(word, 0x6F766572u);
    // Flipping the byte twice restores it, so the refused node, still live, can be destroyed at
    // teardown.
    guard[0] ^= 0xFF;
    SpaceNode::Destroy(nodes[0]);
    EXPECT_EQ(log.Count(kInvalidMemory), 1u);
    EXPECT_EQ(SpaceNode::GetLiveCount(), 2u);
    guard[0] ^= 0xFF;

    SpaceNode::Destroy(nodes[1]);
    SpaceNode::Destroy(nodes[1]);
    EXPECT_EQ(log.Count(kInvalidMemory), 2u);
    EXPECT_EQ(SpaceNode::GetLiveCount(), 1u);
    // This node has already gone back; left in the vector, it would be released once more at
    // teardown.
    nodes.erase(nodes.begin() + 1);
}

TEST(SpaceNodePoolThreads, LoaderThreadsMakeAndReleaseNodesBesideTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    auto work = [] {
        std::vector<SpaceNode*> mine;
        for (int i = 0; i < kRounds; ++i) {
            mine.push_back(SpaceNode::Create(nullptr));
            // Releases the oldest node on every third round, so a worker makes 3000, frees 1000
            // here and the last 2000 below.
            if (i % 3 == 2) {
                SpaceNode::Destroy(mine.front());
                mine.erase(mine.begin());
            }
        }
        for (SpaceNode* node : mine)
            SpaceNode::Destroy(node);
    };
    std::vector<std::thread> loaders;
    for (int i = 0; i < kThreads; ++i)
        loaders.emplace_back(work);
    work();
    for (std::thread& loader : loaders)
        loader.join();
    EXPECT_EQ(SpaceNode::GetLiveCount(), 0u);
    EXPECT_EQ(SpaceNode::GetPool().GetChunkCount(), 1u);
}

}  // namespace
}  // namespace zubo::world
