#pragma once

#include "engine/mirel2d/mirel/actions/action.h"

namespace mirel2d {

// A finite action that turns its elapsed time into a normalised time and updates with it. The
// first step after a start is discarded, so the first update always gets 0; overshoot gets 1.
class ActionInterval : public FiniteTimeAction {
public:
    size_t GetMemSize() const override { return sizeof(ActionInterval); }

    // A duration of 0 is kept as FLT_EPSILON, so that every division by it stays finite.
    bool initWithDuration(float seconds);
    float getElapsed() const { return elapsed; }
    void setAmplitudeRate(float) {}
    float getAmplitudeRate() const { return 0.0f; }

    bool isDone() const override { return elapsed >= duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* reverse() const override { return nullptr; }
    ActionInterval* clone() const override { return nullptr; }

protected:
    ActionInterval() = default;

    float elapsed = 0.0f;
    bool firstTick = true;
};

}  // namespace mirel2d
