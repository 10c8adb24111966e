// The task pool's threads, the callbacks they hand the UI thread, and its teardown.
#include "engine/mirel2d/mirel/base/async_task_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/mirel2d/mirel/base/scheduler.h"

namespace mirel2d {
namespace {

using Type = AsyncTaskPool::TaskType;

// Each task runs on its type's thread; each callback, with its parameter, on the thread that
// updates the scheduler.
TEST(MirelAsyncTaskPoolTest, TasksRunOnTheirThreadsAndCallBackOnTheUiThread) {
    auto* scheduler = new Scheduler();
    AsyncTaskPool pool;
    std::mutex lock;
    std::vector<std::thread::id> ranOn(3);
    std::vector<int> results(3, 0);
    std::vector<std::thread::id> calledOn;
    std::atomic<int> done{0};
    for (int type = 0; type < 3; ++type) {
        pool.enqueue(
            static_cast<Type>(type),
            [&, type] {
                std::lock_guard<std::mutex> guard(lock);
                ranOn[static_cast<size_t>(type)] = std::this_thread::get_id();
                results[static_cast<size_t>(type)] = type + 10;
            },
            [&](void* parameter) {
                calledOn.push_back(std::this_thread::get_id());
                *static_cast<int*>(parameter) += 100;
                ++done;
            },
            &results[static_cast<size_t>(type)], scheduler);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done < 3 && std::chrono::steady_clock::now() < end) {
        scheduler->update(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(done, 3);
    EXPECT_EQ(results, (std::vector<int>{110, 111, 112}));
    EXPECT_NE(ranOn[0], ranOn[1]);
    EXPECT_NE(ranOn[1], ranOn[2]);
    for (std::thread::id id : calledOn) {
        EXPECT_EQ(id, std::this_thread::get_id());
    }
    scheduler->release();
}

// The teardown drops the tasks still queued and the callbacks not yet delivered, unrun, and waits
// for the task that runs.
TEST(MirelAsyncTaskPoolTest, TeardownDropsWhatWaits) {
    auto* scheduler = new Scheduler();
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool release = false;
    std::atomic<int> ran{0};
    std::atomic<int> called{0};
    auto pool = std::make_unique<AsyncTaskPool>();
    pool->enqueue(
        Type::kIO,
        [&] {
            std::unique_lock<std::mutex> guard(lock);
            started = true;
            changed.notify_all();
            changed.wait(guard, [&] { return release; });
            ++ran;
        },
        [&](void*) { ++called; }, nullptr, scheduler);
    for (int i = 0; i < 5; ++i) {
        pool->enqueue(
            Type::kIO, [&] { ++ran; }, [&](void*) { ++called; }, nullptr, scheduler);
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return started; });
    }
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> guard(lock);
        release = true;
        changed.notify_all();
    });
    // The running task is waited for; the five behind it are dropped.
    pool.reset();
    releaser.join();
    scheduler->update(0.016f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(called, 0);
    scheduler->release();
}

// The process-wide pool is made on first use and goes with destroyInstance.
TEST(MirelAsyncTaskPoolTest, TheInstanceComesAndGoes) {
    AsyncTaskPool* made = AsyncTaskPool::getInstance();
    EXPECT_EQ(AsyncTaskPool::getInstance(), made);
    AsyncTaskPool::destroyInstance();
    AsyncTaskPool::destroyInstance();
}

}  // namespace
}  // namespace mirel2d
