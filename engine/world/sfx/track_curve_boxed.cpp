/*
 * Wanders through a box at a steady speed along joined Bezier segments with randomly drawn control
 * points. SetUp must succeed before ComputePose does anything. From then on ComputePose steps the
 * curve parameter forward, treating each step as a straight chord, until the chord in hand reaches
 * the clock's time. The walk keeps its state between calls and only goes forward.
 */
#include "engine/world/sfx/track_curve_boxed.h"

#include "engine/world/sfx/track_math.h"
#include "engine/world/sfx/track_params.h"

namespace zubo::world {
namespace {

constexpr int kDraws = 20;
// Passes of one evaluation; a run of chords of no length would never reach the clock's time.
constexpr int kMaxPasses = 1 << 16;
// The clock of a set-up track runs this long, in ms, without looping.
constexpr double kWanderLength = 1.0e9;

}  // namespace

bool TrackCurveBoxed::SetParams(const TrackParams&) {
    SetLoop(false);
    return true;
}

bool TrackCurveBoxed::SetUp(const CurveBoxedSetUp& setUp) {
    // Written as negated comparisons so that a speed or step that is not a number is refused as
    // well.
    if (!(setUp.speed > 0.0f) || !(setUp.step > 0.0f) || setUp.halfExtents.x < 0.0f || setUp.halfExtents.y < 0.0f ||
        setUp.halfExtents.z < 0.0f)
        return false;
    halfExtents = setUp.halfExtents;
    speed = setUp.speed;
    step = setUp.step;
    for (int i = 0; i < 4; ++i)
        points[i] = setUp.points[i];
    random.SetSeed(setUp.seed);
    u = 0.0f;
    sample = previousSample = points[0];
    sampleStart = sampleEnd = 0.0f;
    ready = true;
    SetClock(kWanderLength, false);
    Update(0.0f);
    return true;
}

bool TrackCurveBoxed::IsInside(const Vector3& p) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < -halfExtents[axis] || p[axis] > halfExtents[axis])
            return false;
    }
    return true;
}

Vector3 TrackCurveBoxed::RandomPoint() {
    Vector3 p;
    for (int axis = 0; axis < 3; ++axis)
        p[axis] = random.GetFloat(-halfExtents[axis], halfExtents[axis]);
    return p;
}

// Accepts a point once the directions from the pivot to it and to `from` are more than 60 degrees
// apart (cosine below 0.5), which avoids sharp turns back. After kDraws attempts the last draw is
// used regardless.
Vector3 TrackCurveBoxed::DrawAwayFrom(const Vector3& from, const Vector3& pivot) {
    const Vector3 back = (from - pivot).Normalized();
    Vector3 drawn;
    for (int draw = 0; draw < kDraws; ++draw) {
        drawn = RandomPoint();
        if (back.Dot((drawn - pivot).Normalized()) < 0.5f)
            break;
    }
    return drawn;
}

void TrackCurveBoxed::StartSegment() {
    // Must be read before the points are overwritten. With points 2 and 3 at x = 2 and x = 4 the
    // tangent is 1, so the new segment starts at 4 and heads for 5, or for 4.25 if 5 lies outside
    // the box.
    const Vector3 tangent = (points[3] - points[2]) * 0.5f;
    points[0] = points[3];
    points[1] = points[0] + tangent;
    if (!IsInside(points[1]))
        points[1] = points[0] + tangent * 0.25f;
    points[2] = DrawAwayFrom(points[0], points[1]);
    points[3] = DrawAwayFrom(points[1], points[2]);
    u = 0.0f;
}

void TrackCurveBoxed::ComputePose() {
    if (!ready)
        return;
    const float seconds = Now() * 0.001f;
    for (int pass = 0; seconds > sampleEnd; ++pass) {
        if (pass == kMaxPasses) {
            sampleStart = sampleEnd = seconds;
            break;
        }
        u += step;
        // With a step of 0.4, u runs 0.4, 0.8, then 1.2, which starts a segment at u = 0; the
        // joint itself is therefore sampled.
        if (u > 1.0f)
            StartSegment();
        previousSample = sample;
        sample = math3d::BezierPoint(points[0], points[1], points[2], points[3], u);
        sampleStart = sampleEnd;
        // A chord of length 1 at speed 2 lasts 0.5 s.
        sampleEnd = sampleStart + (sample - previousSample).Length() / speed;
    }
    const Vector3 heading = (sample - previousSample).Normalized();
    position = previousSample + heading * ((seconds - sampleStart) * speed);
    // Before the first chord there is no heading to face.
    if (!heading.IsZero())
        rotation = math3d::Matrix3FromDirection(heading, {0.0f, 1.0f, 0.0f});
    scale = {1.0f, 1.0f, 1.0f};
}

}  // namespace zubo::world
