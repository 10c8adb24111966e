/*
 * Animates the percentage of a progress timer or a loading bar in a straight line between two
 * values. Starting an action checks once whether the node is of a kind it can drive and keeps the
 * answer in driven; updates do nothing when it is false. The actions differ in where the first
 * value comes from, the node itself or the caller, and in which nodes they accept.
 */
#include "engine/mirel2d/mirel/actions/action_progress.h"

#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/progress_timer.h"
#include "engine/mirel2d/mirel/actions/percent_bar.h"

namespace mirel2d {

namespace {

// The target as a loading bar of exactly that type, else null.
PercentBar* exactLoadingBar(Node* target) {
    auto* bar = dynamic_cast<PercentBar*>(target);
    // A bar that says it is not driven by progress actions counts as no bar at all, so it is
    // refused like any other node.
    return bar != nullptr && bar->isDrivenByProgressActions() ? bar : nullptr;
}

// Whether the progress actions can drive the target; a line for one they cannot.
bool drivable(Node* target) {
    if (exactLoadingBar(target) != nullptr || dynamic_cast<ProgressTimer*>(target) != nullptr) {
        return true;
    }
    logWithLevel(0, "mirel2d: a progress action needs a ProgressTimer or a LoadingBar; it does nothing");
    return false;
}

void setProgress(Node* target, float value) {
    if (PercentBar* bar = exactLoadingBar(target)) {
        bar->setPercent(value);
    } else if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        timer->setPercentage(value);
    }
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return autoreleasedIfInitialised(new (std::nothrow) ProgressTo(), [&](ProgressTo* action) {
        action->to = percent;
        return action->initWithDuration(duration);
    });
}

void ProgressTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    // Tested here and not in update(), so an unsuitable node logs one line per start and not one
    // per frame.
    driven = drivable(node);
    if (PercentBar* bar = exactLoadingBar(node)) {
        // Read at each start, so a repeated run begins from whatever the node shows by then.
        from = bar->getPercent();
    } else if (auto* timer = dynamic_cast<ProgressTimer*>(node)) {
        from = timer->getPercentage();
    }
}

void ProgressTo::update(float time) {
    if (driven) {
        // From 20 to 80 at time 0.25 this sets 35.
        setProgress(target, (to - from) * time + from);
    }
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleasedIfInitialised(new (std::nothrow) ProgressFromTo(), [&](ProgressFromTo* action) {
        return action->init(duration, fromPercentage, toPercentage);
    });
}

// Also used by LoadingBarProgressFromTo, which adds no fields of its own.
bool ProgressFromTo::init(float seconds, float fromPercentage, float toPercentage) {
    from = fromPercentage;
    to = toPercentage;
    return initWithDuration(seconds);
}

void ProgressFromTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    driven = drivable(node);
}

void ProgressFromTo::update(float time) {
    if (driven) {
        setProgress(target, (to - from) * time + from);
    }
}

LoadingBarProgressFromTo* LoadingBarProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleasedIfInitialised(
        new (std::nothrow) LoadingBarProgressFromTo(),
        [&](LoadingBarProgressFromTo* action) { return action->init(duration, fromPercentage, toPercentage); });
}

void LoadingBarProgressFromTo::startWithTarget(Node* node) {
    // Skips ProgressFromTo's start on purpose of type: that one would accept a progress timer as
    // well and log its own line for other nodes.
    ActionInterval::startWithTarget(node);
    driven = exactLoadingBar(node) != nullptr;
    if (!driven) {
        logWithLevel(0, "mirel2d: LoadingBarProgressFromTo needs a LoadingBar; it does nothing");
    }
}

void LoadingBarProgressFromTo::update(float time) {
    if (driven) {
        // The result is used without a null test, which relies on driven having been set for this
        // same target at start.
        exactLoadingBar(target)->setPercent((to - from) * time + from);
    }
}

}  // namespace mirel2d
