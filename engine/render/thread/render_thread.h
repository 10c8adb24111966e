#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "engine/render/thread/render_command_ring.h"

namespace zubo::device {

// Starts (true) or stops (false) the render thread; asking for the state it is in does nothing. The
// calling thread becomes the ring's one producer.
void StartRenderThread(bool on);
// Flushes, clears the running flag, joins the thread, and closes the pooled fence events.
void StopRenderThread();
namespace detail {
// The render thread's running flag: every queued command reads it, without a call.
inline std::atomic<bool> renderThreadRunning{false};
}  // namespace detail

// Whether the render thread executes commands; producers queue only while it does.
inline bool IsRenderThreadRunning() { return detail::renderThreadRunning.load(std::memory_order_acquire); }
// Whether the calling thread is the ring's producer.
bool IsRenderCommandProducer();
// Returns once the render thread has executed every command queued before the call.
void FlushRenderCommands();
// Called once per displayed frame: with the render thread running, blocks while two frames are still
// outstanding.
void WaitFrameSemaphore();
// The render thread's entry.
uint32_t RenderThreadMain(void* unused);

// Queues a command of type Command; without a render thread it is built on the stack and run at once
// on the calling thread.
template <typename Command, typename... Args>
void EnqueueRenderCommand(Args&&... args) {
    if (!IsRenderThreadRunning()) {
        Command command(std::forward<Args>(args)...);
        command.Execute();
        return;
    }
    PlaceRenderCommand<Command>(RenderCommandRing::Get(), std::forward<Args>(args)...);
}

// Queues body(), which holds its arguments by value, as a command with that name.
template <typename Body>
void EnqueueRenderCommand(const char* name, Body&& body) {
    EnqueueRenderCommand<LambdaRenderCommand<std::decay_t<Body>>>(name, std::forward<Body>(body));
}

}  // namespace zubo::device
