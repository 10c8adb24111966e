/*
 * Turns a transform about one axis by the angle that its motion gives for the clock's time. An
 * effect description is first translated into a parameter record and then takes the same way
 * through SetParams as any other record, except when it has no duration.
 */
#include "engine/world/sfx/track_rotate.h"

#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_math.h"
#include "engine/world/sfx/track_params.h"

namespace zubo::world {
bool TrackRotate::SetParams(const TrackParams& params) {
    if (params.kind != kRotate)
        return false;
    const auto& record = static_cast<const RotateTrackParams&>(params);
    front = record.front;
    up = record.up;
    // A zero axis has no direction to normalize; it stays zero, which is what ComputePose tests
    // for.
    axis = record.axis.IsZero() ? record.axis : record.axis.Normalized();
    motion.Init(record.startAngle * math3d::kDegreesToRadians, record.endAngle * math3d::kDegreesToRadians,
                record.duration, record.speed, record.mode, record.cycle);
    RunMotion(motion, record.cycle != TrackMotion::kOnce && record.loop != 0);
    return true;
}

bool TrackRotate::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* rotate = dynamic_cast<const SfxTrackRotateData*>(&description);
    if (rotate == nullptr)
        return false;
    ResetClockChain();
    const float duration = rotate->timeLen * 1000.0f;
    // Without a duration there is no motion to run, so SetParams is bypassed: the motion is reset,
    // the clock stopped, and the pose computed once here.
    if (duration == 0.0f) {
        motion = TrackMotion{};
        StopClock();
        Evaluate();
        return true;
    }
    RotateTrackParams record;
    record.axis = rotate->axesDir;
    record.startAngle = rotate->startAngle;
    record.endAngle = rotate->endAngle;
    record.duration = duration;
    record.mode = TrackMotion::kLinear;
    record.cycle = TrackMotion::CycleOf(rotate->cycleType);
    return SetParams(record);
}

void TrackRotate::ComputePose() {
    const float angle = motion.ValueAt(Now());
    if (axis.IsZero())
        return;
    rotation = math3d::MakeAxisAngleRotation(axis, angle);
    position = {};
    scale = {1.0f, 1.0f, 1.0f};
}

}  // namespace zubo::world
