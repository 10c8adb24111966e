#pragma once

#include <cstdint>

namespace zubo::world {

struct AnimChannel;

// The clip player's own steps that the pose evaluation runs at fixed points of an update: the
// overlay slots, the post-processing of the output pose, the key check of a synchronised
// cross-fade and the hook after sampling.
class ISkeletalAnimSteps {
public:
    virtual ~ISkeletalAnimSteps() = default;

    // Steps overlay slot `slot` against the channel (the previous one when isPrevious).
    virtual void StepOverlay(AnimChannel& channel, bool isPrevious, int32_t slot) = 0;
    virtual void PostPose() = 0;
    virtual void CheckEventKey(AnimChannel& previous, AnimChannel& current) = 0;
    virtual void PostSample() = 0;
};

}  // namespace zubo::world
