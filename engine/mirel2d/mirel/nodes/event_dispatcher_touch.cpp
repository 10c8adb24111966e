/*
 * Runs one touch event through both listener kinds in two passes that share a TouchPass.
 * dispatchTouchEvent sorts both lists, walks the one-by-one listeners once per touch, then walks
 * the all-at-once listeners once with the touches left in pass.working. callOneByOne and
 * callAllAtOnce handle a single listener, and their true answer ends the walk. A stop made by a
 * callback ends the dispatch at once, whereas a swallow stops the event only after both passes.
 */
#include <algorithm>
#include <string>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/node.h"

// Touches: one-by-one listeners hear each touch and may claim and swallow it; all-at-once
// listeners then hear the touches nobody swallowed. A swallowed touch stops the event, which
// tells the engine that the UI took it.
namespace mirel2d {

// The state of one dispatch, held on its stack, so a touch event dispatched from inside a callback
// works on its own copy.
struct EventDispatcher::TouchPass {
    // What the all-at-once listeners will hear.
    std::vector<Touch*> working;
    // Index in working of the touch now being offered.
    size_t position = 0;
    bool bothKinds = false;
    // Set only when the current touch was erased from working; anySwallowed also records swallows
    // that had nothing to erase.
    bool touchSwallowed = false;
    bool anySwallowed = false;
};

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const std::vector<EventListener::ListenerID> touchIDs = {EventListenerTouchOneByOne::LISTENER_ID,
                                                             EventListenerTouchAllAtOnce::LISTENER_ID};
    sortEventListeners(touchIDs[0]);
    sortEventListeners(touchIDs[1]);
    ListenerVector* oneByOne = findListeners(touchIDs[0]);
    ListenerVector* allAtOnce = findListeners(touchIDs[1]);
    if (oneByOne == nullptr && allAtOnce == nullptr) {
        return;
    }
    TouchPass pass;
    pass.working = event->getTouches();
    pass.bothKinds = oneByOne != nullptr && allAtOnce != nullptr;
    if (oneByOne != nullptr) {
        // A callback may change the event's list; the touches dispatched are those it came with.
        const std::vector<Touch*> touches = event->getTouches();
        for (Touch* touch : touches) {
            pass.touchSwallowed = false;
            walk(*oneByOne, [&](EventListener* listener) { return callOneByOne(listener, touch, event, pass); });
            // After a callback's stop, callOneByOne has already run cleanUp, so this path leaves
            // without it.
            if (event->isStopped()) {
                return;
            }
            // Erasing a touch moves the next one into its place, so the position advances only
            // past touches that stay. With A, B, C and A swallowed, working becomes B, C and
            // position stays 0, which is B.
            if (!pass.touchSwallowed) {
                ++pass.position;
            }
        }
    }
    if (allAtOnce != nullptr && !pass.working.empty()) {
        walk(*allAtOnce, [&](EventListener* listener) { return callAllAtOnce(listener, event, pass); });
        if (event->isStopped()) {
            return;
        }
    }
    // Stopping waits until here because callAllAtOnce takes a stopped event as the end of its
    // walk: stopped earlier, the touches left over would reach only the first listener.
    if (pass.anySwallowed) {
        event->stopPropagation();
    }
    cleanUp(touchIDs);
}

// At began the callback's answer decides the claim. Later phases reach only a listener whose
// claimedTouches holds the touch, and count as claimed whether or not a callback is set for them.
bool EventDispatcher::callOneByOne(EventListener* base, Touch* touch, EventTouch* event, TouchPass& pass) {
    // A custom listener may carry the touch ID as its name: it hears no touches.
    if (!base->registered || base->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) {
        return false;
    }
    auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
    event->setCurrentTarget(listener->node);
    bool claimed = false;
    auto& claimedTouches = listener->claimedTouches;
    const EventTouch::EventCode code = event->getEventCode();
    if (code == EventTouch::EventCode::BEGAN) {
        if (listener->onTouchBegan) {
            claimed = listener->onTouchBegan(touch, event);
        }
        // The callback may have removed its own listener; the claim is then neither stored nor,
        // further down, able to swallow the touch.
        if (claimed && listener->registered) {
            if (showPassingLog && listener->swallowTouches && listener->node != nullptr) {
                logSwallowingNode(listener->node);
            }
            claimedTouches.push_back(touch);
        }
    } else if (std::find(claimedTouches.begin(), claimedTouches.end(), touch) != claimedTouches.end()) {
        claimed = true;
        if (code == EventTouch::EventCode::MOVED) {
            if (listener->onTouchMoved) {
                listener->onTouchMoved(touch, event);
            }
        } else if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            const auto& callback =
                code == EventTouch::EventCode::ENDED ? listener->onTouchEnded : listener->onTouchCancelled;
            if (callback) {
                callback(touch, event);
            }
            if (listener->registered) {
                claimedTouches.erase(std::remove(claimedTouches.begin(), claimedTouches.end(), touch),
                                     claimedTouches.end());
            }
        }
    }
    // Tested after the claim is stored, so a listener that claims a touch and stops the event at
    // began still holds that touch for the later phases.
    if (event->isStopped()) {
        cleanUp({EventListenerTouchOneByOne::LISTENER_ID, EventListenerTouchAllAtOnce::LISTENER_ID});
        return true;
    }
    if (!claimed || !listener->registered || !listener->swallowTouches) {
        return false;
    }
    // Only the all-at-once pass reads working, so without such listeners there is nothing to
    // erase.
    if (pass.bothKinds && pass.position < pass.working.size()) {
        pass.working.erase(pass.working.begin() + static_cast<ptrdiff_t>(pass.position));
        pass.touchSwallowed = true;
    }
    // Set outside the condition above, so that a swallow stops the event even when only one-by-one
    // listeners exist.
    pass.anySwallowed = true;
    return true;
}

bool EventDispatcher::callAllAtOnce(EventListener* base, EventTouch* event, const TouchPass& pass) {
    if (!base->registered || base->getType() != EventListener::Type::TOUCH_ALL_AT_ONCE) {
        return false;
    }
    auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
    event->setCurrentTarget(listener->node);
    // Stays null for an event code outside the four cases, and then nothing is called.
    const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
    switch (event->getEventCode()) {
        case EventTouch::EventCode::BEGAN:
            callback = &listener->onTouchesBegan;
            break;
        case EventTouch::EventCode::MOVED:
            callback = &listener->onTouchesMoved;
            break;
        case EventTouch::EventCode::ENDED:
            callback = &listener->onTouchesEnded;
            break;
        case EventTouch::EventCode::CANCELLED:
            callback = &listener->onTouchesCancelled;
            break;
    }
    if (callback != nullptr && *callback) {
        (*callback)(pass.working, event);
    }
    if (event->isStopped()) {
        cleanUp({EventListenerTouchOneByOne::LISTENER_ID, EventListenerTouchAllAtOnce::LISTENER_ID});
        return true;
    }
    return false;
}

void EventDispatcher::logSwallowingNode(Node* node) {
    std::string path;
    // Climbs from the node to its topmost parent, so the path reads leaf first: a node "ok" in
    // "panel" in "scene" gives "ok/panel/scene/".
    for (Node* step = node; step != nullptr; step = step->getParent()) {
        path += step->getName();
        path += '/';
    }
    log("oneByOneListeners swallow_node=%s", path.c_str());
}

}  // namespace mirel2d
