/*
 * Turns a source's position into a left and a right gain. The distance to the listener sets one
 * gain for both sides, and the angle to the listener's right axis then lowers the far side.
 * Results depend on the arguments alone.
 */
#include "platform/fmod/spatial.h"

#include <algorithm>
#include <cmath>

namespace fmodstandin {
namespace {

FMOD_VECTOR Minus(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const FMOD_VECTOR& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

float InverseRolloff(float distance, float minDistance, float maxDistance, float rolloffScale) {
    if (minDistance <= 0.0f || distance <= minDistance)
        return 1.0f;
    // The cap is never below the minimum distance, so the difference below cannot go negative.
    // With minimum 2, distance 6 and scale 1 the gain is 2 / (2 + 4), a third.
    const float clamped = std::min(distance, std::max(maxDistance, minDistance));
    return minDistance / (minDistance + rolloffScale * (clamped - minDistance));
}

StereoGains Spatialise(const Listener& listener, const Settings3D& settings, const FMOD_VECTOR& position,
                       float minDistance, float maxDistance, bool headRelative) {
    FMOD_VECTOR relative = headRelative ? position : Minus(position, listener.position);
    FMOD_VECTOR right = headRelative ? FMOD_VECTOR{1.0f, 0.0f, 0.0f} : Cross(listener.up, listener.forward);
    const float distance = Length(relative);
    const float gain = InverseRolloff(distance, minDistance, maxDistance, settings.rolloffScale);
    const float rightLength = Length(right);
    float pan = 0.0f;
    // A source at the listener, or up and forward axes that are parallel, gives no direction to
    // divide by; the pan stays centred.
    if (distance > 1e-6f && rightLength > 1e-6f)
        pan = std::clamp(Dot(relative, right) / (distance * rightLength), -1.0f, 1.0f);
    // A pan of 0.5 gives half the gain on the left and the full gain on the right.
    return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

}  // namespace fmodstandin
