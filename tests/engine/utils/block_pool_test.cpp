#include "engine/utils/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/utils/zubo_map.h"
#include "tests/support/recording_log.h"

namespace zubo {
namespace {

constexpr const char* kInvalidMemory = "Fatal Error! invalid memory!";

// Counts its destructions, so that a second release shows as a second destructor.
struct Counted {
    explicit Counted(int* destroyed) : destroyed(destroyed) {}
    ~Counted() { ++*destroyed; }
    int* destroyed;
    char payload[20] = {};
};

struct alignas(16) Wide {
    float values[5] = {};
};

class BlockPoolTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    void TearDown() override { common::SetEngineLog(nullptr); }
    testing::RecordingLog log;
};

TEST_F(BlockPoolTest, HandsOutTheLowestIndexFirstAndTheLastFreedNext) {
    BlockPoolCore pool(24, 4, 8);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), static_cast<ptrdiff_t>(pool.GetStride()));
    ASSERT_TRUE(pool.Release(a));
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BlockPoolTest, SlotsEndInTheGuardWordsAndTheirPlace) {
    BlockPoolCore pool(24, 4, 8);
    auto* slot = static_cast<unsigned char*>(pool.Allocate());
    uint32_t guards[2];
    std::memcpy(guards, slot + 24, sizeof(guards));
    EXPECT_EQ(guards[0], 0x6F766572u);
    EXPECT_EQ(guards[1], 0x73746570u);
    // Read as big-endian words the guards spell "over" and "step".
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slot + 24), 8), "revopets");
    pool.Release(slot);
}

TEST_F(BlockPoolTest, GrowsByBlocksAndGivesEmptyBlocksBackButTheLast) {
    BlockPoolCore pool(8, 2, 8);
    std::vector<void*> slots;
    for (int i = 0; i < 5; ++i) {
        slots.push_back(pool.Allocate());
    }
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    EXPECT_EQ(pool.GetTotalBytes(), 3 * 2 * pool.GetStride());
    for (void* slot : slots) {
        EXPECT_TRUE(pool.Release(slot));
    }
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_EQ(pool.GetTotalBytes(), 2 * pool.GetStride());
}

TEST_F(BlockPoolTest, FreedSlotsAreRefilledOldestBlockFirst) {
    BlockPoolCore pool(8, 2, 8);
    std::vector<void*> slots;
    for (int i = 0; i < 6; ++i) {
        slots.push_back(pool.Allocate());
    }
    ASSERT_TRUE(pool.Release(slots[5]));
    ASSERT_TRUE(pool.Release(slots[1]));
    EXPECT_EQ(pool.Allocate(), slots[1]);
    EXPECT_EQ(pool.Allocate(), slots[5]);
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    void* fresh = pool.Allocate();
    EXPECT_EQ(pool.GetBlockCount(), 4u);
    for (void* slot : slots) {
        EXPECT_TRUE(pool.Release(slot));
    }
    EXPECT_TRUE(pool.Release(fresh));
    EXPECT_EQ(pool.GetBlockCount(), 1u);
    EXPECT_NE(pool.Allocate(), nullptr);
}

TEST_F(BlockPoolTest, DamagedGuardsAreRefusedAndTheSlotKept) {
    BlockPoolCore pool(16, 4, 8);
    auto* slot = static_cast<unsigned char*>(pool.Allocate());
    void* other = pool.Allocate();
    slot[16] ^= 0xFF;
    EXPECT_FALSE(pool.Release(slot));
    EXPECT_EQ(log.Count(kInvalidMemory), 1u);
    // The damaged slot was not pushed back: the next slot handed out is a fresh one.
    void* next = pool.Allocate();
    EXPECT_NE(next, slot);
    pool.Release(next);
    pool.Release(other);
}

TEST_F(BlockPoolTest, SecondReleaseIsRefusedWithoutASecondDestructor) {
    auto& pool = BlockPool<Counted, 8>::Instance();
    int destroyed = 0;
    Counted* object = pool.New(&destroyed);
    const size_t live = pool.GetLiveCount();
    EXPECT_TRUE(pool.Delete(object));
    EXPECT_FALSE(pool.Delete(object));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.GetLiveCount(), live - 1);
    EXPECT_EQ(log.Count(kInvalidMemory), 1u);
    // The slot went back once: two allocations get two different slots.
    int unused = 0;
    Counted* first = pool.New(&unused);
    Counted* second = pool.New(&unused);
    EXPECT_NE(first, second);
    pool.Delete(first);
    pool.Delete(second);
}

TEST_F(BlockPoolTest, ForeignPointersAreRefused) {
    BlockPoolCore pool(16, 4, 8);
    alignas(16) unsigned char outside[64] = {};
    EXPECT_FALSE(pool.Release(outside));
    EXPECT_EQ(log.Count(kInvalidMemory), 1u);
}

// An object made elsewhere has nothing of the pool behind it: it is refused without reading past its end.
TEST_F(BlockPoolTest, ObjectsMadeOutsideThePoolAreRefusedWithoutReadingPastThem) {
    auto& pool = BlockPool<Counted, 8>::Instance();
    int destroyed = 0;
    Counted* pooled = pool.New(&destroyed);
    auto* outside = new Counted(&destroyed);
    EXPECT_FALSE(pool.Delete(outside));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(log.Count(kInvalidMemory), 1u);
    delete outside;
    // An address inside a slot is not a slot either.
    BlockPoolCore core(16, 4, 8);
    auto* slot = static_cast<unsigned char*>(core.Allocate());
    EXPECT_FALSE(core.Release(slot + 8));
    EXPECT_EQ(log.Count(kInvalidMemory), 2u);
    EXPECT_TRUE(core.Release(slot));
    EXPECT_TRUE(pool.Delete(pooled));
}

TEST_F(BlockPoolTest, AlignedObjectsStayAligned) {
    auto& pool = BlockPool<Wide, 3, 16>::Instance();
    std::vector<Wide*> objects;
    for (int i = 0; i < 7; ++i) {
        objects.push_back(pool.New());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(objects.back()) % 16, 0u);
    }
    for (Wide* object : objects) {
        EXPECT_TRUE(pool.Delete(object));
    }
}

TEST_F(BlockPoolTest, ThreadsShareOnePool) {
    auto& pool = BlockPool<Counted, 16>::Instance();
    const size_t before = pool.GetLiveCount();
    std::vector<std::thread> threads;
    std::vector<int> destroyed(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, &destroyed, t] {
            std::vector<Counted*> mine;
            for (int round = 0; round < 200; ++round) {
                mine.push_back(pool.New(&destroyed[t]));
                if (round % 3 == 2) {
                    pool.Delete(mine.front());
                    mine.erase(mine.begin());
                }
            }
            for (Counted* object : mine) {
                pool.Delete(object);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int count : destroyed) {
        EXPECT_EQ(count, 200);
    }
    EXPECT_EQ(pool.GetLiveCount(), before);
    EXPECT_EQ(pool.GetCore().GetBlockCount(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(BlockPoolTest, MapsTakeTheirNodesFromThePool) {
    ZuboMap<int, std::vector<int>> map;
    for (int key : {5, 1, 9, 3}) {
        map[key].push_back(key);
    }
    map.erase(9);
    std::vector<int> keys;
    for (const auto& [key, values] : map) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace zubo
