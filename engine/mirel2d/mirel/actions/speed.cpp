/*
 * Wraps an interval action and passes start, step and stop on to it, changing only the time each
 * step reports. The inner action alone decides when the wrapper is done, and the wrapper holds a
 * reference to it.
 */
#include "engine/mirel2d/mirel/actions/speed.h"

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

Speed* Speed::create(ActionInterval* action, float speed) {
    auto* created = new Speed();
    // The null test must come first, because initialising retains the action at once. On failure
    // the release gives up the only reference, and the destructor copes with the unset inner
    // action.
    if (action == nullptr || !created->initWithInnerAction(action, speed)) {
        created->release();
        return nullptr;
    }
    created->autorelease();
    return created;
}

Speed::~Speed() {
    if (innerAction != nullptr) {
        innerAction->release();
    }
}

bool Speed::initWithInnerAction(ActionInterval* action, float value) {
    action->retain();
    innerAction = action;
    speed = value;
    return true;
}

void Speed::setInnerAction(ActionInterval* action) {
    if (action == innerAction) {
        return;
    }
    if (innerAction != nullptr) {
        innerAction->release();
    }
    innerAction = action;
    if (innerAction != nullptr) {
        innerAction->retain();
    }
}

void Speed::startWithTarget(Node* node) {
    Action::startWithTarget(node);
    innerAction->startWithTarget(node);
}

// The speed is read at each step, so a change in mid-run affects only later steps: at speed 2,
// 0.25 seconds count as 0.5.
void Speed::step(float dt) { innerAction->step(dt * speed); }

bool Speed::isDone() const { return innerAction->isDone(); }

void Speed::stop() {
    innerAction->stop();
    Action::stop();
}

Speed* Speed::clone() const {
    ActionInterval* inner = innerAction->clone();
    return inner != nullptr ? create(inner, speed) : nullptr;
}

Speed* Speed::reverse() const {
    // A To action has no reverse; wrapping its null would crash the first step.
    ActionInterval* inner = innerAction->reverse();
    return inner != nullptr ? create(inner, speed) : nullptr;
}

}  // namespace mirel2d
