/*
 * Builds the ease actions and keeps a wrapped action in step with its wrapper. A create call
 * allocates the object and runs its initialiser, which refuses a null action before it touches a
 * field, so reverse and clone can pass on whatever the inner action answers without checking it.
 * Start and stop go to wrapper and inner action alike, while time reaches the inner action through
 * update alone.
 */
#include "engine/mirel2d/mirel/actions/action_ease.h"

#include "engine/mirel2d/mirel/base/retained_slot.h"

namespace mirel2d {

// Drops the reference taken in initWithAction. The type is spelled out because a bare nullptr
// gives the template no pointee to deduce.
ActionEase::~ActionEase() { replaceRetained<ActionInterval>(&inner, nullptr); }

bool ActionEase::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        return false;
    }
    // The duration is read once, here, so the inner action has to have its final duration before
    // it is wrapped.
    initWithDuration(action->getDuration());
    replaceRetained(&inner, action);
    return true;
}

void ActionEase::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    inner->startWithTarget(node);
}

// The inner action stops first, the opposite of the start order, so it ends while its wrapper is
// still started.
void ActionEase::stop() {
    inner->stop();
    ActionInterval::stop();
}

bool EaseRateAction::initWithAction(ActionInterval* action, float value) {
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    rate = value;
    return true;
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseIn(),
                                     [&](EaseIn* made) { return made->initWithAction(action, rate); });
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseOut(),
                                     [&](EaseOut* made) { return made->initWithAction(action, rate); });
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseInOut(),
                                     [&](EaseInOut* made) { return made->initWithAction(action, rate); });
}

bool EaseElastic::initWithAction(ActionInterval* action, float value) {
    if (!ActionEase::initWithAction(action)) {
        return false;
    }
    period = value;
    return true;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseElasticIn(),
                                     [&](EaseElasticIn* made) { return made->initWithAction(action, period); });
}

ActionEase* EaseElasticIn::reverse() const { return EaseElasticOut::create(inner->reverse(), period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseElasticOut(),
                                     [&](EaseElasticOut* made) { return made->initWithAction(action, period); });
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseElasticInOut(),
                                     [&](EaseElasticInOut* made) { return made->initWithAction(action, period); });
}

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    return autoreleasedIfInitialised(new (std::nothrow) EaseBezierAction(),
                                     [action](EaseBezierAction* made) { return made->initWithAction(action); });
}

void EaseBezierAction::setBezierParamer(float first, float second, float third, float fourth) {
    p0 = first;
    p1 = second;
    p2 = third;
    p3 = fourth;
}

void EaseBezierAction::update(float t) { inner->update(easing::bezierAt(p0, p1, p2, p3, t)); }

// Both the inner action and the curve are turned round: values 0.1, 0.2, 0.3, 0.4 become 0.4, 0.3,
// 0.2, 0.1, and a second reversal restores them. create takes no curve values, so they are set
// afterwards, and only when an action was made.
ActionEase* EaseBezierAction::reverse() const {
    EaseBezierAction* back = create(inner->reverse());
    if (back != nullptr) {
        back->setBezierParamer(p3, p2, p1, p0);
    }
    return back;
}

ActionEase* EaseBezierAction::clone() const {
    EaseBezierAction* copy = create(inner->clone());
    if (copy != nullptr) {
        copy->setBezierParamer(p0, p1, p2, p3);
    }
    return copy;
}

}  // namespace mirel2d
