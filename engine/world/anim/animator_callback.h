#pragma once

#include <string>
#include <utility>

#include "engine/world/anim/anim_script_ref.h"

namespace zubo::world {

class Animator;

// A callback that a node or state machine owns and queues on its animator; the animation
// component runs the queue on the main thread. A callback that goes leaves the queue.
class AnimatorCallback {
public:
    explicit AnimatorCallback(const ScriptWeakRef& animator) : animator(animator) {}
    virtual ~AnimatorCallback();
    AnimatorCallback(const AnimatorCallback&) = delete;
    AnimatorCallback& operator=(const AnimatorCallback&) = delete;

    virtual void Invoke() = 0;
    // Appends it to the animator's pending callbacks; nothing once the animator is gone.
    void Queue();

protected:
    Animator* GetAnimator() const;

    ScriptWeakRef animator;
};

// Calls a script callable with no arguments when a node's phase passes the exit time.
class ExitTimeCallback final : public AnimatorCallback {
public:
    ExitTimeCallback(const ScriptWeakRef& animator, float exitTime, PyObject* callable);
    void Invoke() override { callable.Call(); }
    float GetExitTime() const { return exitTime; }
    ScriptCallable& Callable() { return callable; }

private:
    float exitTime;
    ScriptCallable callable;
};

// Hands a state's finish signal to the animator's state-leave callable when the state is left.
class StateLeaveCallback final : public AnimatorCallback {
public:
    StateLeaveCallback(const ScriptWeakRef& animator, std::string signal)
        : AnimatorCallback(animator), signal(std::move(signal)) {}
    void Invoke() override;
    const std::string& GetSignal() const { return signal; }

private:
    std::string signal;
};

}  // namespace zubo::world
