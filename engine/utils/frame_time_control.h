#pragma once

#include "engine/utils/i_frame_time_control.h"

namespace zubo {

// A base frame time scaled by three factors, or a fixed frame time that overrides it.
class FrameTimeControl final : public IFrameTimeControl {
public:
    static constexpr float kDefaultFrameTimeMs = 16.666666f;

    // The process-wide one, which the game sets the base of each frame.
    static FrameTimeControl& Instance();

    void SetBaseFrameTime(float ms) override;
    // An index outside 0 to 2 is ignored.
    void SetFactor(float value, int index) override;
    void SetFixedFrameTime(float ms) override { fixedFrameTime = ms; }
    // A fixed time of 0 counts as none.
    bool HasFixedFrameTime() const { return fixedFrameTime != 0.0f; }

    double GetFrameTime() const;

private:
    void Recompute();

    float fixedFrameTime = 0.0f;
    float baseFrameTime = kDefaultFrameTimeMs;
    float factorProduct = 1.0f;
    float factors[3] = {1.0f, 1.0f, 1.0f};
    float scaledFrameTime = kDefaultFrameTimeMs;
};

// The process-wide frame time.
double GetFrameTime();

}  // namespace zubo
