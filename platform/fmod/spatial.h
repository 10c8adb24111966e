#pragma once

#include "platform/fmod/fmod_common.h"

namespace fmodstandin {

// Listener 0: where the 3D sounds are heard from, and its axes (left-handed: x right, y up, z ahead).
struct Listener {
    FMOD_VECTOR position{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR velocity{0.0f, 0.0f, 0.0f};
    FMOD_VECTOR forward{0.0f, 0.0f, 1.0f};
    FMOD_VECTOR up{0.0f, 1.0f, 0.0f};
};

struct Settings3D {
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
};

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

// The library's inverse roll-off: full inside the minimum distance, min / (min + scale x (d - min))
// beyond it, held at its value at the maximum distance further out.
float InverseRolloff(float distance, float minDistance, float maxDistance, float rolloffScale);

// The gains of a 3D source for the listener: roll-off on both sides, and a pan from the listener's
// right axis that keeps the near side full and fades the far side with the sideways share of the
// direction. A head-relative position is taken in the listener's own axes.
StereoGains Spatialise(const Listener& listener, const Settings3D& settings, const FMOD_VECTOR& position,
                       float minDistance, float maxDistance, bool headRelative);

}  // namespace fmodstandin
