#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace zubo::device {
class FrameScratchRing;
}

namespace zubo::render {

// Follows presented frames from the producing main thread to the consuming render thread: counts
// them on both sides, keeps each frame slot's allocated bytes, and frees deferred items once the
// frame they were handed over in has been consumed.
class FrameTracker {
public:
    static constexpr size_t kFrameSlots = 3;

    explicit FrameTracker(device::FrameScratchRing& scratch);
    ~FrameTracker();
    FrameTracker(const FrameTracker&) = delete;
    FrameTracker& operator=(const FrameTracker&) = delete;

    // The tracker of the process, over the process's scratch ring.
    static FrameTracker& Get();

    // Main thread.
    void AddAllocatedBytes(uint64_t bytes);
    // Runs free once the current frame has been consumed.
    void DeferFree(std::function<void()> free);
    // Marks the frame's end and hands it to the consumer: its delimiter with a render thread,
    // processed at once without one.
    void CloseFrame();

    // Consumer side: the oldest closed frame is finished.
    void ProcessFinishedFrame();

    uint64_t GetProducedFrames() const { return producedFrames.load(std::memory_order_acquire); }
    uint64_t GetConsumedFrames() const { return consumedFrames.load(std::memory_order_acquire); }
    // The bytes of every consumed frame.
    uint64_t GetConsumedBytes() const { return consumedBytes.load(std::memory_order_acquire); }
    size_t GetPendingItems() const;

private:
    struct Deferred {
        uint64_t frame;
        std::function<void()> free;
    };

    device::FrameScratchRing& scratch;
    std::atomic<uint64_t> producedFrames{0};
    std::atomic<uint64_t> consumedFrames{0};
    std::array<std::atomic<uint64_t>, kFrameSlots> slotBytes{};
    std::atomic<uint64_t> consumedBytes{0};
    mutable std::mutex lock;
    std::vector<Deferred> incoming;
    // Items of handed-over frames, by frame.
    std::multimap<uint64_t, std::function<void()>> waiting;
};

}  // namespace zubo::render
