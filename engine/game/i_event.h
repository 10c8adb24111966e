#pragma once

#include <cstdint>
#include <string>

namespace zubo::common {

// Work that must run on the game thread later. Events are registered with the game's
// PostEvent, asked each logic frame whether they are ready and run when they are; an id of 0
// means the event is not registered.
class IEvent {
public:
    virtual ~IEvent() = default;

    // The event's type text, as the queue dump counts it.
    virtual const char* GetName() = 0;
    virtual bool IsReady() = 0;
    virtual void Execute() = 0;
    // Whether the event leaves the queue after it has run.
    virtual bool IsRunOnce() = 0;
    // Frees the event; the queue calls it once the event is out of every list.
    virtual void Destroy() = 0;
    // Whether its work is script code.
    virtual bool IsScript() = 0;
    // Whether the event belongs to the object (the game's QueryEvents and RemoveEventsFor).
    virtual bool IsFor(const void* object) = 0;
    // Whether the event answers the key (the game's FindEvent).
    virtual bool Matches(const void* key) = 0;
    virtual void SetDelay(float delay) = 0;
    // Marks the event as releasing and calls OnRelease.
    virtual void BeginRelease() = 0;
    // Hook for when the event is released or leaves the queue.
    virtual void OnRelease() = 0;
    virtual bool IsReleasing() = 0;
    virtual void SetId(uint32_t id) = 0;
    virtual uint32_t GetId() = 0;
    // A description for the queue dump.
    virtual void GetDebugInfo(std::string& out) = 0;
};

}  // namespace zubo::common
