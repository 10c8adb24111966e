/*
 * Turns a start, an end and a duration into coefficients per millisecond, then evaluates them at
 * any clock time. Init must run first; Value maps the time into one period with MapTime and
 * applies the mode's formula to the result.
 */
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
    const float seconds = durationMs * 0.001f;
    // Without a duration there is no speed to reach the end with (it would be infinite): the motion
    // keeps its start.
    if (std::fabs(change) < 0.0001f || !(seconds > 0.0f))
        mode = kConstant;
    switch (mode) {
        case kConstant:
            // A zero period makes MapTime return 0 at once, so no division by it takes place.
            period = 0.0f;
            cycle = kLoop;
            return;
        case kLinear:
            speed = change / seconds * 0.001f;
            break;
        case kAccelerated:
            speed = initialSpeed * 0.001f;
            // Solves change = v * T + a * T * T / 2 for a. A change of 10 in 2 s from speed 2
            // gives 3 per second squared, stored as 0.000003; at 2000 ms the value is 4 + 6 = 10.
            acceleration = 2.0f * (change - initialSpeed * seconds) / (seconds * seconds) * 0.000001f;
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

void TrackMotion::InitAlong(const Vector3& from, const Vector3& to, float durationMs, float initialSpeed,
                            uint32_t motionMode, uint8_t motionCycle, Vector3& direction) {
    direction = to - from;
    const float distance = direction.Length();
    // Avoids dividing by zero; Init uses the same bound to hold the motion at 0.
    if (distance > 0.0001f)
        direction *= 1.0f / distance;
    Init(0.0f, distance, durationMs, initialSpeed, motionMode, motionCycle);
}

float TrackMotion::MapTime(float t) const {
    if (period == 0.0f)
        return 0.0f;
    switch (cycle) {
        case kLoop:
            // With a period of 1000, 2500 maps to 500 and 1000 to 0, so a loop jumps back without
            // landing on its end.
            return t - std::trunc(t / period) * period;
        case kPingPong: {
            // The second half runs backwards: a duration of 1000 has a period of 2000, and 1500
            // maps to 500.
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
            // The speed is half the change here, so the value meets the end at half the period and
            // is back at the start after a full one. Under ping-pong, half the period is the whole
            // duration.
            out = start + speed - speed * std::cos(2.0f * u * std::numbers::pi_v<float> / period);
            break;
        default:
            break;
    }
}

}  // namespace zubo::world
