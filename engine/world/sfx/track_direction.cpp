/*
 * Builds one rotation from a direction and a roll at initialisation, and ComputePose then hands it
 * out unchanged with a zero position and unit scale.
 */
#include "engine/world/sfx/track_direction.h"

#include "engine/utils/log_front.h"
#include "engine/world/sfx/sfx_track_data.h"
#include "engine/world/sfx/track_math.h"

namespace zubo::world {

bool TrackDirection::InitFromSfxData(const SfxTrackBaseData& description, int32_t) {
    const auto* fixed = dynamic_cast<const SfxTrackDirectionData*>(&description);
    if (fixed == nullptr)
        return false;
    ResetClockChain();
    Vector3 forward = fixed->forward;
    if (forward.IsZero()) {
        common::LogError(
            "track.forward(0, 0, 0) having been rejust to (0, 0, 1), which would occur wrong artifact, check it!");
        forward = {0.0f, 0.0f, 1.0f};
    }
    // The rotation is stored before Evaluate runs, so that the pose is not taken from an older
    // one.
    facing = math3d::MakeRotationFromDirection(forward, fixed->roll);
    StopClock();
    Evaluate();
    return true;
}

// Refuses any record; CreateTrackWithParams ignores the result and still returns the track.
bool TrackDirection::SetParams(const TrackParams&) {
    common::LogMessage(common::kLogLevelVerbose, " TrackDirection::Init");
    return false;
}

void TrackDirection::ComputePose() {
    position = {};
    rotation = facing;
    scale = {1.0f, 1.0f, 1.0f};
}

}  // namespace zubo::world
