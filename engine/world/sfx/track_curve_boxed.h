#pragma once

#include "engine/math3d/random.h"
#include "engine/world/sfx/track_base.h"

namespace zubo::world {

struct CurveBoxedSetUp;

// A point that wanders on random cubic Bezier segments inside a box centred on the track's origin, at a
// steady speed along the segments' chords. Sample times are seconds throughout. Without a set-up it
// stays at the origin.
class TrackCurveBoxed final : public TrackBase {
public:
    TrackCurveBoxed() : TrackBase(kCurveBoxed) {}

    bool InitFromSfxData(const SfxTrackBaseData&, int32_t) override { return true; }
    bool SetParams(const TrackParams& params) override;
    void ComputePose() override;

    // False, changing nothing, for a speed or step that is not above 0 or a box of a negative extent.
    bool SetUp(const CurveBoxedSetUp& setUp);

    const Vector3* GetControlPoints() const { return points; }

private:
    bool IsInside(const Vector3& p) const;
    Vector3 RandomPoint();
    // Draws until the turn from `from` through `pivot` is sharp enough, at most 20 times.
    Vector3 DrawAwayFrom(const Vector3& from, const Vector3& pivot);
    void StartSegment();

    bool ready = false;
    Vector3 halfExtents;
    float speed = 0.0f;
    Vector3 points[4];
    float u = 0.0f;
    float step = 0.0f;
    Vector3 sample;
    Vector3 previousSample;
    float sampleStart = 0.0f;
    float sampleEnd = 0.0f;
    math3d::Random random;
};

}  // namespace zubo::world
