#pragma once

namespace zubo {

// How long a frame lasts for everything that animates.
class IFrameTimeControl {
public:
    virtual ~IFrameTimeControl() = default;
    virtual void SetBaseFrameTime(float ms) = 0;
    // index 0 to 2
    virtual void SetFactor(float value, int index) = 0;
    // 0 turns the fixed frame time off.
    virtual void SetFixedFrameTime(float ms) = 0;
};

}  // namespace zubo
