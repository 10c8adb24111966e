/*
 * Gives a delegate target the value between two numbers that fits the current progress: starting
 * works out the span, and each update turns progress into a value.
 */
#include "engine/mirel2d/mirel/actions/action_tween.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return autoreleasedIfInitialised(new (std::nothrow) ActionTween(), [&](ActionTween* made) {
        return made->initWithDuration(duration, key, from, to);
    });
}

bool ActionTween::initWithDuration(float seconds, const std::string& name, float start, float end) {
    ActionInterval::initWithDuration(seconds);
    key = name;
    from = start;
    to = end;
    return true;
}

void ActionTween::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    delta = to - from;
    if (dynamic_cast<ActionTweenDelegate*>(node) == nullptr) {
        logWithLevel(0, "ActionTween: the target %p is no ActionTweenDelegate; \"%s\" is not tweened",
                     static_cast<void*>(node), key.c_str());
    }
}

void ActionTween::update(float t) {
    if (auto* delegate = dynamic_cast<ActionTweenDelegate*>(target)) {
        // Counting back from the end makes t = 1 give exactly the end value, free of rounding.
        // From 10 to 20, t = 0.25 gives 20 - 0.75 * 10 = 12.5.
        delegate->updateTweenAction(to - (1.0f - t) * delta, key);
    }
}

}  // namespace mirel2d
