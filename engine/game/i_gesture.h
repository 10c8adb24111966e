#pragma once

#include <cstdint>

#include "engine/client/interface/input_events.h"

namespace zubo::common {
class IEvent;
}

namespace zubo::game {

// Gesture types; 1 and 2 are known to the scripts but not recognised here.
enum GestureType : int32_t {
    kGestureSweep = 0,
    kGestureTaps = 3,
    kGestureTypeCount = 4,
};

// A touch gesture recogniser, fed with the touches of every frame. Parameters are addressed by
// the HashString value of their name; the pointer's type is the parameter's own (int32_t, two
// int32_t for a point, float).
class IGesture {
public:
    virtual ~IGesture() = default;
    virtual int32_t GetType() const = 0;
    virtual void OnTouchesBegan(const toolkit::TouchList& touches) = 0;
    virtual void OnTouchesMoved(const toolkit::TouchList& touches) = 0;
    virtual void OnTouchesEnded(const toolkit::TouchList& touches) = 0;
    virtual void OnTouchesCancelled(const toolkit::TouchList& touches) = 0;
    // The event handed in when the gesture was enabled; the game's queue owns it.
    virtual common::IEvent* GetEvent() const = 0;
    virtual void SetEvent(common::IEvent* event) = 0;
    virtual bool IsRecognized() const = 0;
    // Each answers whether the name is known; an unknown name changes nothing.
    virtual bool GetParam(uint32_t nameHash, void* out) const = 0;
    virtual bool SetParam(uint32_t nameHash, const void* in) = 0;
    // Once per frame.
    virtual void Update() = 0;
};

}  // namespace zubo::game
