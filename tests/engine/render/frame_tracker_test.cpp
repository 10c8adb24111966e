/*
 * Items and byte counts given to a tracker belong to the frame that is open, and CloseFrame ends
 * that frame and gets it consumed. Without a render thread the consumption happens inside
 * CloseFrame, so the first test checks its results right after the call; with one, the last test
 * flushes the command queue before it reads the totals. An item still pending when its tracker is
 * destroyed is freed by the destructor.
 */
#include "engine/render/frame_tracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::render {
namespace {

TEST(FrameTracker, ItemsAreFreedOnlyOnceTheirFrameIsConsumed) {
    device::FrameScratchRing scratch(1024);
    FrameTracker tracker(scratch);
    int freed = 0;
    tracker.DeferFree([&freed] { ++freed; });
    tracker.AddAllocatedBytes(10);
    EXPECT_EQ(tracker.GetPendingItems(), 1u);
    tracker.CloseFrame();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(tracker.GetConsumedBytes(), 10u);

    // An item handed over in frame 1 outlives the consumption of frame 0.
    tracker.DeferFree([&freed] { ++freed; });
    tracker.AddAllocatedBytes(5);
    tracker.CloseFrame();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(tracker.GetProducedFrames(), 2u);
    EXPECT_EQ(tracker.GetConsumedFrames(), 2u);
    // The byte count is a running total over the frames, 10 + 5, and not that of the last frame.
    EXPECT_EQ(tracker.GetConsumedBytes(), 15u);
    EXPECT_EQ(tracker.GetPendingItems(), 0u);
}

TEST(FrameTracker, ItemsNeverConsumedAreFreedWithTheTracker) {
    device::FrameScratchRing scratch(1024);
    int freed = 0;
    {
        FrameTracker tracker(scratch);
        tracker.DeferFree([&freed] { ++freed; });
    }
    EXPECT_EQ(freed, 1);
}

// With the render thread the frame's delimiter consumes it there, after the frame's commands, and
// the main thread never runs more than two frames ahead.
TEST(FrameTracker, TheRenderThreadConsumesFramesAfterTheirCommands) {
    device::FrameScratchRing scratch(1024);
    FrameTracker tracker(scratch);
    device::StartRenderThread(true);
    std::atomic<int> commandsRun{0};
    std::atomic<bool> freedBeforeCommands{false};
    std::atomic<std::thread::id> freedOn{};
    constexpr int kFrames = 20;
    for (int frame = 0; frame < kFrames; ++frame) {
        device::WaitFrameSemaphore();
        device::EnqueueRenderCommand("Work", [&commandsRun] { commandsRun.fetch_add(1); });
        tracker.DeferFree([&, frame] {
            // The commands of frames 0 to n make n + 1 runs, so in frame 3 a count of 3 or less
            // means its own command is still to come. The flag stays set once raised.
            freedBeforeCommands.store(freedBeforeCommands.load() || commandsRun.load() <= frame);
            freedOn.store(std::this_thread::get_id());
        });
        tracker.CloseFrame();
        EXPECT_LE(tracker.GetProducedFrames() - tracker.GetConsumedFrames(), 3u);
    }
    // Frames may still be queued when the loop ends; the totals below are final once the queue has
    // drained.
    device::FlushRenderCommands();
    device::StartRenderThread(false);
    EXPECT_EQ(tracker.GetConsumedFrames(), static_cast<uint64_t>(kFrames));
    EXPECT_EQ(tracker.GetPendingItems(), 0u);
    EXPECT_FALSE(freedBeforeCommands.load());
    EXPECT_NE(freedOn.load(), std::this_thread::get_id());
}

}  // namespace
}  // namespace zubo::render
