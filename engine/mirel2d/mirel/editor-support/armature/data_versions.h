#pragma once

// The file-format versions at which the armature forms change how they are read.
namespace mirelstudio::versions {

// From here on frames carry their index instead of their duration, and frames and skins are
// relative to the rest transform.
constexpr float kDurationToIndex = 0.3f;
// Below this, rotations are unwrapped after reading.
constexpr float kChangeRotationRange = 1.0f;
// From here on the colour is the member "color".
constexpr float kColorReading = 1.1f;
// From here on XML positions and pivots carry the "mirel2d_" names.
constexpr float kXmlEngineNames = 2.0f;

constexpr double kPi = 3.14159265358979323846;

}  // namespace mirelstudio::versions
