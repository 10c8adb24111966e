#pragma once

#include "engine/mirel2d/mirel/actions/action_interval.h"

namespace mirel2d {

// Moves the percentage of a progress timer, or the percent of a loading bar (told apart by the
// exact type), from its present value to another. Started on any other node it logs a line and
// does nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ProgressTo* clone() const override { return create(duration, to); }

private:
    ProgressTo() = default;

    float to = 0.0f;
    float from = 0.0f;
    bool driven = false;
};

// From one percentage to another, on a progress timer or a loading bar.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ProgressFromTo* reverse() const override { return create(duration, to, from); }
    ProgressFromTo* clone() const override { return create(duration, from, to); }

protected:
    ProgressFromTo() = default;
    bool init(float duration, float fromPercentage, float toPercentage);

    float to = 0.0f;
    float from = 0.0f;
    bool driven = false;
};

// Always on a loading bar.
class LoadingBarProgressFromTo : public ProgressFromTo {
public:
    static LoadingBarProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    LoadingBarProgressFromTo* reverse() const override { return create(duration, to, from); }
    LoadingBarProgressFromTo* clone() const override { return create(duration, from, to); }

private:
    LoadingBarProgressFromTo() = default;
};

}  // namespace mirel2d
