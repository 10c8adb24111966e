#pragma once

#include <initializer_list>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"

namespace mirel2d {

// Two finite actions one after the other; longer lists are left-leaning chains of pairs. The
// parts are driven by update, started as the time reaches them; a part of no duration runs once.
class Sequence : public ActionInterval {
public:
    // The actions up to the first null; null when the first is null. One action is paired with
    // an ExtraAction.
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createFromList({first, rest...});
    }
    // Null for an empty vector.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    // Null when either part is null.
    static Sequence* createFromPair(FiniteTimeAction* first, FiniteTimeAction* second);

    ~Sequence() override;
    size_t GetMemSize() const override { return sizeof(Sequence); }
    bool initWithPair(FiniteTimeAction* first, FiniteTimeAction* second);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Null when a part cannot be reversed.
    Sequence* reverse() const override;
    Sequence* clone() const override;

private:
    Sequence() = default;
    static Sequence* createFromList(std::initializer_list<FiniteTimeAction*> actions);

    FiniteTimeAction* actions[2] = {nullptr, nullptr};
    float split = 0.0f;
    int32_t last = -1;
};

// Two finite actions at the same time; the shorter is padded with a delay so both end together.
class Spawn : public ActionInterval {
public:
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createFromList({first, rest...});
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* createFromPair(FiniteTimeAction* first, FiniteTimeAction* second);

    ~Spawn() override;
    size_t GetMemSize() const override { return sizeof(Spawn); }
    bool initWithPair(FiniteTimeAction* first, FiniteTimeAction* second);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* reverse() const override;
    Spawn* clone() const override;

private:
    Spawn() = default;
    static Spawn* createFromList(std::initializer_list<FiniteTimeAction*> actions);

    FiniteTimeAction* one = nullptr;
    FiniteTimeAction* two = nullptr;
};

}  // namespace mirel2d
