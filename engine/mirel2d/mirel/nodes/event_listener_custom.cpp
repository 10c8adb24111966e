/*
 * Implements the listener for named custom events by wrapping its typed callback in the generic
 * one of the base.
 */
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"

#include "engine/mirel2d/mirel/nodes/event.h"

namespace mirel2d {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    return make<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback) {
    onCustomEvent = callback;
    // The lambda captures this object, so clone goes through create, which gives the copy a lambda
    // bound to itself.
    return EventListener::init(Type::CUSTOM, eventName, [this](Event* event) {
        if (onCustomEvent) {
            onCustomEvent(static_cast<EventCustom*>(event));
        }
    });
}

bool EventListenerCustom::checkAvailable() { return onEvent && onCustomEvent; }

EventListenerCustom* EventListenerCustom::clone() { return create(getListenerID(), onCustomEvent); }

}  // namespace mirel2d
