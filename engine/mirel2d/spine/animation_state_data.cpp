/*
 * Looks up how long one animation blends into another, by exact pair, with a default for pairs not
 * set.
 */
#include "engine/mirel2d/spine/animation_state_data.h"

#include "engine/mirel2d/spine/kit_log.h"
#include "engine/mirel2d/spine/skeleton_data.h"

namespace spine {

bool AnimationStateData::setMix(const std::string& fromName, const std::string& toName, float duration) {
    const Animation* from = skeletonData.findAnimation(fromName);
    const Animation* to = skeletonData.findAnimation(toName);
    if (from == nullptr || to == nullptr) {
        SPINE_FAIL(false, "no animation %s to mix", (from == nullptr ? fromName : toName).c_str());
    }
    setMix(from, to, duration);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float duration) {
    // Order matters: a mix from one animation to another says nothing of the way back. Setting a
    // pair again replaces its duration.
    mixes[{from, to}] = duration;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    const auto found = mixes.find({from, to});
    // A pair set to 0 stays at 0 and does not fall back to the default.
    return found == mixes.end() ? defaultMix : found->second;
}

}  // namespace spine
