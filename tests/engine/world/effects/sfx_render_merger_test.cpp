// The batches of like effects over the effect vertex pools of the recording device: effects that note
// where they are asked to write and which of them queues the batch, as tables over the kinds, their
// early draws and group limits; a refused block is reported once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/draw_statistics.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/world/effects/sfx_batches.h"
#include "engine/world/effects/sfx_render_merger.h"
#include "engine/world/sfx/sfx_vertex_pools.h"
#include "tests/engine/world/waiting_merged_effect.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// One call of WriteMerged as the effect saw it. The effect is kept as a bare address, for
// comparing identity and not for use.
struct Write {
    const void* effect;
    uint32_t baseVertex;
    uint32_t vertexCount;
    bool indices;
};

// A mergeable effect whose sizes, format and index use are chosen by the test. It writes no
// vertices; it notes where it was told to write and whether it was the one asked to queue the
// batch.
class NotedEffect final : public IMergeableSfx {
public:
    // Both lists are held by reference and belong to the fixture, so effects of one test write
    // into common lists and the order across effects can be checked.
    NotedEffect(std::vector<Write>& writes, std::vector<const void*>& queued, uint32_t vertices, bool ownIndices)
        : writes(writes), queued(queued), vertices(vertices), ownIndices(ownIndices) {}
    uint32_t GetMergedVertexCount() override { return vertices; }
    // Two triangles to every four vertices, as for quads: 8 vertices give 4 triangles.
    uint32_t GetMergedTriangleCount() override { return vertices / 2; }
    int32_t GetMergedFormat() override { return format; }
    // An effect with indices of its own declines the pool's quad indices, and the merger then
    // hands WriteMerged an index pointer that is not null.
    bool UsesPoolQuadIndices() override { return !ownIndices; }
    void WriteMerged(uint8_t*, uint16_t* indices, uint32_t baseVertex, uint32_t vertexCount) override {
        writes.push_back({this, baseVertex, vertexCount, indices != nullptr});
    }
    // The effect is noted just when it gets a pool and a valid block, so an entry in the list also
    // shows that the batch had its vertices.
    void QueueMerged(render::ISceneContext&, render::VertexPoolDynamic* pool, int32_t block) override {
        if (pool != nullptr && block >= 0)
            queued.push_back(this);
    }

    const char* GetMergedFileName() override { return file; }
    const char* GetMergedName() override { return name; }

    std::vector<Write>& writes;
    std::vector<const void*>& queued;
    uint32_t vertices;
    bool ownIndices;
    int32_t format = 1;
    const char* file = "";
    const char* name = "";
};

// A GPU effect that notes the group it is drawn in as the first of it.
class NotedInstanced final : public IInstancedSfx {
public:
    NotedInstanced(std::vector<InstancedGroup>& groups, uint32_t slots) : groups(groups), slots(slots) {}
    uint32_t GetInstanceSlots() override { return slots; }
    // Keeps the range of the latest call, which tells how many instances the merger set aside for
    // this effect.
    void WriteInstances(uint8_t* const*, uint32_t range) override { written = range; }
    void WriteInstanceValues(float* const*) override {}
    void QueueInstanced(render::ISceneContext&, const InstancedGroup& group) override { groups.push_back(group); }

    std::vector<InstancedGroup>& groups;
    uint32_t slots;
    uint32_t written = 0;
};

// Gives each test a recording device and lists for the notes. The merger is the process's single
// instance and outlives the fixture, so what a test leaves waiting would otherwise meet the next
// one.
class SfxRenderMergerTest : public ::testing::Test {
protected:
    // Batches are drawn out first, while the vertex pools and buffers they write to still exist;
    // the pools are released before the buffer manager lets go of everything.
    ~SfxRenderMergerTest() override {
        merger.DrawAndReset(queue);
        SfxVertexPools::Instance().Release();
        render::VertexBufferMgr::Instance().ReleaseAll();
    }
    // The merger and the notes know an effect by its address, so the returned effect must stay
    // where it is as long as it waits in a batch.
    NotedEffect Effect(uint32_t vertices, bool ownIndices = false) {
        return NotedEffect(writes, queued, vertices, ownIndices);
    }

    NotedInstanced Instanced(uint32_t slots) { return NotedInstanced(groups, slots); }
    // Hands the effect over as the kind takes it: trails with their segments (six vertices each),
    // GPU effects with their weight.
    void Add(SfxRenderMerger::Kind kind, NotedEffect& effect, uint32_t key) {
        // A trail of 12 vertices is handed over as 12 / 6 = 2 segments. The GPU kinds end in the
        // failure branch because they take another effect type and have their own calls.
        switch (kind) {
            case SfxRenderMerger::Kind::kParticlePolies:
                return merger.AddParticlePoly(effect, key, queue);
            case SfxRenderMerger::Kind::kSprites:
                return merger.AddSprite(effect, key, queue);
            case SfxRenderMerger::Kind::kPolyTubes:
                return merger.AddPolyTube(effect, key, effect.vertices / 6, queue);
            case SfxRenderMerger::Kind::kPolyTubeExes:
                return merger.AddPolyTubeEx(effect, key, effect.vertices / 6, queue);
            default:
                FAIL() << "not a vertex kind";
        }
    }

    zubo::testing::RecordingDevice device;
    zubo::testing::NullSceneContext queue;
    // Statistics such as the merged draw count live in this shared instance; the tests read them
    // after DrawAndReset, which sets them for the frame just ended.
    SfxRenderMerger& merger = SfxRenderMerger::Instance();
    std::vector<Write> writes;
    std::vector<const void*> queued;
    std::vector<InstancedGroup> groups;
};

using Kind = SfxRenderMerger::Kind;

TEST_F(SfxRenderMergerTest, TwoKeysMakeTwoBatchesAndOneKeyOneForEveryKind) {
    for (const Kind kind : {Kind::kParticlePolies, Kind::kSprites, Kind::kPolyTubes, Kind::kPolyTubeExes}) {
        SCOPED_TRACE(static_cast<int>(kind));
        writes.clear();
        queued.clear();
        // Each size is a multiple of six, so the trail kinds get whole segments: 2, 1 and 3.
        NotedEffect a = Effect(12), b = Effect(6), c = Effect(18);
        Add(kind, a, 3);
        Add(kind, b, 4);
        Add(kind, c, 3);
        EXPECT_EQ(merger.GetBatchCount(), 2u);
        merger.DrawAndReset(queue);
        EXPECT_EQ(queued, (std::vector<const void*>{&a, &b})) << "each batch queued by its first effect";
        ASSERT_EQ(writes.size(), 3u);
        // Writing goes batch by batch and not in the order of arrival: a and c share key 3 and
        // come first, then b. So c starts at vertex 12, right after the 12 of a.
        EXPECT_EQ(writes[1].effect, &c);
        EXPECT_EQ(writes[1].baseVertex, 12u);
        EXPECT_EQ(merger.GetMergedDrawCount(), 2u);
    }
    for (const Kind kind : {Kind::kGpuParticles, Kind::kGpuPolyTubes}) {
        SCOPED_TRACE(static_cast<int>(kind));
        groups.clear();
        NotedInstanced a = Instanced(3), b = Instanced(5), c = Instanced(4);
        // Both GPU calls take the same arguments, here with a weight of 1, so neither the count
        // nor the weight limit comes into play.
        const auto add = [&](NotedInstanced& effect, uint32_t key) {
            if (kind == Kind::kGpuParticles)
                merger.AddGpuParticle(effect, key, 1, queue);
            else
                merger.AddGpuPolyTube(effect, key, 1, queue);
        };
        add(a, 3);
        add(b, 4);
        add(c, 3);
        EXPECT_EQ(merger.GetBatchCount(), 2u);
        EXPECT_EQ(merger.GetWaitingGroupCount(), 2u);
        merger.DrawAndReset(queue);
        ASSERT_EQ(groups.size(), 2u);
        // The first group holds a and c with 3 and 4 slots. Particles take the largest for both, 2
        // * 4 = 8 instances; trails take their own, 3 + 4 = 7.
        EXPECT_EQ(groups[0].effects, 2u);
        // Particle systems take ranges as long as the group's largest, trails their own.
        EXPECT_EQ(groups[0].instances, kind == Kind::kGpuParticles ? 8u : 7u);
        EXPECT_EQ(a.written, kind == Kind::kGpuParticles ? 4u : 3u);
        EXPECT_EQ(c.written, 4u);
        EXPECT_EQ(merger.GetMergedDrawCount(), 2u);
    }
}

// Vertex batches that would outgrow a block draw first: particles at 8192 vertices, trails at 1365
// segments (six vertices each).
TEST_F(SfxRenderMergerTest, BatchesDrawEarlyAtTheirKindsLimits) {
    // The sizes are in vertices for every kind, and early says whether adding the second effect
    // must draw the first at once.
    struct Case {
        Kind kind;
        uint32_t first, second;
        bool early;
    };
    // Reaching the limit is enough to draw early: 8000 + 191 = 8191 still waits, 8000 + 192 = 8192
    // does not. For trails 1000 + 364 = 1364 segments wait and 1000 + 365 = 1365 do not.
    const Case cases[] = {
        {Kind::kParticlePolies, 8000, 191, false},
        {Kind::kParticlePolies, 8000, 192, true},
        {Kind::kSprites, 8188, 4, true},
        {Kind::kPolyTubes, 6 * 1000, 6 * 364, false},
        {Kind::kPolyTubes, 6 * 1000, 6 * 365, true},
        {Kind::kPolyTubeExes, 6 * 1364, 6, true},
        {Kind::kPolyTubeExes, 6 * 1363, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.first << "+" << c.second);
        writes.clear();
        NotedEffect first = Effect(c.first), second = Effect(c.second);
        Add(c.kind, first, 1);
        Add(c.kind, second, 1);
        // An early draw writes the first effect during the second Add; otherwise nothing is
        // written before DrawAndReset.
        EXPECT_EQ(writes.size(), c.early ? 1u : 0u);
        EXPECT_EQ(merger.GetBatchCount(), 1u) << "the batch starts afresh with the new effect";
        merger.DrawAndReset(queue);
        EXPECT_EQ(merger.GetMergedDrawCount(), c.early ? 2u : 1u);
        ASSERT_EQ(writes.size(), 2u);
        // After an early draw the second effect opens a new block at vertex 0; in a shared batch
        // it follows the vertices of the first.
        EXPECT_EQ(writes[1].baseVertex, c.early ? 0u : c.first);
    }
}

// A group of GPU effects takes at most 20 particle systems or 40 trails and a weight of at most 87381 or
// 95325; past either a second group (a second instanced draw) starts.
TEST_F(SfxRenderMergerTest, GpuGroupsEndAtTheirCountAndWeight) {
    // One weight for each effect, all under one key, and the number of groups they must end in.
    struct Case {
        Kind kind;
        std::vector<uint32_t> weights;
        uint32_t groups;
    };
    // Unlike the vertex limits, these may be met exactly: 87380 + 1 = 87381 is one group and 87380
    // + 2 is two, as 95000 + 325 = 95325 is one and 95000 + 326 is two. In the last case 100000 is
    // over the limit by itself; it still gets a group, and the next effect starts another.
    const Case cases[] = {
        {Kind::kGpuParticles, std::vector<uint32_t>(20, 1), 1},
        {Kind::kGpuParticles, std::vector<uint32_t>(21, 1), 2},
        {Kind::kGpuPolyTubes, std::vector<uint32_t>(40, 1), 1},
        {Kind::kGpuPolyTubes, std::vector<uint32_t>(41, 1), 2},
        {Kind::kGpuParticles, {87380, 1}, 1},
        {Kind::kGpuParticles, {87380, 2}, 2},
        {Kind::kGpuPolyTubes, {95000, 325}, 1},
        {Kind::kGpuPolyTubes, {95000, 326}, 2},
        {Kind::kGpuParticles, {100000, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.weights.size());
        groups.clear();
        std::vector<NotedInstanced> effects;
        // The merger keeps hold of each effect while more are pushed. Without the room reserved, a
        // growing vector would move the effects and leave the merger with stale addresses.
        effects.reserve(c.weights.size());
        for (uint32_t weight : c.weights) {
            effects.push_back(Instanced(2));
            if (c.kind == Kind::kGpuParticles)
                merger.AddGpuParticle(effects.back(), 9, weight, queue);
            else
                merger.AddGpuPolyTube(effects.back(), 9, weight, queue);
        }
        EXPECT_EQ(merger.GetWaitingGroupCount(), c.groups);
        merger.DrawAndReset(queue);
        EXPECT_EQ(groups.size(), c.groups);
        EXPECT_EQ(merger.GetMergedDrawCount(), c.groups) << "one instanced draw a group";
    }
}

// After a frame the lists are empty and keep their room; a frame without merged effects draws nothing,
// and the statistics take what each frame drew.
TEST_F(SfxRenderMergerTest, AFrameLeavesNoBatchesAndCountsItsMergedDrawsInTheStatistics) {
    // The statistics are global to the process, so they are cleared to make the sums below start
    // from zero.
    render::GetFrameDrawStatistics() = {};
    NotedEffect a = Effect(8);
    NotedInstanced g = Instanced(4);
    merger.AddParticlePoly(a, 1, queue);
    merger.AddGpuParticle(g, 1, 4, queue);
    merger.DrawAndReset(queue);
    EXPECT_EQ(merger.GetBatchCount(), 0u);
    EXPECT_EQ(merger.GetWaitingGroupCount(), 0u);
    EXPECT_GE(merger.GetBatchRoom(), SfxRenderMerger::kKeptBatchRoom);
    // One vertex batch and one GPU group make two merged draws.
    EXPECT_EQ(render::GetFrameDrawStatistics().mergedSfxDraws, 2u);
    merger.DrawAndReset(queue);
    EXPECT_EQ(merger.GetMergedDrawCount(), 0u);
    EXPECT_EQ(render::GetFrameDrawStatistics().mergedSfxDraws, 2u) << "an empty frame adds nothing";
    // The batches came back to their pools: the next frame takes the same ones again.
    merger.AddParticlePoly(a, 1, queue);
    merger.DrawAndReset(queue);
    EXPECT_EQ(queued.back(), &a);
}

// A particle or extended-trail batch whose block cannot be had draws nothing and is reported with its
// total, the batch name, the first effect's file and name, once; trails and sprites say nothing.
TEST_F(SfxRenderMergerTest, ARefusedBlockIsReportedOnceForParticlesAndExtendedTrails) {
    zubo::testing::EngineWideLog log;
    // Each is too large even alone: 9000 vertices against 8192, and 1400 segments against 1365.
    // They therefore reach the block request and are refused there, not split.
    NotedEffect huge = Effect(9000), trail = Effect(6 * 1400), sprite = Effect(9000, true), plain = Effect(6 * 1400);
    huge.file = "fx/big.sfx";
    huge.name = "sparks";
    trail.file = "fx/long.sfx";
    trail.name = "tail";
    // The second frame repeats the same refusals, so the counts of one below show that a report is
    // not given again.
    for (int frame = 0; frame < 2; ++frame) {
        merger.AddParticlePoly(huge, 21, queue);
        merger.AddPolyTubeEx(trail, 22, 1400, queue);
        merger.AddSprite(sprite, 23, queue);
        merger.AddPolyTube(plain, 24, 1400, queue);
        merger.DrawAndReset(queue);
        EXPECT_TRUE(writes.empty());
        EXPECT_TRUE(queued.empty());
        EXPECT_EQ(merger.GetMergedDrawCount(), 0u);
    }
    // The total is in the unit of the kind: vertices for particles, but segments for the trail, so
    // 1400 and not its 8400 vertices.
    EXPECT_EQ(log.Count("GetVertexBlock failed - too large:9000 in SameParticlePolies sfx:fx/big.sfx : sparks"), 1u);
    EXPECT_EQ(log.Count("GetVertexBlock failed - too large:1400 in SamePolyTubes sfx:fx/long.sfx : tail"), 1u);
    // Two messages in all, which leaves none for the sprite and the plain trail that were refused
    // as well.
    EXPECT_EQ(log.Count("GetVertexBlock failed"), 2u);
}

TEST_F(SfxRenderMergerTest, OneBatchAKindAndKeyWrittenInTurnAndQueuedByItsFirst) {
    NotedEffect a = Effect(8), b = Effect(4), c = Effect(12), sprite = Effect(4, true);
    merger.AddParticlePoly(a, 7, queue);
    merger.AddParticlePoly(b, 9, queue);
    merger.AddParticlePoly(c, 7, queue);
    merger.AddSprite(sprite, 7, queue);
    EXPECT_EQ(merger.GetBatchCount(), 3u) << "keys apart, and kinds apart under one key";
    EXPECT_TRUE(writes.empty()) << "nothing is written before the scene's pass is over";
    merger.DrawAndReset(queue);
    // The order is a, c, b, sprite: the batches go in the order they were opened, and each writes
    // its effects in the order they joined.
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
    // All four share one key, so where each ends up depends on the room left and on Forget alone.
    NotedEffect big = Effect(8000), next = Effect(400), gone = Effect(40), last = Effect(40);
    merger.AddParticlePoly(big, 1, queue);
    merger.AddParticlePoly(next, 1, queue);
    ASSERT_EQ(writes.size(), 1u) << "8400 vertices reach the 8192 limit: the batch goes at once";
    EXPECT_EQ(writes[0].effect, &big);
    EXPECT_EQ(queued.size(), 1u);
    merger.AddParticlePoly(gone, 1, queue);
    merger.AddParticlePoly(last, 1, queue);
    // Forget comes before any writing, so the offsets are worked out without the effect: next
    // takes vertices 0 to 399 and last begins at 400, not at 440.
    merger.Forget(gone);
    merger.DrawAndReset(queue);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].effect, &next) << "the batch started afresh with the new effect";
    EXPECT_EQ(writes[2].effect, &last);
    EXPECT_EQ(writes[2].baseVertex, 400u) << "the forgotten effect's room is given back";
    // One draw was the early one of the 8000 vertices, the other the batch drawn at the reset;
    // both count for the same frame.
    EXPECT_EQ(merger.GetMergedDrawCount(), 2u);
}

TEST_F(SfxRenderMergerTest, EffectsOfOneKeyShareABlockOnlyWithTheirStrideAndIndices) {
    // Soft and plain sprites of one texture and blend mode share a key but not a vertex stride; a trim
    // outline and quads share one but not their indices.
    NotedEffect plain = Effect(4, true), soft = Effect(4, true), quads = Effect(8), outline = Effect(8, true);
    // The other effects keep format 1, so this alone keeps the soft sprite out of the plain one's
    // batch.
    soft.format = 3;
    merger.AddSprite(plain, 5, queue);
    merger.AddSprite(soft, 5, queue);
    merger.AddParticlePoly(quads, 5, queue);
    merger.AddParticlePoly(outline, 5, queue);
    // One key gives four batches here: two kinds, each split once, the sprites by format and the
    // particles by whose indices they use.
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
    // One call must remove both entries, the first and the third. The effect between them is then
    // the batch's first and starts at vertex 0.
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
    // The returned value marks the state around the pass and has to be given back to EndPass, so
    // that the merger can tell the inner batches from the outer ones.
    const size_t around = merger.BeginPass();
    merger.AddParticlePoly(inner, 1, queue);
    merger.AddSprite(sprite, 2, queue);
    // The effect waits in an outer batch that is set aside at this moment, so Forget has to look
    // beyond the batches of the current pass.
    merger.Forget(gone);
    EXPECT_EQ(merger.GetBatchCount(), 3u) << "one key, but the inner effect joins no outer batch";
    // Draws the two inner batches and leaves the outer one, which the reset below then draws.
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
    // Statics are destroyed in the reverse order of their construction, so this call arrives when
    // the merger has had its turn already. Instance and Forget must still work then.
    ~LateEffect() { SfxRenderMerger::Instance().Forget(*this); }
};

// The threadsafe style starts the test program anew for the child. The merger that earlier tests
// have used in this process is thus not there yet, and the order of construction is the one
// wanted.
TEST(SfxRenderMergerExit, AnEffectGoingAfterTheMergerAtExitIsSafe) {
    // A fresh process: the merger is first used after the effect is made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The effect is a static, so that std::exit runs its destructor; a local would not be
    // destroyed by it. A crash during that teardown would end the child with something other than
    // code 0 and fail the test.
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
