#pragma once

namespace zubo::common {

class IEvent;

// Where engine objects post the events that must run on the game thread, and cancel them when they
// go. The game is the sink; the managers that post are handed it when they start.
class IEventSink {
public:
    // The sink owns a posted event until it is destroyed.
    virtual void PostEvent(IEvent* event) = 0;
    // Drops every queued event that belongs to the object.
    virtual void RemoveEventsFor(const void* object) = 0;

protected:
    ~IEventSink() = default;
};

}  // namespace zubo::common
