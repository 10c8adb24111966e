#include "engine/world/sfx/smooth_controller.h"

#include <algorithm>

namespace zubo::world {
namespace {

// A fade of no length is complete at once, not a division by zero.
float FadeFraction(float elapsed, float length) {
    return length > 0.0f ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
}

constexpr int32_t kShuttingDown = 2;

}  // namespace

void SmoothController::SetUp(float smoothStart, float smoothStop, float life, bool endless) {
    lifeSpan = life;
    smoothStartTime = std::min(smoothStart, life);
    smoothStopTime = endless ? smoothStop : std::min(smoothStop, life);
}

void SmoothController::SetCurves(const math3d::ColorCurve& start, const math3d::ColorCurve& stop) {
    startCurve = start;
    stopCurve = stop;
}

void SmoothController::Evaluate(float time, int32_t state, bool endless, uint32_t& color) const {
    if (time - startTime < smoothStartTime && startCurve.GetKeyCount() > 0) {
        color = startCurve.Evaluate(FadeFraction(time - startTime, smoothStartTime));
    } else if (!endless && stopCurve.GetKeyCount() > 0 && lifeSpan - time < smoothStopTime) {
        color = stopCurve.Evaluate(FadeFraction(time - (lifeSpan - smoothStopTime), smoothStopTime));
    } else if (state == kShuttingDown) {
        color = stopCurve.Evaluate(FadeFraction(time - stopStartTime, smoothStopTime));
    }
}

}  // namespace zubo::world
