#pragma once

#include <cstdint>

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// Runs a finite action a number of times. An instant action runs one time fewer than asked (none
// for 0 or 1); clones and reverses run it as often as the repeat they come from.
class Repeat : public ActionInterval {
public:
    // Null for a null action.
    static Repeat* create(FiniteTimeAction* action, uint32_t times);

    ~Repeat() override;
    size_t GetMemSize() const override { return sizeof(Repeat); }
    bool initWithInnerAction(FiniteTimeAction* action, uint32_t times);
    FiniteTimeAction* getInnerAction() const { return innerAction; }
    void setInnerAction(FiniteTimeAction* action);

    bool isDone() const override { return total == times; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Null when the inner action cannot be reversed.
    Repeat* reverse() const override;
    Repeat* clone() const override;

private:
    Repeat() = default;

    uint32_t times = 0;
    uint32_t total = 0;
    float nextDt = 0.0f;
    bool actionInstant = false;
    FiniteTimeAction* innerAction = nullptr;
    // The count given at creation, before an instant action's reduction.
    uint32_t requestedTimes = 0;
};

// Runs an interval action until stopped, carrying the time that overshot one run into the next.
// Its stop leaves the inner action running.
class RepeatForever : public ActionInterval {
public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;
    size_t GetMemSize() const override { return sizeof(RepeatForever); }
    bool initWithInnerAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return innerAction; }
    void setInnerAction(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    RepeatForever* reverse() const override;
    RepeatForever* clone() const override;

private:
    RepeatForever() = default;

    ActionInterval* innerAction = nullptr;
};

}  // namespace mirel2d
