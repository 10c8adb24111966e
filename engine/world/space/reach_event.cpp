/*
 * Makes arrival events in the shared pool and hands them back to it, so an event must end through
 * Destroy and not through delete.
 */
#include "engine/world/space/reach_event.h"

#include <utility>

namespace zubo::world {

OnReachEvent::OnReachEvent(const void* mover, python::PyCallback call) : mover(mover), call(std::move(call)) {}

OnReachEvent* OnReachEvent::Make(const void* mover, python::PyCallback call) {
    return OnReachEventPool::Instance().New(mover, std::move(call));
}

void OnReachEvent::Destroy() { OnReachEventPool::Instance().Delete(this); }

}  // namespace zubo::world
