/*
 * Moves an object in a straight line: a record of start, end, duration, speed, mode and cycle
 * becomes a start point, a direction and a scalar motion. ComputePose then places the object at
 * the start plus the direction times the motion's value at the current time. An effect node's line
 * description is first turned into such a record and takes the same path as a record handed in
 * directly.
 */
#include "engine/world/sfx/track_translate.h"

#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_math.h"
#include "engine/world/sfx/track_params.h"

namespace zubo::world {

bool TrackTranslate::SetParams(const TrackParams& params) {
    return params.kind == kTranslate && SetTranslation(static_cast<const TranslateTrackParams&>(params));
}

bool TrackTranslate::SetTranslation(const TranslateTrackParams& record) {
    start = record.start;
    motion.InitAlong(record.start, record.end, record.duration, record.speed, record.mode, record.cycle, direction);
    RunMotion(motion, record.cycle != TrackMotion::kOnce && record.loop != 0);
    return true;
}

void TrackTranslate::ComputePose() {
    const Vector3 travelled = direction * motion.ValueAt(Now());
    position = start + travelled;
    if (faceAlongMotion)
        rotation = math3d::MakeRotationFromDirection(travelled, 0.0f);
}

bool TrackLine::SetParams(const TrackParams& params) {
    if (params.kind != kLine)
        return false;
    const auto& record = static_cast<const LineTrackParams&>(params);
    faceAlongMotion = record.faceAlongLine;
    return SetTranslation(record);
}

bool TrackLine::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* line = dynamic_cast<const SfxTrackLineData*>(&description);
    if (line == nullptr)
        return false;
    ResetClockChain();
    LineTrackParams record;
    record.start = line->startPos;
    record.end = line->endPos;
    record.duration = line->timeLen * 1000.0f;
    // A zero duration has no speed: the line shows its start.
    record.speed = record.duration > 0.0f ? (line->endPos - line->startPos).Length() / record.duration : 0.0f;
    record.mode = TrackMotion::kLinear;
    record.cycle = TrackMotion::CycleOf(line->cycleType);
    record.faceAlongLine = line->rotByTan;
    SetParams(record);
    // Coinciding ends define no direction, so a fixed one is set. This has to follow SetParams,
    // which hands direction to InitAlong, and the pose is then evaluated again.
    if ((line->endPos - line->startPos).IsZero()) {
        direction = {0.0f, 1.0f, 0.0f};
        Evaluate();
    }
    return true;
}

}  // namespace zubo::world
