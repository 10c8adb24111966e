#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/nodes/event_listener.h"

// Delivers every event of the UI to the listeners filed under the event's listener ID: first
// fixed priorities below 0, then listeners bound to nodes (the node drawn on top first), then the
// other fixed priorities. Each registration holds one reference on its listener. Listeners may
// register, remove and dispatch from inside their callbacks: changes wait until the outermost
// dispatch ends, so a walk in progress keeps its positions. UI thread only.
namespace mirel2d {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Refused with a log line: a listener already registered, one that is not available, and
    // (here) a null node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Refused as above, and for priority 0, which marks listeners bound to nodes.
    void addEventListenerWithFixedPriority(EventListener* listener, int32_t priority);
    // The dispatcher holds the only lasting reference on the listener it answers.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    // The kinds with a fixed listener ID; focus and custom types are ignored.
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Listeners on the internal custom events stay.
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    // Fixed-priority listeners only.
    void setPriority(EventListener* listener, int32_t priority);

    // Created disabled: the director enables it once a view exists.
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    // Logs the node path of every listener that swallows a touch.
    void setShowPassingLog(bool value) { showPassingLog = value; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // The node's drawing order may have changed: its and its descendants' listeners sort again.
    void setDirtyForNode(Node* node);

    // What the tests and the diagnostics read.
    bool hasListenersForID(const EventListener::ListenerID& id) const;
    uint32_t getDirtyFlags(const EventListener::ListenerID& id) const;
    int32_t getDispatchDepth() const { return inDispatch; }

private:
    enum DirtyFlag : uint32_t { kNone = 0, kFixedPriority = 1, kSceneGraphPriority = 2 };
    using Listeners = std::vector<EventListener*>;

    struct ListenerVector {
        Listeners fixedListeners;
        Listeners sceneGraphListeners;
        // Fixed listeners sorted below 0 come first; valid after a fixed sort.
        size_t negativeCount = 0;
        bool empty() const { return fixedListeners.empty() && sceneGraphListeners.empty(); }
        void push(EventListener* listener);
    };

    // Raises the dispatch depth for its scope, whichever way the dispatch ends.
    class DispatchScope {
    public:
        explicit DispatchScope(EventDispatcher& owner) : dispatcher(owner) { ++dispatcher.inDispatch; }
        ~DispatchScope() { --dispatcher.inDispatch; }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        EventDispatcher& dispatcher;
    };

    // Every NaN after all numbers, so that a node's bad global Z cannot break the ordering.
    struct GlobalZLess {
        bool operator()(float left, float right) const;
    };

    bool acceptsRegistration(EventListener* listener, const char* how);
    void registerListener(EventListener* listener);
    void addListenerNow(EventListener* listener);
    void unbindFromNode(EventListener* listener);
    void setPausedForTarget(Node* node, bool paused, bool recursive);
    void removeListenersForID(const EventListener::ListenerID& id);
    void eraseToAdd(const std::function<bool(EventListener*)>& matches, bool unbind);
    void markDirty(const EventListener::ListenerID& id, uint32_t flag);
    void updateDirtyNodes();
    ListenerVector* findListeners(const EventListener::ListenerID& id);

    void sortEventListeners(const EventListener::ListenerID& id);
    void sortFixedPriority(ListenerVector& listeners);
    void sortSceneGraphPriority(ListenerVector& listeners, Node* root);
    void visitTarget(Node* node);

    // Answers true when the walk must stop.
    bool walk(ListenerVector& listeners, const std::function<bool(EventListener*)>& call);
    void dispatchTouchEvent(EventTouch* event);
    struct TouchPass;
    bool callOneByOne(EventListener* listener, Touch* touch, EventTouch* event, TouchPass& pass);
    bool callAllAtOnce(EventListener* listener, EventTouch* event, const TouchPass& pass);
    void logSwallowingNode(Node* node);
    void cleanUp(const std::vector<EventListener::ListenerID>& ids);

    std::unordered_map<EventListener::ListenerID, std::unique_ptr<ListenerVector>> listenerMap;
    std::unordered_map<EventListener::ListenerID, uint32_t> dirtyFlags;
    // The node's drawing-order index lives beside its listeners: nodes without listeners count 0.
    struct NodeListeners {
        std::vector<EventListener*> listeners;
        int32_t priority = 0;
    };
    std::unordered_map<Node*, NodeListeners> nodeListeners;
    // Scratch of the scene-graph sort, empty between sorts: the nodes with listeners in visiting
    // order under their global Z.
    std::vector<std::pair<float, NodeListeners*>> globalZNodes;
    std::vector<EventListener*> toAddListeners;
    std::unordered_set<Node*> dirtyNodes;
    int32_t inDispatch = 0;
    std::set<EventListener::ListenerID> pendingRemovalIDs;
    bool enabled = false;
    int32_t nodePriorityIndex = 0;
    std::set<std::string> internalCustomListenerIDs;
    bool showPassingLog = false;
};

}  // namespace mirel2d
