/*
 * Carries a tree build from the game thread to the loader's worker and its result back to a script
 * callback. The task's load state decides who may act: Load and CancelIfQueued both try to move it
 * away from queued and only one can succeed, and the event takes the top node only after done was
 * stored.
 */
#include "engine/world/anim/anim_tree_load_task.h"

#include <Python.h>

#include <utility>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/world/anim/animation_tree_loader.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_animation_node.h"

namespace zubo::world {

AnimationTreeLoadTask::AnimationTreeLoadTask(Animator& animator, std::string path)
    : animator(&animator), path(std::move(path)) {
    ScriptLockScope lock;
    animator.IncRef();
}

AnimationTreeLoadTask::~AnimationTreeLoadTask() {
    ScriptLockScope lock;
    if (top != nullptr) {
        top->DecRef();
    }
    animator->DecRef();
}

void AnimationTreeLoadTask::Release() {
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

int32_t AnimationTreeLoadTask::Load() {
    int32_t expected = kQueued;
    if (!loadState.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel)) {
        return -1;
    }
    {
        ScriptLockScope lock;
        top = AnimationTreeLoader::Instance().BuildTree(*animator, path);
        if (top != nullptr) {
            // The task's own count keeps the tree until TakeTopNode or the destructor.
            top->IncRef();
        }
    }
    // The release store pairs with the acquire in GetLoadState, so a thread that sees done also
    // sees top.
    loadState.store(kDone, std::memory_order_release);
    return 0;
}

bool AnimationTreeLoadTask::CancelIfQueued() {
    int32_t expected = kQueued;
    return loadState.compare_exchange_strong(expected, kCancelled, std::memory_order_acq_rel);
}

// The exchange hands the reference over: the destructor no longer drops it, and Execute must.
IAnimationNode* AnimationTreeLoadTask::TakeTopNode() { return std::exchange(top, nullptr); }

AnimationTreeLoadingEvent::AnimationTreeLoadingEvent(AnimationTreeLoadTask* task, PyObject* callback,
                                                     PyObject* argument)
    : task(task) {
    task->AddRef();
    this->callback.Reset(callback);
    // None is stored as no argument, so the callback then gets the node alone.
    if (argument != Py_None) {
        this->argument.Reset(argument);
    }
}

AnimationTreeLoadingEvent::~AnimationTreeLoadingEvent() { task->Release(); }

void AnimationTreeLoadingEvent::Execute() {
    // IsReady is also true for a cancelled task, hence the test for done.
    if (task->GetLoadState() != AnimationTreeLoadTask::kDone || !AnimationTreeLoader::Instance().IsPending(GetId())) {
        return;
    }
    ScriptLockScope lock;
    IAnimationNode* top = task->TakeTopNode();
    PyObject* node = top != nullptr ? top->GetScriptObject() : Py_None;
    PyObject* arguments = argument ? Py_BuildValue("(OO)", node, argument.Get()) : Py_BuildValue("(O)", node);
    callback.Call(arguments);
    Py_XDECREF(arguments);
    if (top != nullptr) {
        top->DecRef();
    }
}

void AnimationTreeLoadingEvent::Destroy() {
    AnimationTreeLoader::Instance().ForgetLoad(GetId());
    if (task->CancelIfQueued()) {
        if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader)) {
            loader->CancelTasksFor(task);
        }
    }
    delete this;
}

}  // namespace zubo::world
