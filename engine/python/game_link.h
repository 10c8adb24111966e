#pragma once

#include <cstdint>

namespace zubo::common {
class AsyncData;
class IEvent;
}  // namespace zubo::common

namespace zubo::python {

// What the script host needs of the game object. The game implements it and installs it
// with SetGameLink before it starts the interpreter; until then script events cannot be posted
// and the clock reads 0.
class IGameLink {
public:
    virtual ~IGameLink() = default;
    // IGame::PostEvent: the game owns the event from here on.
    virtual void PostEvent(common::IEvent* event) = 0;
    // The last frame's time and the game's current time, in milliseconds.
    virtual float GetLastFrameTime() = 0;
    virtual double GetGameTime() = 0;
    // The frame loop's logic frame count.
    virtual int32_t GetFrameCount() = 0;
    // The product of the three speed factors, and the delay speed rate (1.0 unless set).
    virtual float GetGlobalSpeedRate() = 0;
    virtual float GetDelaySpeedRate() = 0;
    // The gesture manager's test ("IGestureMgr_1.0").
    virtual bool IsGestureRecognised(uint32_t gesture) = 0;
    // IGame::RemoveEventsFor: drops the queued events that belong to the object.
    virtual void RemoveEventsFor(const void* object) = 0;
    // The asynchronous loader ("IAsyncLoader_1.2"): withdraw the task's queued or running requests.
    virtual void CancelTask(common::AsyncData* task) = 0;
};

void SetGameLink(IGameLink* link);
IGameLink* GetGameLink();

}  // namespace zubo::python
