// The batches of like effects over the effect vertex pools of the recording device: effects that note
// where they are asked to write and which of them queues the batch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/engine/world/waiting_merged_effect.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::world {
namespace {

struct Write {
    const void* effect;
    uint32_t baseVertex;
    uint32_t vertexCount;
    bool indices;
};

class NotedEffect final : public IMergeableSfx {
public:
    NotedEffect(std::vector<Write>& writes, std::vector<const void*>& queued, uint32_t vertices, bool ownIndices)
        : writes(writes), queued(queued), vertices(vertices), ownIndices(ownIndices) {}
    uint32_t GetMergedVertexCount() override { return vertices; }
    uint32_t GetMergedTriangleCount() override { return vertices / 2; }
    int32_t GetMergedFormat() override { return format; }
    bool UsesPoolQuadIndices() override { return !ownIndices; }
    void WriteMerged(uint8_t*, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) override {
        writes.push_back({this, baseVertex, vertexCount, indices != nullptr});
    }
    void QueueMerged(render::ISceneContext&, render::VertexPoolDynamic* pool, int32_t block) override {
        if (pool != nullptr && block >= 0)
            queued.push_back(this);
    }

    std::vector<Write>& writes;
    std::vector<const void*>& queued;
    uint32_t vertices;
    bool ownIndices;
    int32_t format = 1;
};

class SfxRenderMergerTest : public ::testing::Test {
protected:
    ~SfxRenderMergerTest() override {
        merger.DrawAndReset(queue);
        SfxVertexPools::Instance().Release();
        render::VertexBufferMgr::Instance().ReleaseAll();
    }
    NotedEffect Effect(uint32_t vertices, bool ownIndices = false) {
        return NotedEffect(writes, queued, vertices, ownIndices);
    }

    zubo::testing::RecordingDevice device;
    zubo::testing::NullSceneContext queue;
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    std::vector<Write> writes;
    std::vector<const void*> queued;
};

TEST_F(SfxRenderMergerTest, OneBatchAKindAndKeyWrittenInTurnAndQueuedByItsFirst) {
    NotedEffect a = Effect(8), b = Effect(4), c = Effect(12), sprite = Effect(4, true);
    merger.AddParticlePoly(a, 7, queue);
    merger.AddParticlePoly(b, 9, queue);
    merger.AddParticlePoly(c, 7, queue);
    merger.AddSprite(sprite, 7, queue);
    EXPECT_EQ(merger.GetBatchCount(), 3u) << "keys apart, and kinds apart under one key";
    EXPECT_TRUE(writes.empty()) << "nothing is written before the scene's pass is over";
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].effect, &a);
    EXPECT_EQ(writes[1].effect, &c);
    EXPECT_EQ(writes[1].baseVertex, 8u) << "after the vertices of the effect before it";
    EXPECT_EQ(writes[1].vertexCount, 12u);
    EXPECT_FALSE(writes[1].indices) << "particles draw with the pool's quad indices";
    EXPECT_EQ(writes[3].effect, &sprite);
    EXPECT_TRUE(writes[3].indices) << "sprites write their own";
    EXPECT_EQ(queued, (std::vector<const void*>{&a, &b, &sprite}));
    EXPECT_EQ(merger.GetMergedDrawCount(), 3u);
    EXPECT_EQ(merger.GetBatchCount(), 0u);
    merger.DrawAndReset(queue);
    EXPECT_EQ(merger.GetMergedDrawCount(), 0u) << "a frame without merged effects draws nothing";
}

TEST_F(SfxRenderMergerTest, ABatchThatWouldOutgrowThePoolIsDrawnFirstAndAGoneEffectLeavesIt) {
    NotedEffect big = Effect(8000), next = Effect(400), gone = Effect(40), last = Effect(40);
    merger.AddParticlePoly(big, 1, queue);
    merger.AddParticlePoly(next, 1, queue);
    ASSERT_EQ(writes.size(), 1u) << "8400 vertices reach the 8192 limit: the batch goes at once";
    EXPECT_EQ(writes[0].effect, &big);
    EXPECT_EQ(queued.size(), 1u);
    merger.AddParticlePoly(gone, 1, queue);
    merger.AddParticlePoly(last, 1, queue);
    merger.Forget(gone);
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].effect, &next) << "the batch started afresh with the new effect";
    EXPECT_EQ(writes[2].effect, &last);
    EXPECT_EQ(writes[2].baseVertex, 400u) << "the forgotten effect's room is given back";
    EXPECT_EQ(merger.GetMergedDrawCount(), 2u);
}

TEST_F(SfxRenderMergerTest, EffectsOfOneKeyShareABlockOnlyWithTheirStrideAndIndices) {
    // Soft and plain sprites of one texture and blend mode share a key but not a vertex stride; a trim
    // outline and quads share one but not their indices.
    NotedEffect plain = Effect(4, true), soft = Effect(4, true), quads = Effect(8), outline = Effect(8, true);
    soft.format = 3;
    merger.AddSprite(plain, 5, queue);
    merger.AddSprite(soft, 5, queue);
    merger.AddParticlePoly(quads, 5, queue);
    merger.AddParticlePoly(outline, 5, queue);
    EXPECT_EQ(merger.GetBatchCount(), 4u);
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 4u);
    for (const Write& write : writes)
        EXPECT_EQ(write.baseVertex, 0u) << "each at the start of a block of its own";
    EXPECT_FALSE(writes[2].indices);
    EXPECT_TRUE(writes[3].indices);
    EXPECT_EQ(queued.size(), 4u);
}

TEST_F(SfxRenderMergerTest, AnEffectHandedOverTwiceLeavesTheBatchWhollyWhenItGoes) {
    NotedEffect twice = Effect(8), other = Effect(4);
    merger.AddParticlePoly(twice, 2, queue);
    merger.AddParticlePoly(other, 2, queue);
    merger.AddParticlePoly(twice, 2, queue);
    merger.Forget(twice);
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 1u) << "no entry is left pointing at the gone effect";
    EXPECT_EQ(writes[0].effect, &other);
    EXPECT_EQ(writes[0].baseVertex, 0u);
}

TEST_F(SfxRenderMergerTest, APassInsideAnotherDrawsOnlyItsOwnAndLeavesTheOuterBatchesWaiting) {
    NotedEffect outer = Effect(8), gone = Effect(4), inner = Effect(4), sprite = Effect(4, true);
    merger.AddParticlePoly(outer, 1, queue);
    merger.AddParticlePoly(gone, 1, queue);
    const size_t around = merger.BeginPass();
    merger.AddParticlePoly(inner, 1, queue);
    merger.AddSprite(sprite, 2, queue);
    merger.Forget(gone);
    EXPECT_EQ(merger.GetBatchCount(), 3u) << "one key, but the inner effect joins no outer batch";
    merger.EndPass(around, queue);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].effect, &inner);
    EXPECT_EQ(writes[0].baseVertex, 0u);
    EXPECT_EQ(writes[1].effect, &sprite);
    EXPECT_EQ(merger.GetBatchCount(), 1u);
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 3u) << "the effect forgotten while set aside is not drawn";
    EXPECT_EQ(writes[2].effect, &outer);
    EXPECT_EQ(merger.GetBatchCount(), 0u);
}

// An effect kept by a static made before the merger's first use goes after it at exit.
class LateEffect final : public testing::WaitingMergedEffect {
public:
    ~LateEffect() { SfxRenderMerger::Instance().Forget(*this); }
};

TEST(SfxRenderMergerExit, AnEffectGoingAfterTheMergerAtExitIsSafe) {
    // A fresh process: the merger is first used after the effect is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static LateEffect effect;
            zubo::testing::NullSceneContext queue;
            SfxRenderMerger::Instance().AddParticlePoly(effect, 1, queue);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zubo::world
