/*
 * Starts threads through `Thread` and checks which calls are refused, when the id is known and
 * what stack a body gets. A `Gate` shared by test and thread keeps the thread blocked on an event,
 * so the test can look at it while it surely still runs. The gate lives on the test's stack, so
 * each test joins the thread, or waits for its count, before returning.
 */
#include "engine/utils/thread.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>

#include <atomic>

#include "engine/utils/event.h"

namespace zubo::common {
namespace {

struct Gate {
    Event go;
    std::atomic<uint32_t> reportedId{0};
    std::atomic<int> runs{0};
};

// The id is stored before the wait and the run is counted after it, so `runs` stays 0 for as long
// as the gate is closed.
uint32_t WaitForGate(void* raw) {
    auto* gate = static_cast<Gate*>(raw);
    gate->reportedId = GetCurrentThreadId();
    gate->go.Wait();
    ++gate->runs;
    return 7;
}

uint32_t CountRun(void* raw) {
    ++static_cast<Gate*>(raw)->runs;
    return 0;
}

TEST(ThreadTest, SecondStartOnRunningThreadIsRefused) {
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(WaitForGate, &gate));
    const uint32_t firstId = thread.GetThreadId();
    // The first thread is still blocked here. A final count of 1, not 2, shows that CountRun never
    // ran.
    EXPECT_FALSE(thread.Start(CountRun, &gate));
    EXPECT_EQ(thread.GetThreadId(), firstId);
    gate.go.Set();
    ASSERT_TRUE(thread.Join());
    EXPECT_EQ(gate.runs.load(), 1);
}

TEST(ThreadTest, JoinTwiceReturnsFalseTheSecondTime) {
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(CountRun, &gate));
    EXPECT_TRUE(thread.Join());
    EXPECT_EQ(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.Join());
    EXPECT_EQ(gate.runs.load(), 1);
}

TEST(ThreadTest, JoinOnNeverStartedThreadFails) {
    Thread thread;
    EXPECT_FALSE(thread.Join());
    EXPECT_EQ(thread.GetThreadId(), 0u);
}

TEST(ThreadTest, ThreadIdIsTheSystemIdOfTheNewThread) {
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(WaitForGate, &gate));
    // the id is known as soon as Start returns
    const uint32_t id = thread.GetThreadId();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    gate.go.Set();
    ASSERT_TRUE(thread.Join());
    EXPECT_EQ(gate.reportedId.load(), id);
}

TEST(ThreadTest, CloseLetsTheThreadRunOnAndAllowsANewStart) {
    Gate gate;
    Event finished;
    Thread thread;
    ASSERT_TRUE(thread.Start(WaitForGate, &gate));
    // Gives up the thread without ending it: it still waits at the gate, but its id now reads 0
    // and it can't be joined.
    thread.Close();
    EXPECT_EQ(thread.GetThreadId(), 0u);
    EXPECT_FALSE(thread.Join());

    struct Chain {
        Gate* gate;
        Event* finished;
    } chain{&gate, &finished};
    // The same object starts a second thread, whose body opens the gate for the first one.
    ASSERT_TRUE(thread.Start(
        [](void* raw) -> uint32_t {
            auto* c = static_cast<Chain*>(raw);
            c->gate->go.Set();  // releases the detached thread
            c->finished->Set();
            return 0;
        },
        &chain));
    EXPECT_TRUE(finished.Wait());
    EXPECT_TRUE(thread.Join());
    // the detached thread's last touch of the gate is its count
    while (gate.runs.load() != 1) {
        // No join is possible for the closed thread, so its count is polled; returning earlier
        // would destroy the gate under it.
        sched_yield();
    }
}

TEST(ThreadTest, SmallRequestedStackStillRuns) {
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start(CountRun, &gate, 1024));
    ASSERT_TRUE(thread.Join());
    EXPECT_EQ(gate.runs.load(), 1);
}

uint32_t ReportSignalStack(void* raw) {
    stack_t stack{};
    // A null first argument changes nothing and only reads the current setting; a disabled stack
    // is reported as size 0.
    sigaltstack(nullptr, &stack);
    *static_cast<size_t*>(raw) = (stack.ss_flags & SS_DISABLE) != 0 ? 0 : stack.ss_size;
    return 0;
}

// A fault handler must still run when the thread's own stack has overflowed: the thread keeps the
// stack a sanitizer gave it, or gets one of ours.
TEST(ThreadTest, EveryThreadRunsWithAnAlternateSignalStack) {
    size_t size = 0;
    Thread thread;
    ASSERT_TRUE(thread.Start(&ReportSignalStack, &size, 64 * 1024));
    ASSERT_TRUE(thread.Join());
    EXPECT_GE(size, size_t{32 * 1024});
}

}  // namespace
}  // namespace zubo::common
