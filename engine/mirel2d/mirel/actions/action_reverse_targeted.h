#pragma once

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// Plays a clone of a finite action backwards in time: its first update gets 1, its last 0.
class ReverseTime : public ActionInterval {
public:
    // Null when the action is null or cannot be cloned.
    static ReverseTime* create(FiniteTimeAction* action);

    ~ReverseTime() override;
    bool initWithInnerAction(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Reversing a reversal gives the action itself (a clone of it); null for an instant action,
    // which an interval's reverse cannot stand for.
    ActionInterval* reverse() const override;
    ReverseTime* clone() const override;

private:
    ReverseTime() = default;

    FiniteTimeAction* other = nullptr;
};

// Runs a finite action on a node of its own (retained) instead of the composite's target.
// Without that node (null) the inner action is neither started nor updated.
class TargetedAction : public ActionInterval {
public:
    // Null for a null action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    ~TargetedAction() override;
    bool initWithForcedTarget(Node* target, FiniteTimeAction* action);
    Node* getForcedTarget() const { return forcedTarget; }
    void setForcedTarget(Node* node);

    void startWithTarget(Node* target) override;
    // Stops the inner action only; the composite's own target stays set.
    void stop() override;
    void update(float t) override;
    // Null when the inner action cannot be reversed.
    TargetedAction* reverse() const override;
    TargetedAction* clone() const override;

private:
    TargetedAction() = default;

    FiniteTimeAction* action = nullptr;
    Node* forcedTarget = nullptr;
};

}  // namespace mirel2d
