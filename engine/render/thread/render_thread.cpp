/*
 * Runs the render thread and its start, stop and flush. The producer queues commands into the
 * process's ring, and the thread's loop executes them until the running flag clears. Each executed
 * frame delimiter releases the semaphore that WaitFrameSemaphore takes, which holds the producer
 * back when it gets too far ahead.
 */
#include "engine/render/thread/render_thread.h"

#include <atomic>
#include <memory>
#include <thread>

#include "engine/render/thread/render_command_fence.h"
#include "engine/render/thread/spin_backoff.h"
#include "engine/utils/semaphore.h"
#include "engine/utils/thread.h"
#include "engine/utils/thread_kind.h"

namespace zubo::device {
namespace {

// Short, because a commit that goes unsignalled is found only after this time-out.
constexpr uint32_t kIdleWaitMs = 1;

struct RenderThreadState {
    std::atomic<bool>& running = detail::renderThreadRunning;
    std::atomic<std::thread::id> producer{};
    common::Thread thread;
    // The main thread may run two frames ahead of the render thread.
    common::Semaphore frameSemaphore{2};
};

RenderThreadState& State() {
    static RenderThreadState state;
    return state;
}

}  // namespace

uint32_t RenderThreadMain(void*) {
    common::SetThreadKind(common::kThreadKindRender);
    RenderThreadState& state = State();
    RenderCommandRing& ring = RenderCommandRing::Get();
    // Idle, it spins and yields a little before it sleeps on the data event.
    SpinBackoff idle;
    while (state.running.load(std::memory_order_acquire)) {
        const ExecutedCommand executed = ExecuteNextRenderCommand(ring);
        if (executed.fence) {
            state.frameSemaphore.Release();
        }
        if (executed.ran) {
            idle.Reset();
        } else if (idle.ShouldSleep()) {
            ring.WaitForData(kIdleWaitMs);
        } else {
            idle.Pause();
        }
    }
    return 0;
}

void StartRenderThread(bool on) {
    RenderThreadState& state = State();
    if (!on) {
        StopRenderThread();
        return;
    }
    // Compared with the running flag, so that a start after StopRenderThread starts again.
    if (state.running.load(std::memory_order_acquire)) {
        return;
    }
    state.producer.store(std::this_thread::get_id());
    state.running.store(true, std::memory_order_release);
    // If the thread fails to start, clearing the flag makes later commands run on the calling
    // thread.
    if (!state.thread.Start(RenderThreadMain, nullptr)) {
        state.running.store(false, std::memory_order_release);
    }
}

void StopRenderThread() {
    RenderThreadState& state = State();
    if (state.running.load(std::memory_order_acquire)) {
        // The loop leaves as soon as it sees the flag cleared, without draining the ring, so
        // queued commands must run first. The flush queues a fence itself, hence the caller must
        // be the producer.
        FlushRenderCommands();
        state.running.store(false, std::memory_order_release);
        RenderCommandRing::Get().WakeConsumer();
        state.thread.Join();
    }
    // After the join, since the last fence command may still be signalling its event until then.
    // Also done when no thread was running.
    CloseFenceEventPool();
}

bool IsRenderCommandProducer() { return State().producer.load() == std::this_thread::get_id(); }

void FlushRenderCommands() {
    if (!IsRenderThreadRunning()) {
        return;
    }
    auto fence = std::make_shared<FRenderCommandFence>();
    fence->BeginFence();
    fence->Wait(0);
}

void WaitFrameSemaphore() {
    // Without the thread, delimiters run inline and nothing releases the semaphore, so a wait
    // could block for good.
    if (IsRenderThreadRunning()) {
        State().frameSemaphore.Wait();
    }
}

}  // namespace zubo::device
