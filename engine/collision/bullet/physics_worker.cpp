/*
 * Runs the given step on its own thread, once for each wake-up, until Stop.
 */
#include "engine/collision/bullet/physics_worker.h"

namespace zubo::collision {

PhysicsWorker::~PhysicsWorker() { Stop(); }

bool PhysicsWorker::Start(std::function<void()> stepFunction) {
    if (running)
        return false;
    step = std::move(stepFunction);
    // Cleared before the thread starts, or a restarted worker would leave its loop at once.
    stopping.store(false);
    running = thread.Start(&PhysicsWorker::Run, this);
    return running;
}

void PhysicsWorker::Stop() {
    if (!running)
        return;
    // The flag goes up before the event, so the woken thread sees it and leaves without another
    // step.
    stopping.store(true);
    startEvent.Set();
    thread.Join();
    running = false;
}

uint32_t PhysicsWorker::Run(void* self) {
    auto& worker = *static_cast<PhysicsWorker*>(self);
    while (!worker.stopping.load()) {
        if (!worker.startEvent.Wait() || worker.stopping.load())
            break;
        worker.step();
        worker.doneEvent.Set();
    }
    return 0;
}

}  // namespace zubo::collision
