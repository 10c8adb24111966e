#include "engine/render/thread/render_command_fence.h"

#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/thread/render_thread.h"
#include "engine/render/thread/spin_backoff.h"
#include "engine/utils/event.h"

namespace zubo::device {
namespace {

// Events fences borrow, so that a fence does not make a new one each time.
class FenceEventPool {
public:
    static FenceEventPool& Get() {
        static FenceEventPool pool;
        return pool;
    }

    // Unsignalled.
    common::Event* Take() {
        std::unique_ptr<common::Event> taken;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (!events.empty()) {
                taken = std::move(events.back());
                events.pop_back();
            }
        }
        if (!taken) {
            return new common::Event;
        }
        // Clears a signal left by a fence command of its last borrower.
        taken->Wait(0);
        return taken.release();
    }
    void GiveBack(common::Event* event) {
        std::lock_guard<std::mutex> guard(mutex);
        events.emplace_back(event);
    }
    void Close() {
        std::lock_guard<std::mutex> guard(mutex);
        for (const std::unique_ptr<common::Event>& event : events) {
            event->Close();
        }
        events.clear();
    }

private:
    std::mutex mutex;
    std::vector<std::unique_ptr<common::Event>> events;
};

}  // namespace

class FRenderCommandFence::FenceCommand final : public FRenderCommand {
public:
    explicit FenceCommand(std::shared_ptr<FRenderCommandFence> fence) : fence(std::move(fence)) {}
    uint32_t Execute() override {
        // Counted down first, so that a woken waiter finds the count it waits for; ordered with the
        // waiter's flag: either the waiter sees the count before it sleeps, or this sees it asleep.
        fence->pending.fetch_sub(1, std::memory_order_seq_cst);
        if (fence->waiterSleeping.load(std::memory_order_seq_cst)) {
            if (common::Event* event = fence->event.load(std::memory_order_acquire)) {
                event->Set();
            }
        }
        return sizeof(*this);
    }
    const char* GetName() const override { return "FenceCommand"; }

private:
    std::shared_ptr<FRenderCommandFence> fence;
};

FRenderCommandFence::~FRenderCommandFence() {
    if (common::Event* held = event.exchange(nullptr)) {
        FenceEventPool::Get().GiveBack(held);
    }
}

void FRenderCommandFence::BeginFence() {
    pending.fetch_add(1, std::memory_order_acq_rel);
    EnqueueRenderCommand<FenceCommand>(shared_from_this());
}

void FRenderCommandFence::Wait(uint32_t threshold) {
    SpinBackoff backoff;
    // A signal only says that some fence command ran: the count decides.
    while (pending.load(std::memory_order_acquire) > threshold) {
        if (!backoff.ShouldSleep()) {
            backoff.Pause();
            continue;
        }
        common::Event* held = event.load(std::memory_order_acquire);
        if (held == nullptr) {
            held = FenceEventPool::Get().Take();
            event.store(held, std::memory_order_release);
        }
        waiterSleeping.store(true, std::memory_order_seq_cst);
        const bool asleep = pending.load(std::memory_order_seq_cst) > threshold && held->Wait(1) >= 0;
        waiterSleeping.store(false, std::memory_order_relaxed);
        if (!asleep) {
            backoff.Pause();
        }
    }
    if (common::Event* given = event.exchange(nullptr)) {
        FenceEventPool::Get().GiveBack(given);
    }
}

void CloseFenceEventPool() { FenceEventPool::Get().Close(); }

}  // namespace zubo::device
