/*
 * Keeps the animator's pending list free of dead pointers: callbacks reach their animator through
 * a weak reference, queue themselves as bare pointers and leave the list on destruction.
 */
#include "engine/world/anim/animator_callback.h"

#include "engine/world/anim/animator.h"

namespace zubo::world {

AnimatorCallback::~AnimatorCallback() {
    if (Animator* owner = GetAnimator()) {
        owner->DropPendingCallback(this);
    }
}

Animator* AnimatorCallback::GetAnimator() const { return dynamic_cast<Animator*>(animator.Get()); }

// Nothing filters duplicates: a callback queued twice stands twice in the list.
void AnimatorCallback::Queue() {
    if (Animator* owner = GetAnimator()) {
        owner->pendingCallbacks.push_back(this);
    }
}

ExitTimeCallback::ExitTimeCallback(const ScriptWeakRef& animator, float exitTime, PyObject* callable)
    : AnimatorCallback(animator), exitTime(exitTime) {
    this->callable.Reset(callable);
}

void StateLeaveCallback::Invoke() {
    if (Animator* owner = GetAnimator()) {
        owner->InvokeStateLeave(signal);
    }
}

}  // namespace zubo::world
