/*
 * Tests the event, semaphore, atomic add, re-entrant lock with its scoped holder, and
 * reader-writer lock. A wait with a timeout returns 0 when let through, 1 when the time runs out
 * and -1 on failure, while a wait without one returns a bool. Wait(0) serves as a probe that does
 * not block, but a probe that succeeds also uses up the signal or count. The threaded tests expect
 * the same result whichever thread gets there first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/utils/atomic_add.h"
#include "engine/utils/critical_section.h"
#include "engine/utils/event.h"
#include "engine/utils/rw_lock.h"
#include "engine/utils/semaphore.h"

namespace zubo::common {
namespace {

TEST(EventTest, AutoResetLetsOneZeroTimeWaitThrough) {
    Event event;
    EXPECT_EQ(event.Wait(0), 1);
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), 0);
    EXPECT_EQ(event.Wait(0), 1);
    // sets do not accumulate
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), 0);
    EXPECT_EQ(event.Wait(0), 1);
}

TEST(EventTest, WakesAWaiterOnAnotherThread) {
    Event event;
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = event.Wait(); });
    // Set may run before the waiter reaches Wait. The event stays signalled until a wait takes it,
    // so the wake-up is not lost.
    event.Set();
    waiter.join();
    EXPECT_TRUE(woke.load());
    EXPECT_EQ(event.Wait(0), 1);
}

TEST(EventTest, ClosedEventReportsFailure) {
    Event event;
    // A signal is pending when the event closes, yet the wait must report -1 and not 0.
    event.Set();
    event.Close();
    EXPECT_EQ(event.Wait(0), -1);
    EXPECT_FALSE(event.Wait());
    EXPECT_FALSE(event.Set());
}

TEST(EventTest, CloseWakesABlockedWaiterWithFailure) {
    Event event;
    // 99 is none of the wait results, so it would show that nothing was stored. The expected -1
    // holds even if Close comes before the waiter blocks.
    std::atomic<int> result{99};
    std::thread waiter([&] { result = event.Wait(kWaitInfinite); });
    event.Close();
    waiter.join();
    EXPECT_EQ(result.load(), -1);
}

TEST(SemaphoreTest, CountZeroBlocksUntilRelease) {
    Semaphore semaphore(0);
    EXPECT_EQ(semaphore.Wait(0), 1);
    std::atomic<bool> admitted{false};
    std::thread waiter([&] { admitted = semaphore.Wait(); });
    EXPECT_TRUE(semaphore.Release());
    waiter.join();
    EXPECT_TRUE(admitted.load());
    // The waiter took the single count that Release added, so none is left.
    EXPECT_EQ(semaphore.Wait(0), 1);
}

TEST(SemaphoreTest, EachReleaseAdmitsOneWaiter) {
    Semaphore semaphore(0);
    constexpr int kWaiters = 4;
    std::atomic<int> admitted{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] { admitted += semaphore.Wait() ? 1 : 0; });
    }
    for (int i = 0; i < kWaiters; ++i) {
        // If a release were lost, one waiter would stay blocked and its join below would hang.
        EXPECT_TRUE(semaphore.Release());
    }
    for (auto& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(admitted.load(), kWaiters);
    EXPECT_EQ(semaphore.Wait(0), 1);

    EXPECT_TRUE(semaphore.Release());
    EXPECT_EQ(semaphore.Wait(0), 0);
    EXPECT_EQ(semaphore.Wait(0), 1);
}

TEST(SemaphoreTest, InitialCountAndMaximum) {
    Semaphore two(2);
    EXPECT_EQ(two.Wait(0), 0);
    EXPECT_EQ(two.Wait(0), 0);
    EXPECT_EQ(two.Wait(0), 1);

    Semaphore full(Semaphore::kMaxCount);
    // At the maximum, Release fails and adds nothing. One successful wait makes room for the next
    // release.
    EXPECT_FALSE(full.Release());
    EXPECT_EQ(full.Wait(0), 0);
    EXPECT_TRUE(full.Release());
}

TEST(AtomicAddTest, ReturnsTheNewValue) {
    int32_t count = 1;
    // The result is the value after the add: 1 - 1 gives 0, then 0 + 5 gives 5.
    EXPECT_EQ(AtomicAdd(-1, &count), 0);
    EXPECT_EQ(AtomicAdd(5, &count), 5);
    EXPECT_EQ(count, 5);
}

TEST(AtomicAddTest, ConcurrentAddsAreNotLost) {
    int32_t count = 0;
    constexpr int kThreads = 4;
    constexpr int kAdds = 20000;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < kAdds; ++j) {
                AtomicAdd(1, &count);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Adding 0 reads the counter through the same atomic operation; 4 x 20000 adds make 80000.
    EXPECT_EQ(AtomicAdd(0, &count), kThreads * kAdds);
}

TEST(CriticalSectionTest, OwnerMayEnterAgain) {
    CriticalSection section;
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.Unlock());
}

TEST(CriticalSectionTest, ScopedLockSerialisesWriters) {
    CriticalSection section;
    int64_t total = 0;  // deliberately not atomic
    constexpr int kThreads = 4;
    constexpr int kAdds = 20000;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int j = 0; j < kAdds; ++j) {
                ScopedLock lock(&section);
                // The second lock nests on the same thread and would deadlock if the section were
                // not re-entrant. Both holders must be destroyed before another thread can enter.
                ScopedLock again(&section);
                ++total;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(total, int64_t{kThreads} * kAdds);
}

TEST(CriticalSectionTest, ScopedLockIgnoresNull) {
    // Both the constructor and the destructor have to accept null; getting past them is the whole
    // test.
    ScopedLock lock(nullptr);
    SUCCEED();
}

TEST(RWLockTest, ReadersShareWritersExclude) {
    RWLock lock;
    // This thread keeps its shared lock while the other reader enters and leaves.
    lock.LockShared();
    std::atomic<bool> otherReaderIn{false};
    std::thread reader([&] {
        lock.LockShared();
        otherReaderIn = true;
        lock.UnlockShared();
    });
    reader.join();  // would never return if readers excluded each other
    EXPECT_TRUE(otherReaderIn.load());
    lock.UnlockShared();

    int64_t total = 0;
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([&] {
            for (int j = 0; j < 10000; ++j) {
                lock.Lock();
                // The counter is a plain integer, so 4 x 10000 increments reach 40000 reliably
                // only if writers exclude each other.
                ++total;
                lock.Unlock();
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    lock.LockShared();
    EXPECT_EQ(total, 40000);
    lock.UnlockShared();
}

}  // namespace
}  // namespace zubo::common
