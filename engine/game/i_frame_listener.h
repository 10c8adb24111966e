#pragma once

#include <cstdint>

namespace zubo::game {

// Hears the frame loop's frame time and time-scale changes.
class IFrameListener {
public:
    virtual ~IFrameListener() = default;
    // Milliseconds per frame: 1000 / frame rate at every rate change, and each logic frame's
    // delta time when the logic rate is not fixed.
    virtual void OnFrameTime(float milliseconds) = 0;
    // One of the three factors (index 0 to 2) whose product is the time scale.
    virtual void OnTimeScale(float factor, int32_t index) = 0;
    virtual void OnNotify(float value) = 0;
};

}  // namespace zubo::game
