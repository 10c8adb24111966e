/*
 * Tests a list that owns threads and joins them at three moments: ended ones when a new one starts
 * or on request, and the rest in JoinAll or the destructor. A promise holds chosen threads back,
 * so the tests decide which are still running.
 */
#include "engine/utils/owned_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace zubo::common {
namespace {

TEST(OwnedThreadsTest, EndedThreadsAreJoinedAsNewOnesStartAndTheRestWhenAllAreJoined) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> finished{0};
    OwnedThreads threads;
    threads.Start([&finished] { ++finished; });
    threads.Start([released, &finished] {
        released.wait();
        ++finished;
    });
    while (finished.load() < 1) {
        std::this_thread::yield();
    }
    // The first has ended (or is about to mark it); the second waits.
    threads.Start([&finished] { ++finished; });
    // Starting the third thread joins the first if that has already marked its end, which leaves
    // 2; otherwise all 3 are still listed.
    EXPECT_GE(threads.Count(), 2u);
    EXPECT_LE(threads.Count(), 3u);
    release.set_value();
    threads.JoinAll();
    EXPECT_TRUE(threads.Empty());
    EXPECT_EQ(finished.load(), 3);
}

TEST(OwnedThreadsTest, JoinEndedLeavesARunningThreadAndTheListJoinsItWhenItGoes) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ran{false};
    {
        OwnedThreads threads;
        threads.Start([released, &ran] {
            released.wait();
            ran = true;
        });
        threads.JoinEnded();
        EXPECT_EQ(threads.Count(), 1u);
        // Moving hands over the running thread, so only the new list has to join it.
        OwnedThreads taken(std::move(threads));
        EXPECT_TRUE(threads.Empty());
        EXPECT_EQ(taken.Count(), 1u);
        // This must come before the block closes, because the destructor waits for the thread and
        // would hang otherwise.
        release.set_value();
    }
    EXPECT_TRUE(ran.load());
}

}  // namespace
}  // namespace zubo::common
