#pragma once

#include <cstdint>

#include "engine/math3d/vector3.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_motion.h"

// The parameter records of the procedural track kinds, with the defaults a script's empty record has.
// Durations are milliseconds, angles degrees, speeds per second.
namespace zubo::world {

struct TranslateTrackParams : TrackParams {
    TranslateTrackParams() : TrackParams(TrackBase::kTranslate) {}

    uint32_t loop = 1;
    Vector3 start;
    Vector3 end{10.0f, 0.0f, 0.0f};
    float duration = 1.0f;
    float speed = 0.0f;
    uint32_t mode = TrackMotion::kLinear;
    uint8_t cycle = TrackMotion::kLoop;

protected:
    explicit TranslateTrackParams(uint32_t kind) : TrackParams(kind) {}
};

struct LineTrackParams : TranslateTrackParams {
    LineTrackParams() : TranslateTrackParams(TrackBase::kLine) {}

    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 side{1.0f, 0.0f, 0.0f};
    bool keepOrientation = true;
    bool faceAlongLine = false;
};

struct RotateTrackParams : TrackParams {
    RotateTrackParams() : TrackParams(TrackBase::kRotate) {}

    uint32_t loop = 1;
    Vector3 front{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    Vector3 axis{0.0f, 1.0f, 0.0f};
    float startAngle = 0.0f;
    float endAngle = 360.0f;
    float duration = 1.0f;
    float speed = 0.0f;
    uint32_t mode = TrackMotion::kLinear;
    uint8_t cycle = TrackMotion::kLoop;
};

struct ScaleTrackParams : TrackParams {
    ScaleTrackParams() : TrackParams(TrackBase::kScale) {}

    uint32_t loop = 1;
    Vector3 start{1.0f, 1.0f, 1.0f};
    Vector3 end{1.0f, 1.0f, 1.0f};
    float duration = 1.0f;
    float speed = 0.0f;
    uint32_t mode = TrackMotion::kLinear;
    uint8_t cycle = TrackMotion::kLoop;
};

// The set-up of a curve-in-a-box track: the half extents of its box, its speed in units per second,
// the curve parameter's step per sample, the four points of its first segment and the seed of its
// random points.
struct CurveBoxedSetUp {
    Vector3 halfExtents{1.0f, 1.0f, 1.0f};
    float speed = 1.0f;
    float step = 0.05f;
    Vector3 points[4];
    uint32_t seed = 1;
};

}  // namespace zubo::world
