/*
 * Passes removals to the real queue after noting them, and moves the clock before the events run.
 */
#include "tests/engine/python/support/test_game_link.h"

namespace zubo::python::testing {

void TestGameLink::RemoveEventsFor(const void* object) {
    removedFor.push_back(object);
    queue.RemoveEventsFor(object);
}

void TestGameLink::Step(float frameMs) {
    lastFrameTime = frameMs;
    gameTime += frameMs;
    queue.ProcessEvents();
}

}  // namespace zubo::python::testing
