#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/game/async_data.h"
#include "engine/game/event_base.h"
#include "engine/world/anim/anim_script_ref.h"

typedef struct _object PyObject;

namespace zubo::world {

class Animator;
class IAnimationNode;

// One asynchronous build of a tree document for an animator, which it keeps alive. Counted: the
// asynchronous loader and the completion event each hold a reference; the last release, on
// whichever thread, gives its script references back under the interpreter lock.
class AnimationTreeLoadTask final : public common::AsyncData {
public:
    static constexpr int32_t kPriority = 5;
    enum LoadState : int32_t { kQueued = 1, kRunning = 0, kDone = -1, kCancelled = -2 };

    AnimationTreeLoadTask(Animator& animator, std::string path);

    // 0 once the task is done or cancelled.
    int32_t GetProgress() override { return GetLoadState() < 0 ? 0 : 1; }
    void Start() override {}
    // On the loader's worker: builds the tree under the interpreter lock unless it was cancelled.
    int32_t Load() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;

    int32_t GetLoadState() const { return loadState.load(std::memory_order_acquire); }
    // A task still queued is cancelled and never builds; false once it has started.
    bool CancelIfQueued();
    // The built top node (null when nothing was built) with the task's reference; once.
    IAnimationNode* TakeTopNode();

private:
    ~AnimationTreeLoadTask() override;

    Animator* animator;
    std::string path;
    IAnimationNode* top = nullptr;
    std::atomic<int32_t> loadState{kQueued};
    std::atomic<int32_t> references{1};
};

// The completion of an asynchronous tree load: once the task is done, and while its load is
// still pending, it calls the script callback with the top node on the game thread. Its clean-up
// forgets the load and takes a task that never started off the loader, never waiting for one
// that runs.
class AnimationTreeLoadingEvent final : public common::EventBase {
public:
    // Holds a reference to the task, the callback and the argument.
    AnimationTreeLoadingEvent(AnimationTreeLoadTask* task, PyObject* callback, PyObject* argument);

    const char* GetName() override { return " AsyncEvent"; }
    bool IsReady() override { return task->GetLoadState() < 0; }
    void Execute() override;
    void Destroy() override;
    bool IsScript() override { return true; }
    bool IsFor(const void* object) override { return object == task; }
    bool Matches(const void*) override { return false; }

private:
    ~AnimationTreeLoadingEvent() override;

    AnimationTreeLoadTask* task;
    ScriptCallable callback;
    ScriptCallable argument;
};

}  // namespace zubo::world
