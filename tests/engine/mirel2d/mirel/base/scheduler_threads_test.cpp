/*
 * Four threads queue functions on one scheduler while the test thread keeps updating it, and a
 * counter per function shows that each ran exactly once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/scheduler.h"

namespace {

TEST(MirelSchedulerThreadsTest, FunctionsQueuedFromSeveralThreadsRunOnceEach) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    auto* scheduler = new mirel2d::Scheduler();
    // Touched only by the updating thread, where the functions run.
    std::vector<int> runs(kThreads * kPerThread, 0);
    std::atomic<int> queued{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Thread 2 with i = 5 gets slot 605, so no two functions share a counter.
                const int slot = t * kPerThread + i;
                scheduler->performFunctionInMainThread([&runs, slot] { ++runs[slot]; });
                queued.fetch_add(1);
            }
        });
    }
    while (queued.load() < kThreads * kPerThread) {
        scheduler->update(0.016f);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // queued only rises after a call has returned, and the last functions may still be waiting
    // when the loop ends.
    scheduler->update(0.016f);
    EXPECT_EQ(runs, std::vector<int>(kThreads * kPerThread, 1));
    scheduler->release();
}

}  // namespace
