/*
 * Runs another action over and over, a set number of times or without end. Both wrappers retain
 * the inner action and restart it on their own target whenever a run ends. The counted one maps
 * its own share of time onto the inner runs in update(), while the endless one overrides step()
 * and hands the frame time straight to the inner action. Both must be started before they are
 * updated or stepped, since that also starts the inner action.
 */
#include "engine/mirel2d/mirel/actions/action_repeat.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/ref_create.h"

namespace mirel2d {

Repeat* Repeat::create(FiniteTimeAction* action, uint32_t times) {
    return autoreleasedIfInitialised(new (std::nothrow) Repeat(),
                                     [&](Repeat* made) { return made->initWithInnerAction(action, times); });
}

// Passing null lets go of the retained inner action.
Repeat::~Repeat() { setInnerAction(nullptr); }

bool Repeat::initWithInnerAction(FiniteTimeAction* action, uint32_t count) {
    if (action == nullptr) {
        return false;
    }
    initWithDuration(action->getDuration() * static_cast<float>(count));
    // The original count is kept because times may be lowered just below.
    requestedTimes = times = count;
    setInnerAction(action);
    actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    if (actionInstant && times > 0) {
        --times;
    }
    total = 0;
    return true;
}

void Repeat::setInnerAction(FiniteTimeAction* action) { replaceRetained(&innerAction, action); }

void Repeat::startWithTarget(Node* node) {
    total = 0;
    // The share of the whole at which the first run ends: 3 runs of 2 seconds give 2 / 6, about
    // 0.33.
    nextDt = innerAction->getDuration() / duration;
    ActionInterval::startWithTarget(node);
    innerAction->startWithTarget(node);
}

void Repeat::stop() {
    innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    float share = innerAction->getDuration() / duration;
    if (t < nextDt) {
        // With 4 runs, t 0.1 is 0.4 of the way through the first.
        innerAction->update(std::fmod(t * static_cast<float>(times), 1.0f));
        return;
    }
    // One long frame can pass several boundaries. With 4 runs and t 0.6, the ends at 0.25 and 0.5
    // are both passed, so two runs are finished and restarted in turn and nextDt moves to 0.75.
    while (t > nextDt && total < times) {
        innerAction->update(1.0f);
        ++total;
        innerAction->stop();
        innerAction->startWithTarget(target);
        nextDt = share * static_cast<float>(total + 1);
    }
    // A repeat that ends exactly on a boundary counts its last run here.
    if (t >= 1.0f && total < times) {
        ++total;
    }
    if (actionInstant) {
        return;
    }
    if (total == times) {
        innerAction->update(1.0f);
        innerAction->stop();
    } else {
        innerAction->update(t - (nextDt - share));
    }
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = innerAction->reverse();
    // Passing times instead would lower an instant action's count again with every copy, from 3 to
    // 2 to 1.
    return inner != nullptr ? create(inner, requestedTimes) : nullptr;
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = innerAction->clone();
    return inner != nullptr ? create(inner, requestedTimes) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return autoreleasedIfInitialised(new (std::nothrow) RepeatForever(),
                                     [action](RepeatForever* made) { return made->initWithInnerAction(action); });
}

RepeatForever::~RepeatForever() { setInnerAction(nullptr); }

bool RepeatForever::initWithInnerAction(ActionInterval* action) {
    if (action == nullptr) {
        return false;
    }
    setInnerAction(action);
    return true;
}

void RepeatForever::setInnerAction(ActionInterval* action) { replaceRetained(&innerAction, action); }

void RepeatForever::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    innerAction->startWithTarget(node);
}

void RepeatForever::step(float dt) {
    innerAction->step(dt);
    if (!innerAction->isDone()) {
        return;
    }
    float innerDuration = innerAction->getDuration();
    float overshoot = innerAction->getElapsed() - innerDuration;
    if (overshoot > innerDuration) {
        // Only the part of a run is kept: a run of 1 second that reached 3.25 overshot by 2.25 and
        // goes on at 0.25. The whole runs in between are dropped, not played.
        overshoot = std::fmod(overshoot, innerDuration);
    }
    innerAction->startWithTarget(target);
    // The first tick updates with 0; the overshoot then carries into the new run.
    innerAction->step(0.0f);
    innerAction->step(overshoot);
}

// A null reverse of the inner action makes create() return null as well.
RepeatForever* RepeatForever::reverse() const { return create(innerAction->reverse()); }

RepeatForever* RepeatForever::clone() const { return create(innerAction->clone()); }

}  // namespace mirel2d
