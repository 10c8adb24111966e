#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"

#include <algorithm>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {
namespace {

constexpr size_t kToAddReserved = 50;
constexpr const char* kInternalCustomListenerIDs[] = {"event_come_to_foreground", "event_come_to_background",
                                                      "event_renderer_recreated"};

// Releases what a change dropped once the change is complete: a listener's last release may
// destroy what its callbacks hold, nodes included, and a node's end calls back into the
// dispatcher.
class DeferredReleases {
public:
    DeferredReleases() = default;
    DeferredReleases(const DeferredReleases&) = delete;
    DeferredReleases& operator=(const DeferredReleases&) = delete;
    ~DeferredReleases() {
        for (EventListener* listener : listeners) {
            listener->release();
        }
    }
    void add(EventListener* listener) { listeners.push_back(listener); }

private:
    std::vector<EventListener*> listeners;
};

EventListener::Type listenerTypeOf(Event::Type type) {
    switch (type) {
        case Event::Type::KEYBOARD:
            return EventListener::Type::KEYBOARD;
        case Event::Type::ACCELERATION:
            return EventListener::Type::ACCELERATION;
        case Event::Type::MOUSE:
            return EventListener::Type::MOUSE;
        case Event::Type::FOCUS:
            return EventListener::Type::FOCUS;
        case Event::Type::CUSTOM:
            return EventListener::Type::CUSTOM;
        default:
            return EventListener::Type::UNKNOWN;
    }
}

EventListener::ListenerID listenerIDOf(Event* event) {
    switch (event->getType()) {
        case Event::Type::KEYBOARD:
            return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::ACCELERATION:
            return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::MOUSE:
            return EventListenerMouse::LISTENER_ID;
        case Event::Type::FOCUS:
            return EventListenerFocus::LISTENER_ID;
        case Event::Type::CUSTOM:
            return static_cast<EventCustom*>(event)->getEventName();
        default:
            return EventListener::ListenerID();
    }
}

bool callable(const EventListener* listener) {
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

}  // namespace

void EventDispatcher::ListenerVector::push(EventListener* listener) {
    (listener->getFixedPriority() == 0 ? sceneGraphListeners : fixedListeners).push_back(listener);
}

EventDispatcher::EventDispatcher() {
    toAddListeners.reserve(kToAddReserved);
    internalCustomListenerIDs.insert(std::begin(kInternalCustomListenerIDs), std::end(kInternalCustomListenerIDs));
}

EventDispatcher::~EventDispatcher() {
    internalCustomListenerIDs.clear();
    removeAllEventListeners();
}

// ---- Registration ----

bool EventDispatcher::acceptsRegistration(EventListener* listener, const char* how) {
    if (listener == nullptr) {
        logWithLevel(0, "mirel2d: EventDispatcher: no listener to add %s", how);
        return false;
    }
    if (listener->registered) {
        logWithLevel(0, "mirel2d: EventDispatcher: listener %p is registered already", static_cast<void*>(listener));
        return false;
    }
    return listener->checkAvailable();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node == nullptr) {
        logWithLevel(0, "mirel2d: EventDispatcher: listener %p has no node to follow", static_cast<void*>(listener));
        return;
    }
    if (!acceptsRegistration(listener, "with scene-graph priority")) {
        return;
    }
    listener->fixedPriority = 0;
    listener->node = node;
    listener->registered = true;
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int32_t priority) {
    if (priority == 0) {
        logWithLevel(0, "mirel2d: EventDispatcher: fixed priority 0 is kept for listeners that follow a node");
        return;
    }
    if (!acceptsRegistration(listener, "with fixed priority")) {
        return;
    }
    listener->node = nullptr;
    listener->fixedPriority = priority;
    listener->registered = true;
    listener->paused = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::registerListener(EventListener* listener) {
    if (inDispatch != 0) {
        toAddListeners.push_back(listener);
    } else {
        addListenerNow(listener);
    }
    listener->retain();
}

void EventDispatcher::addListenerNow(EventListener* listener) {
    auto& listeners = listenerMap[listener->listenerID];
    if (!listeners) {
        listeners = std::make_unique<ListenerVector>();
    }
    listeners->push(listener);
    if (listener->fixedPriority != 0) {
        markDirty(listener->listenerID, kFixedPriority);
        return;
    }
    markDirty(listener->listenerID, kSceneGraphPriority);
    Node* node = listener->node;
    nodeListeners[node].listeners.push_back(listener);
    if (node->isRunning()) {
        resumeEventListenersForTarget(node);
    }
}

void EventDispatcher::markDirty(const EventListener::ListenerID& id, uint32_t flag) { dirtyFlags[id] |= flag; }

EventDispatcher::ListenerVector* EventDispatcher::findListeners(const EventListener::ListenerID& id) {
    auto found = listenerMap.find(id);
    return found == listenerMap.end() ? nullptr : found->second.get();
}

bool EventDispatcher::hasListenersForID(const EventListener::ListenerID& id) const {
    auto found = listenerMap.find(id);
    return found != listenerMap.end() && !found->second->empty();
}

uint32_t EventDispatcher::getDirtyFlags(const EventListener::ListenerID& id) const {
    auto found = dirtyFlags.find(id);
    return found == dirtyFlags.end() ? kNone : found->second;
}

// ---- Removal ----

void EventDispatcher::unbindFromNode(EventListener* listener) {
    if (listener->node == nullptr) {
        return;
    }
    if (auto found = nodeListeners.find(listener->node); found != nodeListeners.end()) {
        auto& listeners = found->second.listeners;
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
        if (listeners.empty()) {
            nodeListeners.erase(found);
        }
    }
    listener->node = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr) {
        return;
    }
    DeferredReleases releases;
    bool found = false;
    for (auto entry = listenerMap.begin(); entry != listenerMap.end();) {
        ListenerVector& listeners = *entry->second;
        if (!found) {
            const bool inSceneGraph =
                std::find(listeners.sceneGraphListeners.begin(), listeners.sceneGraphListeners.end(), listener) !=
                listeners.sceneGraphListeners.end();
            Listeners& array = inSceneGraph ? listeners.sceneGraphListeners : listeners.fixedListeners;
            if (auto position = std::find(array.begin(), array.end(), listener); position != array.end()) {
                found = true;
                listener->registered = false;
                unbindFromNode(listener);
                if (inDispatch == 0) {
                    array.erase(position);
                    releases.add(listener);
                }
                markDirty(entry->first, inSceneGraph ? kSceneGraphPriority : kFixedPriority);
                pendingRemovalIDs.insert(entry->first);
            }
        }
        // The emptied vector's own flags go with it.
        if (listeners.empty()) {
            dirtyFlags.erase(entry->first);
            entry = listenerMap.erase(entry);
        } else {
            ++entry;
        }
    }
    if (!found) {
        eraseToAdd([listener](EventListener* candidate) { return candidate == listener; }, false);
    }
}

void EventDispatcher::eraseToAdd(const std::function<bool(EventListener*)>& matches, bool unbind) {
    DeferredReleases releases;
    auto kept = std::remove_if(toAddListeners.begin(), toAddListeners.end(), [&](EventListener* listener) {
        if (!matches(listener)) {
            return false;
        }
        listener->registered = false;
        if (unbind) {
            listener->node = nullptr;
        }
        releases.add(listener);
        return true;
    });
    toAddListeners.erase(kept, toAddListeners.end());
}

void EventDispatcher::removeListenersForID(const EventListener::ListenerID& wanted) {
    const EventListener::ListenerID id = wanted;
    DeferredReleases releases;
    if (auto entry = listenerMap.find(id); entry != listenerMap.end()) {
        ListenerVector& listeners = *entry->second;
        for (Listeners* array : {&listeners.sceneGraphListeners, &listeners.fixedListeners}) {
            for (EventListener* listener : *array) {
                listener->registered = false;
                unbindFromNode(listener);
                if (inDispatch == 0) {
                    releases.add(listener);
                } else {
                    pendingRemovalIDs.insert(id);
                }
            }
        }
        dirtyFlags.erase(id);
        if (inDispatch == 0) {
            listenerMap.erase(entry);
        }
    }
    eraseToAdd([&id](EventListener* listener) { return listener->listenerID == id; }, false);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    switch (type) {
        case EventListener::Type::TOUCH_ONE_BY_ONE:
            removeListenersForID(EventListenerTouchOneByOne::LISTENER_ID);
            break;
        case EventListener::Type::TOUCH_ALL_AT_ONCE:
            removeListenersForID(EventListenerTouchAllAtOnce::LISTENER_ID);
            break;
        case EventListener::Type::KEYBOARD:
            removeListenersForID(EventListenerKeyboard::LISTENER_ID);
            break;
        case EventListener::Type::MOUSE:
            removeListenersForID(EventListenerMouse::LISTENER_ID);
            break;
        case EventListener::Type::ACCELERATION:
            removeListenersForID(EventListenerAcceleration::LISTENER_ID);
            break;
        default:
            break;
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) { removeListenersForID(eventName); }

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener::ListenerID> ids;
    for (const auto& [id, listeners] : listenerMap) {
        if (internalCustomListenerIDs.count(id) == 0) {
            ids.push_back(id);
        }
    }
    for (const auto& id : ids) {
        removeListenersForID(id);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) {
        return;
    }
    dirtyNodes.erase(node);
    if (auto found = nodeListeners.find(node); found != nodeListeners.end()) {
        const std::vector<EventListener*> listeners = found->second.listeners;
        for (EventListener* listener : listeners) {
            listener->retain();
        }
        DeferredReleases releases;
        for (EventListener* listener : listeners) {
            releases.add(listener);
            removeEventListener(listener);
        }
    }
    eraseToAdd([node](EventListener* listener) { return listener->node == node; }, true);
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

// ---- Pausing and priorities ----

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, false, recursive);
}

void EventDispatcher::setPausedForTarget(Node* node, bool paused, bool recursive) {
    if (node == nullptr) {
        return;
    }
    if (auto found = nodeListeners.find(node); found != nodeListeners.end()) {
        for (EventListener* listener : found->second.listeners) {
            listener->paused = paused;
        }
    }
    for (EventListener* listener : toAddListeners) {
        if (listener->node == node) {
            listener->paused = paused;
        }
    }
    if (!paused) {
        // A resumed node may have moved while its listeners slept.
        setDirtyForNode(node);
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            setPausedForTarget(child, paused, true);
        }
    }
}

void EventDispatcher::setPriority(EventListener* listener, int32_t priority) {
    if (listener == nullptr) {
        return;
    }
    for (auto& [id, listeners] : listenerMap) {
        const Listeners& fixed = listeners->fixedListeners;
        if (std::find(fixed.begin(), fixed.end(), listener) != fixed.end()) {
            if (listener->fixedPriority != priority) {
                listener->fixedPriority = priority;
                markDirty(id, kFixedPriority);
            }
            return;
        }
    }
}

void EventDispatcher::setDirtyForNode(Node* node) {
    if (node == nullptr) {
        return;
    }
    if (nodeListeners.count(node) != 0) {
        dirtyNodes.insert(node);
    }
    for (Node* child : node->getChildren()) {
        setDirtyForNode(child);
    }
}

void EventDispatcher::updateDirtyNodes() {
    // Nodes' listeners mostly share a few IDs: each run of one ID is marked once.
    const EventListener::ListenerID* marked = nullptr;
    for (Node* node : dirtyNodes) {
        if (auto found = nodeListeners.find(node); found != nodeListeners.end()) {
            for (EventListener* listener : found->second.listeners) {
                if (marked == nullptr || *marked != listener->listenerID) {
                    markDirty(listener->listenerID, kSceneGraphPriority);
                    marked = &listener->listenerID;
                }
            }
        }
    }
    dirtyNodes.clear();
}

// ---- Dispatch ----

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled || event == nullptr) {
        return;
    }
    updateDirtyNodes();
    DispatchScope scope(*this);
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    const EventListener::ListenerID id = listenerIDOf(event);
    const EventListener::Type heard = listenerTypeOf(event->getType());
    sortEventListeners(id);
    if (ListenerVector* listeners = findListeners(id)) {
        walk(*listeners, [event, heard](EventListener* listener) {
            // A custom name may equal a built-in ID; each kind reads only its own event.
            if (listener->getType() != heard || !listener->onEvent) {
                return false;
            }
            event->setCurrentTarget(listener->node);
            listener->onEvent(event);
            return event->isStopped();
        });
    }
    cleanUp({id});
}

bool EventDispatcher::walk(ListenerVector& listeners, const std::function<bool(EventListener*)>& call) {
    // Positions, not iterators: nothing is erased or added while a walk runs, but nested
    // dispatches may sort the arrays.
    Listeners& fixed = listeners.fixedListeners;
    Listeners& sceneGraph = listeners.sceneGraphListeners;
    size_t index = 0;
    for (; index < std::min(listeners.negativeCount, fixed.size()); ++index) {
        if (callable(fixed[index]) && call(fixed[index])) {
            return true;
        }
    }
    for (size_t scene = 0; scene < sceneGraph.size(); ++scene) {
        if (callable(sceneGraph[scene]) && call(sceneGraph[scene])) {
            return true;
        }
    }
    for (; index < fixed.size(); ++index) {
        if (callable(fixed[index]) && call(fixed[index])) {
            return true;
        }
    }
    return false;
}

void EventDispatcher::cleanUp(const std::vector<EventListener::ListenerID>& ids) {
    if (inDispatch > 1) {
        return;
    }
    DeferredReleases releases;
    const auto eraseUnregistered = [&](const EventListener::ListenerID& id) {
        ListenerVector* listeners = findListeners(id);
        if (listeners == nullptr) {
            return;
        }
        for (Listeners* array : {&listeners->sceneGraphListeners, &listeners->fixedListeners}) {
            auto kept = std::remove_if(array->begin(), array->end(), [&](EventListener* listener) {
                if (listener->registered) {
                    return false;
                }
                releases.add(listener);
                return true;
            });
            array->erase(kept, array->end());
        }
    };
    for (const auto& id : ids) {
        eraseUnregistered(id);
    }
    for (const auto& id : pendingRemovalIDs) {
        eraseUnregistered(id);
    }
    pendingRemovalIDs.clear();
    for (auto entry = listenerMap.begin(); entry != listenerMap.end();) {
        if (entry->second->empty()) {
            dirtyFlags.erase(entry->first);
            entry = listenerMap.erase(entry);
        } else {
            ++entry;
        }
    }
    std::vector<EventListener*> adding;
    adding.swap(toAddListeners);
    toAddListeners.reserve(kToAddReserved);
    for (EventListener* listener : adding) {
        addListenerNow(listener);
    }
}

}  // namespace mirel2d
