#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/ref.h"

// A listener is what a dispatcher calls for the events filed under its listener ID. It is made
// unregistered and paused; the dispatcher registers it, binds it to a node or gives it a fixed
// priority, and unpauses it when that node runs.
namespace mirel2d {

class Event;
class Node;

class EventListener : public Ref {
public:
    enum class Type : int32_t {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        MOUSE = 4,
        ACCELERATION = 5,
        FOCUS = 6,
        CUSTOM = 8,
    };
    using ListenerID = std::string;

    ~EventListener() override;
    // Every kind answers the size of the base object.
    size_t GetMemSize() const final { return sizeof(EventListener); }
    // Whether the listener has what it needs to be registered.
    virtual bool checkAvailable() = 0;
    // A new autoreleased listener of the same kind with the same callbacks; null on failure.
    virtual EventListener* clone() = 0;

    bool init(Type listenerType, const ListenerID& id, std::function<void(Event*)> callback);

    // A disabled listener stays registered but is not called.
    void setEnabled(bool value) { enabled = value; }
    bool isEnabled() const { return enabled; }
    Type getType() const { return type; }
    const ListenerID& getListenerID() const { return listenerID; }
    bool isRegistered() const { return registered; }
    bool isPaused() const { return paused; }
    // 0 for a listener ordered by its node.
    int32_t getFixedPriority() const { return fixedPriority; }
    Node* getAssociatedNode() const { return node; }

protected:
    EventListener() = default;

    // Allocates, initialises and autoreleases a listener kind; null when initialisation fails.
    template <class Listener, class... Arguments>
    static Listener* make(Arguments&&... arguments) {
        auto* listener = new Listener();
        if (!listener->init(std::forward<Arguments>(arguments)...)) {
            delete listener;
            return nullptr;
        }
        listener->autorelease();
        return listener;
    }

    std::function<void(Event*)> onEvent;

private:
    friend class EventDispatcher;

    Type type = Type::UNKNOWN;
    ListenerID listenerID;
    bool registered = false;
    int32_t fixedPriority = 0;
    Node* node = nullptr;
    bool paused = true;
    bool enabled = true;
};

}  // namespace mirel2d
