/*
 * Wraps a finite action in an interval action that passes start, stop and update on to it:
 * ReverseTime hands it the time backwards, TargetedAction a different node. Both take over its
 * duration at init and hold it in a retained slot, which the destructor empties. Init has to
 * succeed before a start, update or stop, since these reach for the inner action directly.
 */
#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"

#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

// Plays a clone, so the caller's action keeps its own target and progress. A null action gives a
// null copy, which the init refuses.
ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    FiniteTimeAction* copy = action != nullptr ? action->clone() : nullptr;
    return autoreleasedIfInitialised(new (std::nothrow) ReverseTime(),
                                     [copy](ReverseTime* made) { return made->initWithInnerAction(copy); });
}

ReverseTime::~ReverseTime() { replaceRetained<FiniteTimeAction>(&other, nullptr); }

bool ReverseTime::initWithInnerAction(FiniteTimeAction* action) {
    if (action == nullptr) {
        return false;
    }
    initWithDuration(action->getDuration());
    replaceRetained(&other, action);
    return true;
}

void ReverseTime::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    other->startWithTarget(node);
}

void ReverseTime::stop() {
    other->stop();
    ActionInterval::stop();
}

// At t 0.25 the inner action gets 0.75. A Sequence inside gets 1 first, so it runs its first part
// whole and then plays the second one back.
void ReverseTime::update(float t) { other->update(1.0f - t); }

ActionInterval* ReverseTime::reverse() const { return dynamic_cast<ActionInterval*>(other->clone()); }

ReverseTime* ReverseTime::clone() const { return create(other); }

// Takes the action itself and not a clone, so its state is shared with whoever else holds it.
TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return autoreleasedIfInitialised(new (std::nothrow) TargetedAction(),
                                     [&](TargetedAction* made) { return made->initWithForcedTarget(target, action); });
}

TargetedAction::~TargetedAction() {
    replaceRetained<Node>(&forcedTarget, nullptr);
    replaceRetained<FiniteTimeAction>(&action, nullptr);
}

bool TargetedAction::initWithForcedTarget(Node* node, FiniteTimeAction* inner) {
    if (inner == nullptr) {
        return false;
    }
    initWithDuration(inner->getDuration());
    replaceRetained(&forcedTarget, node);
    replaceRetained(&action, inner);
    return true;
}

// Counts from the next start: an inner action already running is not restarted on the new node.
void TargetedAction::setForcedTarget(Node* node) { replaceRetained(&forcedTarget, node); }

void TargetedAction::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    // Started on no node, most inner actions would dereference it.
    if (forcedTarget == nullptr) {
        logWithLevel(0, "TargetedAction: no forced target; the inner action does not run");
        return;
    }
    action->startWithTarget(forcedTarget);
}

void TargetedAction::stop() { action->stop(); }

void TargetedAction::update(float t) {
    if (action->getTarget() != nullptr) {
        action->update(t);
    }
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* inner = action->reverse();
    return inner != nullptr ? create(forcedTarget, inner) : nullptr;
}

// The copy gets its own inner action but shares the node.
TargetedAction* TargetedAction::clone() const {
    FiniteTimeAction* inner = action->clone();
    return inner != nullptr ? create(forcedTarget, inner) : nullptr;
}

}  // namespace mirel2d
