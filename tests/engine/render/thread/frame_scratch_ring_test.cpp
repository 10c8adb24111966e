#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::device {
namespace {

uint8_t* Bytes(void* pointer) { return static_cast<uint8_t*>(pointer); }

TEST(FrameScratchRing, HonoursAlignment) {
    FrameScratchRing scratch(4096);
    for (size_t alignment : {0, 1, 3, 8, 16, 64, 256}) {
        SCOPED_TRACE(alignment);
        scratch.Allocate(1);
        const auto address = reinterpret_cast<uintptr_t>(scratch.Allocate(24, alignment));
        EXPECT_EQ(address % (alignment == 0 ? 16 : std::bit_ceil(alignment)), 0u);
    }
}

TEST(FrameScratchRing, ReusesAFrameOnlyOnceReleased) {
    // Each step allocates 64 bytes in the current frame, then marks its end or releases the oldest.
    FrameScratchRing scratch(256);
    uint8_t* start = Bytes(scratch.Allocate(64));
    scratch.MarkFrameEnd();
    EXPECT_EQ(Bytes(scratch.Allocate(64)), start + 64);
    scratch.MarkFrameEnd();
    EXPECT_EQ(Bytes(scratch.Allocate(64)), start + 128);
    EXPECT_EQ(Bytes(scratch.Allocate(64)), start + 192);
    scratch.ReleaseOldestFrame();
    // Frame 0 is free again: the ring wraps into it.
    EXPECT_EQ(Bytes(scratch.Allocate(48)), start);
    // Frame 1 is not: the request goes to a grown buffer.
    uint8_t* grown = Bytes(scratch.Allocate(64));
    EXPECT_TRUE(grown < start || grown >= start + 256);
    EXPECT_EQ(scratch.GetCapacity(), 256 + FrameScratchRing::kGrowthStep);
}

TEST(FrameScratchRing, WithoutARenderThreadAFrameIsReleasedAtOnce) {
    ASSERT_FALSE(IsRenderThreadRunning());
    FrameScratchRing scratch(256);
    uint8_t* first = Bytes(scratch.Allocate(200));
    EndScratchFrame(scratch);
    EXPECT_EQ(Bytes(scratch.Allocate(200)), first);
}

TEST(FrameScratchRing, AFrameIsReusedAfterItsDelimiterRan) {
    FrameScratchRing scratch(256);
    StartRenderThread(true);
    std::latch release(1);
    EnqueueRenderCommand("Held", [&release] { release.wait(); });
    uint8_t* first = Bytes(scratch.Allocate(200));
    std::memset(first, 1, 200);
    WaitFrameSemaphore();
    EndScratchFrame(scratch);
    // The delimiter has not run: the first frame's bytes stay as they are.
    uint8_t* second = Bytes(scratch.Allocate(200));
    EXPECT_TRUE(second + 200 <= first || second >= first + 200);
    std::memset(second, 2, 200);
    EXPECT_EQ(first[199], 1);
    release.count_down();
    WaitFrameSemaphore();
    EndScratchFrame(scratch);
    FlushRenderCommands();
    StopRenderThread();
    // Both frames ran: the grown buffer starts over.
    EXPECT_EQ(Bytes(scratch.Allocate(200)), second);
}

// The capacity grows in 2 MiB steps until it exceeds the request, and the request starts the new buffer.
TEST(FrameScratchRing, GrowsForARequestLargerThanItself) {
    struct Case {
        size_t capacity, bytes, grown;
    };
    const size_t step = FrameScratchRing::kGrowthStep;
    const Case cases[] = {{1024, step + 100, 1024 + step},
                          {1024, 3 * step, 1024 + 3 * step},
                          {step, 2 * step - 17, 2 * step},
                          {step, 2 * step, 3 * step}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        FrameScratchRing scratch(c.capacity);
        uint8_t* bytes = Bytes(scratch.Allocate(c.bytes));
        std::memset(bytes, 7, c.bytes);
        EXPECT_EQ(scratch.GetCapacity(), c.grown);
        // Once its frame is released the ring starts over at offset 0: where the request was placed.
        scratch.MarkFrameEnd();
        scratch.ReleaseOldestFrame();
        EXPECT_EQ(Bytes(scratch.Allocate(1)), bytes);
    }
}

// A request that would run past the end starts at offset 0; the bytes it skipped stay in use with its
// frame, so nothing lands in them until that frame is released.
TEST(FrameScratchRing, AStraddlingRequestStartsAtZeroAndKeepsTheSkippedBytes) {
    FrameScratchRing scratch(256);
    uint8_t* start = Bytes(scratch.Allocate(160));
    scratch.MarkFrameEnd();
    EXPECT_EQ(Bytes(scratch.Allocate(64)), start + 160);
    scratch.MarkFrameEnd();
    scratch.ReleaseOldestFrame();
    // 224 + 48 would pass 256: the request wraps.
    EXPECT_EQ(Bytes(scratch.Allocate(48)), start);
    scratch.MarkFrameEnd();
    scratch.ReleaseOldestFrame();
    // Frame 1 is gone, but the 32 bytes frame 2 skipped at the end are not handed out.
    uint8_t* next = Bytes(scratch.Allocate(32));
    EXPECT_EQ(next, start + 48);
    // Up to one byte short of the live frame's start.
    EXPECT_EQ(Bytes(scratch.Allocate(143)), start + 80);
    EXPECT_EQ(scratch.GetCapacity(), 256u);
    scratch.MarkFrameEnd();
    scratch.ReleaseOldestFrame();
    scratch.ReleaseOldestFrame();
    EXPECT_EQ(Bytes(scratch.Allocate(200)), start) << "everything released: the ring starts over";
}

// The main thread runs at most two frames ahead: the third frame's wait blocks while the render thread
// is held.
TEST(FrameScratchRing, TheMainThreadIsHeldBackWhileTheRenderThreadLags) {
    FrameScratchRing scratch(1024);
    StartRenderThread(true);
    std::latch release(1);
    EnqueueRenderCommand("Held", [&release] { release.wait(); });
    std::atomic<int> passed{0};
    int seenWhileHeld = -1;
    std::thread releaser([&] {
        while (passed.load() < 2)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seenWhileHeld = passed.load();
        release.count_down();
    });
    std::vector<uint8_t*> frames;
    for (int frame = 0; frame < 3; ++frame) {
        WaitFrameSemaphore();
        frames.push_back(Bytes(scratch.Allocate(300)));
        std::memset(frames.back(), frame + 1, 300);
        EndScratchFrame(scratch);
        passed.fetch_add(1);
    }
    releaser.join();
    FlushRenderCommands();
    StopRenderThread();
    EXPECT_EQ(seenWhileHeld, 2);
    EXPECT_GE(frames[1], frames[0] + 300) << "two frames live at once lie apart";
}

}  // namespace
}  // namespace zubo::device
