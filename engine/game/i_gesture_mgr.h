#pragma once

#include <cstdint>

namespace zubo::common {
class IEvent;
}

namespace zubo::game {

// The game's gesture recognisers ("IGestureMgr_1.0"), one per gesture type (0 sweep, 3 taps).
// Parameters are addressed by the HashString value of their name.
class IGestureMgr {
public:
    virtual ~IGestureMgr() = default;
    // Creates the type's gesture when it has none, gives it the event and posts the event to
    // the game's queue, which owns it from then on.
    virtual void EnableGesture(int32_t type, common::IEvent* event) = 0;
    // Takes the gesture's event out of the game's queue and drops the gesture.
    virtual void DisableGesture(int32_t type) = 0;
    // Each is false when the type has no gesture.
    virtual bool IsRecognized(int32_t type) = 0;
    virtual bool GetParam(int32_t type, uint32_t nameHash, void* out) = 0;
    virtual bool SetParam(int32_t type, uint32_t nameHash, const void* in) = 0;
};

}  // namespace zubo::game
