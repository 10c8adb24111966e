/*
 * Checks the cache of bone poses at two levels: a buffer that hands out its slots in chunks, and
 * the shared cache whose counted entries borrow those chunks. A caller acquires an entry, finds
 * it, allocates chunks, stores and reads poses, then releases it; the last release returns the
 * chunks to the pool. The cache is a single instance that outlives each test, so the tests clear
 * it before and after use.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/anim/animation_cache.h"
#include "tests/engine/world/anim/anim_test_support.h"

namespace zubo::world {
namespace {

Matrix Identity() {
    Matrix m{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

TEST(AnimationCacheBuffer, ChunksGoOutWholeOrNotAtAll) {
    AnimationCacheBuffer buffer(1024, 2);
    std::vector<PoseChunk> two;
    buffer.AllocateChunks(two, 1025);
    EXPECT_EQ(two.size(), 2u);
    // Chunks of 1024 slots are needed twice for 1025 poses, and slot numbers run on from one chunk
    // to the next.
    EXPECT_EQ(two[1][0], 1024);
    buffer.ReleaseChunks(two);
    std::vector<PoseChunk> one;
    buffer.AllocateChunks(one, 1);
    std::vector<PoseChunk> none;
    // Two chunks are needed but one is free. The request gets nothing, and the free chunk stays in
    // the pool.
    buffer.AllocateChunks(none, 1025);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(buffer.FreeChunkCount(), 1u);
}

TEST(AnimationCacheBuffer, StoringASlotTwiceFillsItOnce) {
    AnimationCacheBuffer buffer(4, 1);
    EXPECT_TRUE(buffer.SetBlock(2, Identity(), {1, 2, 3}, 7));
    // False here does not mean refused: the new pose overwrites the old one, as the read below
    // shows. The result tells whether an empty slot was filled, and slot 4, out of range, also
    // gives false.
    EXPECT_FALSE(buffer.SetBlock(2, Identity(), {4, 5, 6}, 8));
    EXPECT_FALSE(buffer.SetBlock(4, Identity(), {}, 0));
    EXPECT_EQ(buffer.UsedCount(), 1u);
    PoseBlock block;
    ASSERT_TRUE(buffer.GetBlock(2, block));
    EXPECT_EQ(block.position, Vector3(4, 5, 6));
    EXPECT_EQ(block.word, 8u);
    EXPECT_TRUE(block.rotation.NearlyEquals(Quaternion()));
    EXPECT_FALSE(buffer.GetBlock(1, block));
    buffer.Clear();
    EXPECT_FALSE(buffer.GetBlock(2, block));
}

TEST(AnimationCache, EntriesShareThePoolAndGiveChunksBackAtTheirLastRelease) {
    testing::AnimFixtureFiles files;
    AnimationCache& cache = AnimationCache::Instance();
    cache.ClearAll();
    ASSERT_TRUE(cache.Acquire(9, 3, true));
    ASSERT_TRUE(cache.Acquire(9, 3, true));
    AnimationCache::Entry* entry = cache.Find(9, 3);
    ASSERT_NE(entry, nullptr);
    cache.AllocateChunks(*entry, 1025);
    EXPECT_TRUE(cache.HasChunks(*entry));
    // The pose number is 1 * 1024 + 5 = 1029, which lands in the second chunk at index 5.
    EXPECT_TRUE(cache.SetEntryBlock(*entry, 5, 1, 1024, Identity(), {1, 0, 0}, 1));
    EXPECT_FALSE(cache.SetEntryBlock(*entry, 5, 1, 1024, Identity(), {1, 0, 0}, 1));
    EXPECT_EQ(entry->filledCount, 1);
    PoseBlock block;
    EXPECT_TRUE(cache.GetEntryBlock(*entry, 5, 1, 1024, block));
    // Read while the entry is still held, because the last release removes it from the cache.
    const uint32_t slot = entry->chunks[1][5];
    EXPECT_TRUE(cache.Release(9, 3));
    EXPECT_NE(cache.Find(9, 3), nullptr);
    EXPECT_TRUE(cache.Release(9, 3));
    EXPECT_EQ(cache.Find(9, 3), nullptr);
    EXPECT_FALSE(cache.Release(9, 3));
    // The slot went back with its chunk and reads as empty to the next owner.
    ASSERT_TRUE(cache.Acquire(10, 0, true));
    AnimationCache::Entry* next = cache.Find(10, 0);
    // Takes the whole pool of 50 chunks, so the old slot must turn up whatever order chunks are
    // handed out in.
    cache.AllocateChunks(*next, 50 * 1024);
    bool sawSlot = false;
    for (size_t c = 0; c < next->chunks.size(); ++c) {
        for (size_t i = 0; i < next->chunks[c].size(); ++i) {
            if (next->chunks[c][i] == slot) {
                sawSlot = true;
                EXPECT_FALSE(cache.GetEntryBlock(*next, static_cast<uint32_t>(c * 1024 + i), 0, 0, block));
            }
        }
    }
    // Without this the loop could pass without having met the slot at all.
    EXPECT_TRUE(sawSlot);
    cache.ClearAll();
}

// Indices of 0x8000 and above stay apart from other models' entries, and block numbers past
// sixteen bits are refused rather than wrapped onto another pose.
TEST(AnimationCache, KeysAndBlockNumbersDoNotAlias) {
    testing::AnimFixtureFiles files;
    AnimationCache& cache = AnimationCache::Instance();
    cache.ClearAll();
    cache.Acquire(1, 0x8000, true);
    // An index widened with its sign would become 0xFFFF8000 and cover a model number shifted
    // above it by sixteen bits, giving models 1 and 0xFFFFFFFF the same key.
    cache.Acquire(0xFFFFFFFF, 0x8000, false);
    EXPECT_NE(cache.Find(1, 0x8000), cache.Find(0xFFFFFFFF, 0x8000));
    EXPECT_EQ(cache.Find(0, 0x8000), nullptr);
    AnimationCache::Entry* entry = cache.Find(1, 0x8000);
    cache.AllocateChunks(*entry, 50 * 1024);
    EXPECT_TRUE(cache.SetEntryBlock(*entry, 3, 0, 0, Identity(), {}, 0));
    // The number 0x10000 + 3 = 65539 would wrap to 3, the pose stored just before. Storing twice
    // also returns false, so the log message proves the refusal: 65539 / 1024 is chunk 64.
    EXPECT_FALSE(cache.SetEntryBlock(*entry, 3, 1, 0x10000, Identity(), {}, 0));
    EXPECT_TRUE(files.log.Contains("Quaternion Block idx 64 > Block num 50"));
    AnimationCache::Entry* bare = cache.Find(0xFFFFFFFF, 0x8000);
    PoseBlock block;
    EXPECT_FALSE(cache.GetEntryBlock(*bare, 0, 0, 0, block));
    cache.ClearAll();
}

// Each thread keeps to its own model, so its entry pointer stays valid until its own release. What
// the threads share is the entry table and the pool, whose chunks pass between models; a mixed-up
// slot would show another model's number in x.
TEST(AnimationCache, WorkersStoreAndReadAtOnce) {
    AnimationCache& cache = AnimationCache::Instance();
    cache.ClearAll();
    std::vector<std::thread> workers;
    for (uint32_t model = 0; model < 4; ++model) {
        workers.emplace_back([&cache, model] {
            for (int round = 0; round < 50; ++round) {
                cache.Acquire(model, 1, true);
                AnimationCache::Entry* entry = cache.Find(model, 1);
                cache.AllocateChunks(*entry, 1024);
                for (uint32_t bone = 0; bone < 16; ++bone) {
                    cache.SetEntryBlock(*entry, bone, 0, 0, Identity(), {float(model), 0, 0}, bone);
                    PoseBlock block;
                    if (cache.GetEntryBlock(*entry, bone, 0, 0, block)) {
                        EXPECT_EQ(block.position.x, float(model));
                    }
                }
                cache.Release(model, 1);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    cache.ClearAll();
}

// 7 bytes per slot of the shared pool and 28 per stored pose, in mebibytes.
TEST(AnimationCache, MemoryStatisticsCountSlotsAndPoses) {
    AnimationCache& cache = AnimationCache::Instance();
    cache.ClearAll();
    cache.Acquire(2, 2, true);
    AnimationCache::Entry* entry = cache.Find(2, 2);
    // Asking for 10 slots does not lower the figure, as the whole pool is counted: 7 * 51200 + 28
    // = 358428 bytes, about 0.3418 mebibytes. The tolerance is close to one byte, so the single
    // pose's 28 bytes are noticed.
    cache.AllocateChunks(*entry, 10);
    cache.SetEntryBlock(*entry, 0, 0, 0, Identity(), {}, 0);
    utils::XmlDocHandle doc;
    ASSERT_TRUE(doc.NewDocument("Stats"));
    cache.DumpMemStats(*doc.Get());
    float mebibytes = 0.0f;
    ASSERT_TRUE(doc->GetAttrFloat("AnimationCache", "mem_size", &mebibytes, 0.0f));
    EXPECT_NEAR(mebibytes, (7.0 * 51200 + 28.0) / 1048576.0, 1e-6);
    cache.ClearAll();
}

}  // namespace
}  // namespace zubo::world
