/*
 * Checks that commands queued by a test run in order on one other thread, or inside the enqueue
 * call when the render thread is off. Flushes, fences and the frame semaphore are the ways to wait
 * for that thread, and some tests hold it on a latch to see which waits block. The thread and the
 * semaphore outlive a single test, so a test that starts the thread also stops it.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <latch>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_command_fence.h"
#include "engine/render/thread/render_thread.h"
#include "engine/utils/thread_kind.h"

namespace zubo::device {
namespace {

// Runs the render thread for one test and stops it again.
class RenderThreadOn {
public:
    RenderThreadOn() { StartRenderThread(true); }
    // Runs even when an ASSERT leaves the test early. A guard declared first is destroyed last,
    // after the locals that commands capture by reference, so a test waits for its commands before
    // it ends.
    ~RenderThreadOn() { StartRenderThread(false); }
};

TEST(RenderThread, WithoutItEverythingRunsAtOnce) {
    ASSERT_FALSE(IsRenderThreadRunning());
    std::thread::id ranOn;
    EnqueueRenderCommand("Probe", [&ranOn] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    FlushRenderCommands();
    // More waits than the two frames a running render thread allows, with no delimiter between
    // them: here none may block.
    for (int frame = 0; frame < 5; ++frame) {
        WaitFrameSemaphore();
    }
    auto fence = std::make_shared<FRenderCommandFence>();
    fence->BeginFence();
    EXPECT_EQ(fence->GetNumPendingFences(), 0u);
    fence->Wait();
}

TEST(RenderThread, RunsCommandsInOrderOnOneThreadAcrossWraps) {
    RenderThreadOn on;
    // A second request while the thread runs must not start another: one thread id is expected
    // below.
    StartRenderThread(true);
    // Over 60 bytes each: several laps of the 1 MiB ring.
    constexpr uint32_t kCommands = 70000;
    // Plain variables will do: until the flush returns, the commands alone touch them.
    uint32_t next = 0;
    uint32_t outOfOrder = 0;
    std::set<std::thread::id> threads;
    int32_t kind = common::kThreadKindMain;
    for (uint32_t index = 0; index < kCommands; ++index) {
        EnqueueRenderCommand("Count", [&, index, pad = std::array<uint64_t, 2>{}] {
            outOfOrder += index != next++;
            threads.insert(std::this_thread::get_id());
            kind = common::GetThreadKind();
        });
    }
    FlushRenderCommands();
    EXPECT_EQ(next, kCommands);
    EXPECT_EQ(outOfOrder, 0u);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(kind, common::kThreadKindRender);
}

TEST(RenderThread, StartsAndStopsTwice) {
    std::vector<std::thread::id> ranOn;
    for (int round = 0; round < 2; ++round) {
        StartRenderThread(true);
        ASSERT_TRUE(IsRenderThreadRunning());
        EnqueueRenderCommand("Probe", [&ranOn] { ranOn.push_back(std::this_thread::get_id()); });
        // No flush first: the stop itself has to run what is queued, or ranOn stays short.
        StopRenderThread();
        EXPECT_FALSE(IsRenderThreadRunning());
        // A stop request without a running thread only forgets the request.
        StartRenderThread(false);
        EXPECT_FALSE(IsRenderThreadRunning());
    }
    ASSERT_EQ(ranOn.size(), 2u);
    // The two ids are not compared with each other, as an ended thread's id may be reused.
    EXPECT_NE(ranOn[0], std::this_thread::get_id());
    EXPECT_NE(ranOn[1], std::this_thread::get_id());
}

TEST(RenderThread, FlushReturnsAfterTheLastCommandFinished) {
    RenderThreadOn on;
    std::atomic<bool> finished{false};
    EnqueueRenderCommand("Slow", [&finished] {
        for (int pass = 0; pass < 1000; ++pass) {
            std::this_thread::yield();
        }
        finished.store(true);
    });
    FlushRenderCommands();
    EXPECT_TRUE(finished.load());
}

TEST(RenderThread, FencesWaitDownToTheirThreshold) {
    RenderThreadOn on;
    auto fence = std::make_shared<FRenderCommandFence>();
    std::latch release(1);
    std::atomic<bool> done{false};
    fence->BeginFence();
    EnqueueRenderCommand("Held", [&] {
        release.wait();
        done.store(true);
    });
    fence->BeginFence();
    // The first fence passed; the second waits behind the held command.
    fence->Wait(1);
    // Still false because the latch is closed: Wait(1) returned with one fence pending.
    EXPECT_FALSE(done.load());
    EXPECT_EQ(fence->GetNumPendingFences(), 1u);
    release.count_down();
    fence->Wait(0);
    EXPECT_TRUE(done.load());
    EXPECT_EQ(fence->GetNumPendingFences(), 0u);
}

TEST(RenderThread, AWaitForAllIsNotEndedByTheFirstFence) {
    RenderThreadOn on;
    auto fence = std::make_shared<FRenderCommandFence>();
    std::atomic<bool> done{false};
    fence->BeginFence();
    EnqueueRenderCommand("Slow", [&done] {
        for (int pass = 0; pass < 1000; ++pass) {
            std::this_thread::yield();
        }
        done.store(true);
    });
    fence->BeginFence();
    // The first fence can pass while Slow still runs, taking the count from 2 to 1; a wait for 0
    // has to go on.
    fence->Wait(0);
    EXPECT_TRUE(done.load());
    EXPECT_EQ(fence->GetNumPendingFences(), 0u);
}

TEST(RenderThread, TheThirdFrameWaitsForADelimiter) {
    RenderThreadOn on;
    FrameScratchRing scratch(1024);
    std::latch release(1);
    std::atomic<bool> released{false};
    // Holds the render thread before both frames' delimiters.
    EnqueueRenderCommand("Held", [&release] { release.wait(); });
    for (int frame = 0; frame < 2; ++frame) {
        WaitFrameSemaphore();
        EndScratchFrame(scratch);
    }
    std::atomic<bool> passedBeforeRelease{false};
    std::thread third([&] {
        WaitFrameSemaphore();
        passedBeforeRelease.store(!released.load());
    });
    // Set before the latch opens, so a wait that ends through a delimiter finds released true; the
    // other order could report an early pass that did not happen.
    released.store(true);
    release.count_down();
    third.join();
    EXPECT_FALSE(passedBeforeRelease.load());
    // The third frame's delimiter gives its unit back for the tests that follow.
    EndScratchFrame(scratch);
    // Runs the queued delimiters while scratch still exists.
    FlushRenderCommands();
}

}  // namespace
}  // namespace zubo::device
