#pragma once

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// Does nothing for a duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);

    void update(float) override {}
    DelayTime* reverse() const override { return create(duration); }
    DelayTime* clone() const override { return create(duration); }

private:
    DelayTime() = default;
};

// Does nothing and takes no time: what pads a sequence or spawn of one action.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    void step(float) override {}
    void update(float) override {}
    ExtraAction* reverse() const override { return create(); }
    ExtraAction* clone() const override { return create(); }

private:
    ExtraAction() = default;
};

}  // namespace mirel2d
