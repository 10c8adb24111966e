#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace zubo::common {
class Event;
}

namespace zubo::device {

// Lets the producer wait until the render thread has passed the points where it began fences. Held
// by shared pointer: each queued fence command keeps the fence alive.
class FRenderCommandFence : public std::enable_shared_from_this<FRenderCommandFence> {
public:
    FRenderCommandFence() = default;
    ~FRenderCommandFence();
    FRenderCommandFence(const FRenderCommandFence&) = delete;
    FRenderCommandFence& operator=(const FRenderCommandFence&) = delete;

    void BeginFence();
    // Returns once at most threshold of this fence's commands are still pending; 0 waits for all.
    void Wait(uint32_t threshold = 0);
    uint32_t GetNumPendingFences() const { return pending.load(std::memory_order_acquire); }

private:
    class FenceCommand;

    std::atomic<uint32_t> pending{0};
    // Borrowed from the fence event pool by a waiter that goes to sleep; the fence command signals
    // it only while one sleeps, so a fence passed while its waiter spins costs no lock or call.
    std::atomic<common::Event*> event{nullptr};
    std::atomic<bool> waiterSleeping{false};
};

// Closes and frees the pooled fence events.
void CloseFenceEventPool();

}  // namespace zubo::device
