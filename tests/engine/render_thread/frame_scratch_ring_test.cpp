#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <latch>

#include "engine/render_thread/frame_scratch_ring.h"
#include "engine/render_thread/render_thread.h"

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

TEST(FrameScratchRing, GrowsForARequestLargerThanItself) {
    FrameScratchRing scratch(1024);
    const size_t large = FrameScratchRing::kGrowthStep + 100;
    uint8_t* bytes = Bytes(scratch.Allocate(large));
    std::memset(bytes, 7, large);
    EXPECT_EQ(scratch.GetCapacity(), 1024 + 2 * FrameScratchRing::kGrowthStep);
}

}  // namespace
}  // namespace zubo::device
