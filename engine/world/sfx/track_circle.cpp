/*
 * Turns an angle that runs with the clock into a point around an axis, with the radius read from a
 * curve. InitFromSfxData sets up the axis, motion, clock and curves, then evaluates once.
 * ComputePose takes the rotation from Turn and places the point against its first row; the ellipse
 * replaces only that placement and adds a second curve.
 */
#include "engine/world/sfx/track_circle.h"

#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {
math3d::Curve TrackCircle::RadiusCopy(const math3d::Curve& from) {
    math3d::Curve copy = from;
    copy.interpolator = 0;
    // A curve without keys gets a single zero one, which puts the point at the centre.
    if (copy.GetKeyCount() == 0)
        copy.AddKey(0.0f, 0.0f);
    return copy;
}

bool TrackCircle::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* circle = dynamic_cast<const SfxTrackCircleData*>(&description);
    if (circle == nullptr)
        return false;
    ResetClockChain();
    axis = circle->axesDir.IsZero() ? circle->axesDir : circle->axesDir.Normalized();
    basis = math3d::Matrix3FromDirection({0.0f, 0.0f, 1.0f}, axis);
    // Seconds become the clock's milliseconds: 2.5 gives 2500.
    const float duration = circle->timeLen * 1000.0f;
    motion.Init(circle->startAngle * math3d::kDegreesToRadians, circle->endAngle * math3d::kDegreesToRadians, duration,
                0.0f, TrackMotion::kLinear, TrackMotion::CycleOf(circle->cycleType));
    SetClock(motion.period, circle->cycleType != SfxTrackBaseData::kOnce);
    if (duration == 0.0f)
        StopClock();
    radius = RadiusCopy(circle->radius);
    Evaluate();
    return true;
}

math3d::Matrix3 TrackCircle::Turn() {
    angle = motion.ValueAt(Now());
    // A zero axis is stored as given, and the turn then goes about Y.
    const Vector3 about = axis.IsZero() ? Vector3{0.0f, 1.0f, 0.0f} : axis;
    return basis * math3d::MakeAxisAngleRotation(about, angle);
}

float TrackCircle::CycleFraction() const {
    const float length = static_cast<float>(GetClock().Length());
    // At 500 ms of 2000 the curve is read at 0.25; a clock without length reads it at 0.
    return length != 0.0f ? Now() / length : 0.0f;
}

void TrackCircle::ComputePose() {
    rotation = Turn();
    position = rotation.GetRow(0) * -radius.Evaluate(CycleFraction());
    scale = {1.0f, 1.0f, 1.0f};
}

bool TrackEllipse::InitFromSfxData(const SfxTrackBaseData& description, int32_t flag) {
    const auto* ellipse = dynamic_cast<const SfxTrackEllipseData*>(&description);
    if (ellipse == nullptr)
        return false;
    // Must precede the base set-up, which ends in Evaluate and so already reads this curve through
    // the ellipse's ComputePose.
    secondRadius = RadiusCopy(ellipse->secondRadius);
    return TrackCircle::InitFromSfxData(description, flag);
}

void TrackEllipse::ComputePose() {
    rotation = Turn();
    const float fraction = CycleFraction();
    const float r1 = radius.Evaluate(fraction);
    const float r2 = secondRadius.Evaluate(fraction);
    const Vector3 row = rotation.GetRow(0);
    position = {-r1 * row.x, -r1 * row.y, -r2 * row.z};
    scale = {1.0f, 1.0f, 1.0f};
}

}  // namespace zubo::world
