#include "engine/world/sfx/track_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zubo::world {

void TrackMotion::Init(float startValue, float end, float durationMs, float initialSpeed, uint32_t motionMode,
                       uint8_t motionCycle) {
    start = startValue;
    mode = motionMode;
    cycle = motionCycle;
    speed = 0.0f;
    acceleration = 0.0f;
    const float change = end - startValue;
    if (std::fabs(change) < 0.0001f)
        mode = kConstant;
    const float seconds = durationMs * 0.001f;
    switch (mode) {
        case kConstant:
            period = 0.0f;
            cycle = kLoop;
            return;
        case kLinear:
            // A zero duration gives no speed instead of an infinite one: the motion shows its start.
            speed = seconds > 0.0f ? change / seconds * 0.001f : 0.0f;
            break;
        case kAccelerated:
            speed = initialSpeed * 0.001f;
            acceleration =
                seconds > 0.0f ? 2.0f * (change - initialSpeed * seconds) / (seconds * seconds) * 0.000001f : 0.0f;
            break;
        case kCosine:
            speed = change / 2.0f;
            break;
        default:
            break;
    }
    period = seconds * 1000.0f;
    if (cycle == kPingPong)
        period *= 2.0f;
}

float TrackMotion::MapTime(float t) const {
    if (period == 0.0f)
        return 0.0f;
    switch (cycle) {
        case kLoop:
            return t - std::trunc(t / period) * period;
        case kPingPong: {
            const float f = t / period;
            return f < 0.5f ? t : (1.0f - f) * period;
        }
        case kOnce:
            return std::min(period, t);
        default:
            return 0.0f;
    }
}

void TrackMotion::Value(float t, float& out) const {
    const float u = MapTime(t);
    switch (mode) {
        case kConstant:
            out = start;
            break;
        case kLinear:
            out = start + speed * u;
            break;
        case kAccelerated:
            out = start + speed * u + 0.5f * acceleration * u * u;
            break;
        case kCosine:
            // A zero period leaves u at 0, and the cosine at its start.
            out = period != 0.0f ? start + speed - speed * std::cos(2.0f * u * std::numbers::pi_v<float> / period)
                                 : start;
            break;
        default:
            break;
    }
}

}  // namespace zubo::world
