#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/base/clonable.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class Node;

// Changes a node over time: bound to a target by startWithTarget, stepped once a frame and asked
// after each step whether it is done. Neither target is retained.
class Action : public Ref, public Clonable {
public:
    static constexpr int32_t INVALID_TAG = -1;

    ~Action() override;
    size_t GetMemSize() const override { return sizeof(Action); }

    // "<Action | Tag = %d", without a closing bracket.
    virtual std::string getDescription() const;
    // Null where an action cannot be reversed.
    virtual Action* reverse() const { return nullptr; }
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // The original target stays.
    virtual void stop() { target = nullptr; }
    virtual void step(float dt);
    // t is the normalised time, 0 to 1.
    virtual void update(float t);
    Action* clone() const override { return nullptr; }

    Node* getTarget() const { return target; }
    void setTarget(Node* value) { target = value; }
    Node* getOriginalTarget() const { return originalTarget; }
    void setOriginalTarget(Node* value) { originalTarget = value; }
    int32_t getTag() const { return tag; }
    void setTag(int32_t value) { tag = value; }

protected:
    Action() = default;

    Node* originalTarget = nullptr;
    Node* target = nullptr;
    int32_t tag = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    size_t GetMemSize() const override { return sizeof(FiniteTimeAction); }
    float getDuration() const { return duration; }
    void setDuration(float value) { duration = value; }
    FiniteTimeAction* reverse() const override { return nullptr; }
    FiniteTimeAction* clone() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;

    float duration = 0.0f;
};

}  // namespace mirel2d
