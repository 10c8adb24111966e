/*
 * Counts frames on a producing and a consuming side and runs deferred callbacks once their frame
 * is consumed. CloseFrame queues a delimiter command; executing it releases the oldest scratch
 * frame, then finishes the oldest closed frame here. Counters and byte slots are atomics, while a
 * mutex guards the deferred items.
 */
#include "engine/render/frame_tracker.h"

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"

namespace zubo::render {
namespace {

// The end of a presented frame on the render thread: the scratch ring's and the tracker's.
class TrackedFrameDelimiter final : public device::FFrameDelimiterRenderCommand {
public:
    TrackedFrameDelimiter(device::FrameScratchRing* scratch, FrameTracker* tracker)
        : scratch(scratch), tracker(tracker) {}
    uint32_t Execute() override {
        scratch->ReleaseOldestFrame();
        tracker->ProcessFinishedFrame();
        return sizeof(*this);
    }
    const char* GetName() const override { return "FrameDelimiter"; }

private:
    device::FrameScratchRing* scratch;
    FrameTracker* tracker;
};

}  // namespace

FrameTracker::FrameTracker(device::FrameScratchRing& scratch) : scratch(scratch) {}

// Items never consumed (the process ends) are still freed.
FrameTracker::~FrameTracker() {
    // Takes no lock, so no other thread may still be using the tracker.
    for (Deferred& item : incoming) {
        item.free();
    }
    for (auto& [frame, free] : waiting) {
        free();
    }
}

FrameTracker& FrameTracker::Get() {
    static FrameTracker tracker(device::FrameScratchRing::Get());
    return tracker;
}

void FrameTracker::AddAllocatedBytes(uint64_t bytes) {
    const uint64_t frame = producedFrames.load(std::memory_order_relaxed);
    // Frames 0 and 3 share slot 0, so a frame's bytes must be collected before the producer comes
    // round again.
    slotBytes[frame % kFrameSlots].fetch_add(bytes, std::memory_order_relaxed);
}

void FrameTracker::DeferFree(std::function<void()> free) {
    std::lock_guard guard(lock);
    incoming.push_back({producedFrames.load(std::memory_order_relaxed), std::move(free)});
}

void FrameTracker::CloseFrame() {
    // Mark and count come before the command, which may run at once: it releases the marked frame,
    // and the consumed count must not overtake the produced one.
    scratch.MarkFrameEnd();
    producedFrames.fetch_add(1, std::memory_order_acq_rel);
    device::EnqueueRenderCommand<TrackedFrameDelimiter>(&scratch, this);
}

void FrameTracker::ProcessFinishedFrame() {
    const uint64_t frame = consumedFrames.load(std::memory_order_relaxed);
    // The slot is the producer's again three frames later, long after the semaphore let it pass.
    consumedBytes.fetch_add(slotBytes[frame % kFrameSlots].exchange(0, std::memory_order_acq_rel),
                            std::memory_order_acq_rel);
    // Callbacks are gathered under the lock but run after it is released, so one that calls
    // DeferFree does not lock a mutex its thread already holds.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard guard(lock);
        for (Deferred& item : incoming) {
            waiting.emplace(item.frame, std::move(item.free));
        }
        incoming.clear();
        // Takes this frame's items and older ones: for frame 5, those of 4 and 5 go and those of 6
        // stay.
        auto end = waiting.upper_bound(frame);
        for (auto it = waiting.begin(); it != end; ++it) {
            due.push_back(std::move(it->second));
        }
        waiting.erase(waiting.begin(), end);
    }
    for (std::function<void()>& free : due) {
        free();
    }
    // Stored last, so whoever reads the new count knows that the frame's callbacks have run.
    consumedFrames.store(frame + 1, std::memory_order_release);
}

size_t FrameTracker::GetPendingItems() const {
    std::lock_guard guard(lock);
    return incoming.size() + waiting.size();
}

}  // namespace zubo::render
