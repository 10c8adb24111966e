#pragma once

#include <functional>

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/math/vec2.h"

namespace mirel2d {

// A finite action of no duration: its first step updates with 1 and it is always done, so the
// action manager runs it in one frame; sequences call its update directly.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    void update(float) override {}
    ActionInstant* reverse() const override { return nullptr; }
    ActionInstant* clone() const override { return nullptr; }

protected:
    ActionInstant() = default;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    ActionInstant* reverse() const override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override { return create(); }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* reverse() const override { return create(); }
    ToggleVisibility* clone() const override { return create(); }
};

// With clean-up the target's actions stop too, the sequence this one runs in included.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool needCleanup = true);
    void update(float t) override;
    RemoveSelf* reverse() const override { return create(needCleanup); }
    RemoveSelf* clone() const override { return create(needCleanup); }

private:
    bool needCleanup = true;
};

// Flips a sprite; on a node of another kind it does nothing and says so when it starts.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FlipX* reverse() const override { return create(!flipX); }
    FlipX* clone() const override { return create(flipX); }

private:
    bool flipX = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FlipY* reverse() const override { return create(!flipY); }
    FlipY* clone() const override { return create(flipY); }

private:
    bool flipY = false;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* reverse() const override { return clone(); }
    Place* clone() const override { return create(position); }

private:
    Vec2 position;
};

// Calls a function; an empty one is not called. The target callback travels with the action
// (and its clones) but takes no part in the call.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);

    ~CallFunc() override;
    void update(float t) override;
    virtual void execute();
    CallFunc* reverse() const override { return clone(); }
    CallFunc* clone() const override;
    Ref* getTargetCallback() const { return targetCallback; }
    void setTargetCallback(Ref* callback);

protected:
    CallFunc() = default;

    Ref* targetCallback = nullptr;

private:
    std::function<void()> function;
};

// Calls a function with the node the action runs on.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);

    void execute() override;
    CallFuncN* reverse() const override { return clone(); }
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> nodeFunction;
};

}  // namespace mirel2d
