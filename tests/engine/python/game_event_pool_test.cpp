/*
 * Exercises the pool that hands out fixed-size slots from chunks, and the game events that live in
 * such pools. Slots are taken, written to and given back while live, chunk and byte counts are
 * compared. Damage and double returns are seen through a capturing log installed as the engine log
 * around each test. The last test sends events through a real queue and back to their own pool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/game/event_queue.h"
#include "engine/python/game_event.h"
#include "engine/python/game_event_pool.h"
#include "engine/utils/log_front.h"
#include "tests/engine/python/support/capture_log.h"

namespace zubo::python::testing {
namespace {

constexpr size_t kObjectSize = 24;

class GameEventPoolTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetEngineLog(&log); }
    // The engine log is global and must not keep pointing at the fixture's log once that is
    // destroyed.
    void TearDown() override { common::SetEngineLog(nullptr); }

    CaptureLog log;
    game::GameEventPool pool{kObjectSize};
};

TEST_F(GameEventPoolTest, SlotsComeOutInIndexOrderZeroedAndAligned) {
    std::vector<unsigned char*> slots;
    for (int i = 0; i < 3; ++i) {
        auto* slot = static_cast<unsigned char*>(pool.Take());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slot) % alignof(std::max_align_t), 0u);
        for (size_t b = 0; b < kObjectSize; ++b) {
            EXPECT_EQ(slot[b], 0);
        }
        // Filling all 24 bytes makes the later zero check meaningful, and stops short of the
        // guard.
        std::memset(slot, 0xAB, kObjectSize);
        slots.push_back(slot);
    }
    EXPECT_EQ(slots[1] - slots[0], static_cast<ptrdiff_t>(pool.GetSlotSize()));
    EXPECT_EQ(slots[2] - slots[1], static_cast<ptrdiff_t>(pool.GetSlotSize()));
    pool.GiveBack(slots[1]);
    // The slot given back last is on top of the free stack, and comes back zeroed.
    auto* again = static_cast<unsigned char*>(pool.Take());
    EXPECT_EQ(again, slots[1]);
    EXPECT_EQ(again[0], 0);
    EXPECT_EQ(pool.GetLiveCount(), 3u);
}

TEST_F(GameEventPoolTest, The257thObjectOpensASecondChunkAndEmptyChunksAreReleased) {
    std::vector<void*> slots;
    for (uint32_t i = 0; i < game::GameEventPool::kSlotsPerChunk; ++i) {
        slots.push_back(pool.Take());
    }
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    slots.push_back(pool.Take());
    EXPECT_EQ(pool.GetChunkCount(), 2u);
    EXPECT_EQ(pool.GetLiveCount(), 257u);
    const size_t twoChunks = pool.GetTotalBytes();
    // This was the second chunk's only slot, so the chunk is released at once and the total
    // halves.
    pool.GiveBack(slots.back());
    slots.pop_back();
    EXPECT_EQ(pool.GetChunkCount(), 1u);
    EXPECT_EQ(pool.GetTotalBytes(), twoChunks / 2);
    for (void* slot : slots) {
        pool.GiveBack(slot);
    }
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    EXPECT_EQ(pool.GetTotalBytes(), 0u);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 0u);
}

TEST_F(GameEventPoolTest, ADamagedGuardIsReportedAndTheSlotIsNotReused) {
    auto* slot = static_cast<unsigned char*>(pool.Take());
    void* other = pool.Take();
    // One byte too many written by the object reaches the guard behind it.
    std::memset(slot, 0x55, kObjectSize + 1);
    pool.GiveBack(slot);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1u);
    // The damaged slot no longer counts as live, though it is not handed out again; only the other
    // one remains.
    EXPECT_EQ(pool.GetLiveCount(), 1u);
    EXPECT_NE(pool.Take(), slot);
    pool.GiveBack(other);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

TEST_F(GameEventPoolTest, ASecondGiveBackOfTheSameSlotIsRefused) {
    void* slot = pool.Take();
    pool.GiveBack(slot);
    // This slot keeps the chunk alive. Without it, the first return of other would empty and
    // release the chunk, and the second would point into released memory.
    void* keep = pool.Take();
    void* other = pool.Take();
    pool.GiveBack(other);
    pool.GiveBack(other);
    EXPECT_EQ(log.Count("Fatal Error! invalid memory!"), 1u);
    EXPECT_EQ(pool.GetLiveCount(), 1u);
    void* first = pool.Take();
    void* second = pool.Take();
    // A slot entered twice on the free stack would come out twice here.
    EXPECT_NE(first, second);
    EXPECT_NE(first, keep);
    EXPECT_NE(second, keep);
}

// The counter pointer starts as null and must be set before the callback runs.
struct CountingCallback {
    void operator()() const { ++*calls; }
    int* calls = nullptr;
};

TEST_F(GameEventPoolTest, GameEventsRunOnceInTheQueueAndGoBackToTheirPool) {
    using Event = game::GameEvent<CountingCallback>;
    int calls = 0;
    game::EventQueue queue;
    // 300 events fill one chunk of 256 and put 44 into a second.
    for (int i = 0; i < 300; ++i) {
        Event* event = Event::Take();
        ASSERT_NE(event, nullptr);
        // Take supplies the event without a counter, so it is set before posting.
        event->GetCallback().calls = &calls;
        EXPECT_STREQ(event->GetName(), " GameEvent");
        EXPECT_FALSE(event->IsScript());
        queue.PostEvent(event);
    }
    EXPECT_EQ(Event::Pool().GetLiveCount(), 300u);
    EXPECT_EQ(Event::Pool().GetChunkCount(), 2u);
    queue.ProcessEvents();
    EXPECT_EQ(calls, 300);
    EXPECT_EQ(queue.GetEventCount(), 0u);
    // Processing alone returns the events; the test gives none back itself.
    EXPECT_EQ(Event::Pool().GetLiveCount(), 0u);
    EXPECT_EQ(Event::Pool().GetChunkCount(), 0u);
}

}  // namespace
}  // namespace zubo::python::testing
