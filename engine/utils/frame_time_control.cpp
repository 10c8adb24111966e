/*
 * Recomputes the scaled frame time on each base or factor change, so readers only choose between
 * it and the fixed time.
 */
#include "engine/utils/frame_time_control.h"

namespace zubo {

FrameTimeControl& FrameTimeControl::Instance() {
    static FrameTimeControl instance;
    return instance;
}

void FrameTimeControl::SetBaseFrameTime(float ms) {
    baseFrameTime = ms;
    Recompute();
}

void FrameTimeControl::SetFactor(float value, int index) {
    if (index < 0 || index > 2) {
        return;
    }
    factors[index] = value;
    Recompute();
}

// A fixed time is returned without the factors; clearing it brings back a scaled time that kept
// following the setters.
double FrameTimeControl::GetFrameTime() const { return fixedFrameTime != 0.0f ? fixedFrameTime : scaledFrameTime; }

void FrameTimeControl::Recompute() {
    factorProduct = factors[0] * factors[1] * factors[2];
    scaledFrameTime = baseFrameTime * factorProduct;
}

double GetFrameTime() { return FrameTimeControl::Instance().GetFrameTime(); }

}  // namespace zubo
