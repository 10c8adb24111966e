/*
 * Builds, checks and copies the two touch listener kinds. Both pass a null generic callback to the
 * base, because the dispatcher picks a touch callback by event phase. Their fields are filled
 * after create and checked by checkAvailable.
 */
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"

#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return make<EventListenerTouchOneByOne>(); }

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    logWithLevel(20, "In the destructor of EventListenerTouchOneByOne, %p", static_cast<void*>(this));
}

// The dispatcher calls the touch callbacks itself.
bool EventListenerTouchOneByOne::init() { return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr); }

// Began is required because its answer is what claims a touch, and the later callbacks run only
// for claimed touches.
bool EventListenerTouchOneByOne::checkAvailable() { return static_cast<bool>(onTouchBegan); }

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    EventListenerTouchOneByOne* copy = create();
    if (copy != nullptr) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        // A clone made in the middle of a touch takes over the claim, so once registered it can
        // hear that touch move and end without having heard it begin. The pointers are shared and
        // not retained.
        copy->claimedTouches = claimedTouches;
        copy->swallowTouches = swallowTouches;
    }
    return copy;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() { return make<EventListenerTouchAllAtOnce>(); }

EventListenerTouchAllAtOnce::~EventListenerTouchAllAtOnce() {
    logWithLevel(20, "In the destructor of EventListenerTouchAllAtOnce, %p", static_cast<void*>(this));
}

bool EventListenerTouchAllAtOnce::init() { return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr); }

// Any one callback is enough, since this kind has no claim that must come first.
bool EventListenerTouchAllAtOnce::checkAvailable() {
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    EventListenerTouchAllAtOnce* copy = create();
    if (copy != nullptr) {
        copy->onTouchesBegan = onTouchesBegan;
        copy->onTouchesMoved = onTouchesMoved;
        copy->onTouchesEnded = onTouchesEnded;
        copy->onTouchesCancelled = onTouchesCancelled;
    }
    return copy;
}

}  // namespace mirel2d
