/*
 * Produces a scale in one of two ways, told apart by curveMode. SetParams prepares a straight move
 * from a start value along a direction, while InitFromSfxData prepares one curve per axis, read
 * over a cycle of the clock. ComputePose follows the flag and resets position and rotation in both
 * cases.
 */
#include "engine/world/sfx/track_scale.h"

#include <cmath>

#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_params.h"

namespace zubo::world {
namespace {

// The cycle mode and keys of a description's curve, interpolated linearly.
math3d::Curve LinearCopy(const math3d::Curve& from) {
    math3d::Curve copy = from;
    copy.interpolator = 0;
    return copy;
}

}  // namespace

bool TrackScale::SetParams(const TrackParams& params) {
    if (params.kind != kScale)
        return false;
    const auto& record = static_cast<const ScaleTrackParams&>(params);
    curveMode = false;
    start = record.start;
    // InitAlong also receives direction, which ComputePose multiplies by the motion's value and
    // adds to start.
    motion.InitAlong(record.start, record.end, record.duration, record.speed, record.mode, record.cycle, direction);
    RunMotion(motion, record.cycle != TrackMotion::kOnce && record.loop != 0);
    return true;
}

bool TrackScale::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* described = dynamic_cast<const SfxTrackScaleData*>(&description);
    if (described == nullptr)
        return false;
    ResetClockChain();
    double length = described->timeLen * 1000.0;
    // Ping-pong needs the time once for each way: a timeLen of 1.5 gives a clock of 3000, which
    // CycleFraction folds in the middle.
    if (described->cycleType == SfxTrackBaseData::kPingPong)
        length *= 2.0;
    SetClock(length, described->cycleType != SfxTrackBaseData::kOnce);
    curveMode = true;
    pingPong = described->cycleType == SfxTrackBaseData::kPingPong;
    if (length != 0.0) {
        curves[0] = LinearCopy(described->xScale);
        curves[1] = LinearCopy(described->yScale);
        curves[2] = LinearCopy(described->zScale);
    } else {
        StopClock();
    }
    // Comes last because the pose depends on the clock, the two flags and the curves set above.
    Evaluate();
    return true;
}

float TrackScale::CycleFraction() const {
    const float length = static_cast<float>(GetClock().Length());
    const float t = Now();
    if (!pingPong)
        return length != 0.0f ? t / length : 0.0f;
    // The distance from the middle makes the fraction rise and fall. With a length of 3000, time
    // 750 gives (1500 - 750) / 1500 = 0.5, time 1500 gives 1, and time 2250 gives 0.5 again.
    const float half = length / 2.0f;
    return half != 0.0f ? (half - std::fabs(t - half)) / half : 0.0f;
}

void TrackScale::ComputePose() {
    position = {};
    rotation = math3d::Matrix3::Identity();
    if (!curveMode) {
        scale = start + direction * motion.ValueAt(Now());
        return;
    }
    const float tau = CycleFraction();
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = curves[axis].GetKeyCount() != 0 ? curves[axis].Evaluate(tau) : 1.0f;
    // Only a scale that is zero as a whole is lifted to the floor; one flattened on a single axis,
    // such as (0, 1, 1), passes unchanged.
    if (scale.IsZero())
        scale = {kSmallestScale, kSmallestScale, kSmallestScale};
}

bool TrackScale::IsStatic() const {
    if (!curveMode)
        return motion.mode == TrackMotion::kConstant;
    for (const math3d::Curve& curve : curves) {
        // A curve needs two keys before its value can change over the cycle.
        if (curve.GetKeyCount() > 1)
            return false;
    }
    return true;
}

}  // namespace zubo::world
