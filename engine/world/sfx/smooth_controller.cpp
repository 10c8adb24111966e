#include "engine/world/sfx/smooth_controller.h"

#include <algorithm>

namespace zubo::world {
namespace {

// A fade of no length is complete at once, not a division by zero.
float FadeFraction(float elapsed, float length) {
    return length > 0.0f ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
}

// The curve at a fraction of its key span.
uint32_t CurveAt(const math3d::ColorCurve& curve, float fraction) {
    return curve.Evaluate(curve.firstTime + fraction * curve.span);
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
    // The fade-in counts from the latest start; the fade-out looks at the raw time against the life span.
    const float sinceStart = time - startTime;
    if (smoothStartTime > sinceStart) {
        if (startCurve.GetKeyCount() > 0)
            color = CurveAt(startCurve, FadeFraction(sinceStart, smoothStartTime));
    } else if (smoothStopTime > lifeSpan - time && !endless && stopCurve.GetKeyCount() > 0) {
        color = CurveAt(stopCurve, FadeFraction(time - (lifeSpan - smoothStopTime), smoothStopTime));
    }
    // Shutting down always fades out from the stop, whatever the fades above said.
    if (state == kShuttingDown)
        color = CurveAt(stopCurve, FadeFraction(time - stopStartTime, smoothStopTime));
}

}  // namespace zubo::world
