#pragma once

#include "engine/utils/i_frame_time_control.h"

namespace zubo::world {

// The effects' own frame time: the game's raw frame time scaled by three factors, or a fixed frame
// time that overrides it. Group effects advance their clocks by it; the speed-rate effect reads the
// time scaled by factors 0 and 2 only. Main thread.
class SfxFrameTimeControl final : public IFrameTimeControl {
public:
    void SetBaseFrameTime(float ms) override;
    // An index outside 0 to 2 is ignored.
    void SetFactor(float value, int index) override;
    void SetFixedFrameTime(float ms) override { fixedSeconds = ms / 1000.0f; }

    // Seconds: the fixed frame time when set, else the scaled one.
    float GetFrameTime() const { return fixedSeconds != 0.0f ? fixedSeconds : scaledSeconds; }
    float GetPartlyScaledFrameTime() const { return partlyScaledSeconds; }
    float GetRawFrameTime() const { return rawMs; }

private:
    void Recompute();

    float fixedSeconds = 0.0f;
    float rawMs = 0.0f;
    float allScales = 1.0f;
    float scales0And2 = 1.0f;
    float scales[3] = {1.0f, 1.0f, 1.0f};
    float scaledSeconds = 0.0f;
    float partlyScaledSeconds = 0.0f;
};

}  // namespace zubo::world
