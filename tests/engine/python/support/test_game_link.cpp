#include "tests/engine/python/support/test_game_link.h"

#include "engine/game/async_data.h"

namespace zubo::python::testing {

void TestGameLink::RemoveEventsFor(const void* object) {
    removedFor.push_back(object);
    queue.RemoveEventsFor(object);
}

void TestGameLink::WaitForTask(common::AsyncData* task) {
    waitedTasks.push_back(task);
    if (stateAfterWait >= 0) {
        task->SetState(stateAfterWait);
    }
}

void TestGameLink::Step(float frameMs) {
    lastFrameTime = frameMs;
    gameTime += frameMs;
    queue.ProcessEvents();
}

}  // namespace zubo::python::testing
