#pragma once

#include <cstdint>

namespace zubo::world {
class IWorld;
}

namespace zubo::game {

// What the frame loop calls of the game that owns it.
class IFrameLoopHost {
public:
    virtual ~IFrameLoopHost() = default;
    // One logic frame, with its delta time in milliseconds.
    virtual void Update(float deltaMs) = 0;
    virtual void Display(float deltaMs, int32_t renderCount, bool skipPresent) = 0;
    virtual void EndOfFrame() = 0;
    // Closes the game once it has spent its run limit in the background.
    virtual void CheckRunLimit() = 0;
    virtual bool IsPausedBySystem() = 0;
    // The world the game started, or null.
    virtual world::IWorld* GetGameWorld() = 0;
    // Seconds since the schedule slot began, at the start of each pass.
    virtual void SetPassTime(float seconds) = 0;
    // Seconds one logic frame's work took.
    virtual void SetFrameWorkTime(float seconds) = 0;
};

}  // namespace zubo::game
