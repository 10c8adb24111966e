/*
 * Hands out memory from one circular buffer: head moves on with each allocation, and tail follows
 * once frames are released. The main thread allocates and marks frame ends without a lock, since
 * the render thread touches only the atomic count of released frames. Growing leaves bytes already
 * handed out where they are, in a retired buffer.
 */
#include "engine/render/thread/frame_scratch_ring.h"

#include <bit>

#include "engine/render/thread/render_thread.h"

namespace zubo::device {
namespace {

constexpr size_t kDefaultAlignment = 16;
constexpr size_t kProcessScratchSize = 2 << 20;

}  // namespace

FrameScratchRing::FrameScratchRing(size_t capacity)
    : buffer(std::make_unique<uint8_t[]>(capacity)), capacity(capacity) {}

FrameScratchRing::~FrameScratchRing() = default;

FrameScratchRing& FrameScratchRing::Get() {
    static FrameScratchRing ring(kProcessScratchSize);
    return ring;
}

void* FrameScratchRing::Allocate(size_t bytes, size_t alignment) {
    alignment = alignment == 0 ? kDefaultAlignment : std::bit_ceil(alignment);
    Reclaim();
    size_t offset = Place(bytes, alignment);
    if (offset == capacity) {
        Grow(bytes, alignment);
        offset = Place(bytes, alignment);
    }
    head = offset + bytes;
    return buffer.get() + offset;
}

void FrameScratchRing::MarkFrameEnd() {
    frameEnds.push_back({currentFrame, head});
    ++currentFrame;
}

void FrameScratchRing::Reclaim() {
    // Frames count from 0, so a count of 1 frees frame 0 alone. Acquire pairs with the release in
    // ReleaseOldestFrame, so the render thread is done with a frame's bytes before they are
    // reused.
    const uint64_t released = releasedFrames.load(std::memory_order_acquire);
    while (!frameEnds.empty() && frameEnds.front().frame < released) {
        tail = frameEnds.front().end;
        frameEnds.pop_front();
    }
    while (!retired.empty() && retired.front().lastFrame < released) {
        retired.pop_front();
    }
    if (tail == head) {
        // Nothing is live: the frames still marked are empty ones.
        head = tail = 0;
        // Their old offsets would otherwise move the tail away from the restarted head when they
        // are released.
        for (FrameEnd& frameEnd : frameEnds) {
            frameEnd.end = 0;
        }
    }
}

size_t FrameScratchRing::AlignedOffset(size_t from, size_t alignment) const {
    // Aligns the address, not the offset: with a buffer 16 bytes past a multiple of 64, alignment
    // 64 turns offset 0 into 48.
    const auto address = reinterpret_cast<uintptr_t>(buffer.get()) + from;
    return from + ((alignment - address % alignment) % alignment);
}

size_t FrameScratchRing::Place(size_t bytes, size_t alignment) const {
    // Below the tail a request stops short of it, so that the head never meets the tail from behind.
    auto fits = [&](size_t offset, size_t limit) { return offset <= limit && bytes <= limit - offset; };
    const size_t atHead = AlignedOffset(head, alignment);
    if (head < tail) {
        return fits(atHead, tail - 1) ? atHead : capacity;
    }
    if (fits(atHead, capacity)) {
        return atHead;
    }
    const size_t atStart = AlignedOffset(0, alignment);
    return tail > 0 && fits(atStart, tail - 1) ? atStart : capacity;
}

void FrameScratchRing::Grow(size_t bytes, size_t alignment) {
    // Steps of 2 MiB, at least one, until the capacity exceeds the request with its alignment.
    const size_t needed = bytes + alignment;
    // From 2 MiB, a 5 MiB request takes 2 steps, to 6 MiB; the spare alignment bytes ensure that
    // the second Place succeeds.
    const size_t steps = needed >= capacity ? (needed - capacity) / kGrowthStep + 1 : 1;
    // Kept until the current frame is released too, as that frame may already have bytes in it.
    retired.push_back({std::move(buffer), currentFrame});
    capacity += steps * kGrowthStep;
    buffer = std::make_unique<uint8_t[]>(capacity);
    head = tail = 0;
    // The marked frames live in the retired buffer.
    frameEnds.clear();
}

void EndScratchFrame(FrameScratchRing& scratch) {
    scratch.MarkFrameEnd();
    EnqueueRenderCommand<FrameDelimiter>(&scratch);
}

}  // namespace zubo::device
