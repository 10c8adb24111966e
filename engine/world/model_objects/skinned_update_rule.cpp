#include "engine/world/model_objects/skinned_update_rule.h"

#include <cmath>

namespace zubo::world {

namespace {

constexpr float kUnsetThreshold = 0.001f;

bool DecideBySize(const SkinnedUpdateInputs& in) {
    const auto& d = in.thresholds;
    if (std::fabs(d[0]) <= kUnsetThreshold && std::fabs(d[1]) <= kUnsetThreshold) {
        return true;
    }
    if (in.outsideView) {
        return in.frame % 10 == 0;
    }
    if (in.ratio > d[0]) {
        return true;
    }
    if (in.ratio > d[1]) {
        return in.frame % 15 != 0;
    }
    if (in.ratio > d[2]) {
        return in.frame % 6 != 0;
    }
    // Set with three distances, the scripts' table has the third step skip one frame of two; a fourth
    // distance puts a step of one of three before it.
    if (std::fabs(d[3]) > kUnsetThreshold && in.ratio > d[3]) {
        return in.frame % 3 != 0;
    }
    return in.frame % 2 != 0;
}

bool Decide(const SkinnedUpdateInputs& in) {
    if (in.forced) {
        return true;
    }
    if (!in.visible || !in.animating) {
        return false;
    }
    if (!in.frameSkipping) {
        return true;
    }
    return in.cacheOn ? !in.allFramesCached : DecideBySize(in);
}

}  // namespace

bool DecideSkinnedUpdate(const SkinnedUpdateInputs& in) { return !in.follower && Decide(in); }

}  // namespace zubo::world
