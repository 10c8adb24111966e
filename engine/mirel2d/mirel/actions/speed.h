#pragma once

#include "engine/mirel2d/mirel/actions/action.h"

namespace mirel2d {

class ActionInterval;

// Runs an inner interval action with its delta times scaled by the speed: 0 freezes it, a
// negative speed runs it backwards.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    Speed() = default;
    ~Speed() override;

    // The action must not be null.
    bool initWithInnerAction(ActionInterval* action, float speed);
    float getSpeed() const { return speed; }
    void setSpeed(float value) { speed = value; }
    ActionInterval* getInnerAction() const { return innerAction; }
    void setInnerAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Speed* clone() const override;
    // Null when the inner action cannot be reversed.
    Speed* reverse() const override;

private:
    float speed = 0.0f;
    ActionInterval* innerAction = nullptr;
};

}  // namespace mirel2d
