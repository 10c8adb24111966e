/*
 * Sets up the state common to all listener kinds and logs their destruction.
 */
#include "engine/mirel2d/mirel/nodes/event_listener.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

EventListener::~EventListener() {
    logWithLevel(20, "In the destructor of EventListener. %p", static_cast<void*>(this));
}

// Has no failing path, and leaves node and fixedPriority as they were.
bool EventListener::init(Type listenerType, const ListenerID& id, std::function<void(Event*)> callback) {
    type = listenerType;
    listenerID = id;
    onEvent = std::move(callback);
    registered = false;
    paused = true;
    enabled = true;
    return true;
}

}  // namespace mirel2d
