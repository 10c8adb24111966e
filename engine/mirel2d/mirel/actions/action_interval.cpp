#include "engine/mirel2d/mirel/actions/action_interval.h"

#include <algorithm>
#include <cfloat>

namespace mirel2d {

bool ActionInterval::initWithDuration(float seconds) {
    duration = seconds == 0.0f ? FLT_EPSILON : seconds;
    elapsed = 0.0f;
    firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    elapsed = 0.0f;
    firstTick = true;
}

void ActionInterval::step(float dt) {
    if (firstTick) {
        firstTick = false;
        elapsed = 0.0f;
    } else {
        elapsed += dt;
    }
    // A NaN ratio becomes 1 at the first clamp, a negative one 0 at the second.
    float t = std::min(1.0f, elapsed / std::max(FLT_EPSILON, duration));
    t = t > 0.0f ? t : 0.0f;
    update(t);
}

}  // namespace mirel2d
