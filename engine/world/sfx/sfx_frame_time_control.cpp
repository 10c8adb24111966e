/*
 * Recomputes both scaled times whenever the raw time or a factor changes.
 */
#include "engine/world/sfx/sfx_frame_time_control.h"

namespace zubo::world {

void SfxFrameTimeControl::SetBaseFrameTime(float ms) {
    rawMs = ms;
    Recompute();
}

void SfxFrameTimeControl::SetFactor(float value, int index) {
    if (index < 0 || index > 2)
        return;
    scales[index] = value;
    allScales = scales[0] * scales[1] * scales[2];
    scales0And2 = scales[0] * scales[2];
    Recompute();
}

void SfxFrameTimeControl::Recompute() {
    scaledSeconds = rawMs * allScales / 1000.0f;
    partlyScaledSeconds = rawMs * scales0And2 / 1000.0f;
}

}  // namespace zubo::world
