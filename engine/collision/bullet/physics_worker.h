#pragma once

#include <atomic>
#include <functional>

#include "engine/utils/event.h"
#include "engine/utils/thread.h"

namespace zubo::collision {

// The physics thread: each start signal runs one step, and the step's end is signalled back.
class PhysicsWorker {
public:
    PhysicsWorker() = default;
    ~PhysicsWorker();
    PhysicsWorker(const PhysicsWorker&) = delete;
    PhysicsWorker& operator=(const PhysicsWorker&) = delete;

    // False when the thread cannot start or already runs.
    bool Start(std::function<void()> step);
    // Runs one step on the thread.
    void Signal() { startEvent.Set(); }
    // Until the step Signal started has ended.
    void WaitForStep() { doneEvent.Wait(); }
    // Lets the thread see the stop flag and joins it; a step in progress must be waited for first.
    void Stop();
    bool IsRunning() const { return running; }

private:
    static uint32_t Run(void* self);

    std::function<void()> step;
    common::Event startEvent;
    common::Event doneEvent;
    std::atomic<bool> stopping{false};
    common::Thread thread;
    bool running = false;
};

}  // namespace zubo::collision
