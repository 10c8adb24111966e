#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/event_base.h"
#include "engine/game/i_async_loader.h"

namespace zubo::common {

// A callback type may say that its work is script code with `static constexpr bool kIsScript`,
// may answer FindEvent keys with `bool Matches(const void* key) const`, and may name the objects
// it works on with `bool IsFor(const void* object) const`, so that their owners drop the event
// when they go.
template <typename Callback>
concept ScriptCallbackMarked = requires {
    requires Callback::kIsScript;
};

template <typename Callback>
concept ObjectBoundCallback = requires(const Callback& callback, const void* object) {
    { callback.IsFor(object) } -> std::convertible_to<bool>;
};

template <typename Callback>
concept KeyMatchingCallback = requires(const Callback& callback, const void* key) {
    { callback.Matches(key) } -> std::convertible_to<bool>;
};

// The event that waits for an asynchronous task and then runs its callback on the game thread.
// The callback is called with the task when it takes one, else with no arguments.
template <typename Callback>
class AsyncEvent : public EventBase {
public:
    AsyncEvent(AsyncData* task, Callback callback,
               bool ownsTask) requires std::is_invocable_v<Callback&, AsyncData*> || std::is_invocable_v<Callback&>
        : AsyncEvent(task, std::move(callback), ownsTask, 0) {}

    const char* GetName() override { return " AsyncEvent"; }
    // Without a task there is nothing to wait for.
    bool IsReady() override { return task == nullptr || task->GetProgress() <= 0; }
    void Execute() override { Invoke(task); }
    bool IsRunOnce() override { return true; }
    void Destroy() override {
        if (ownsTask && task != nullptr) {
            if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader))
                loader->CancelTask(task);
            task->Release();
        }
        delete this;
    }
    bool IsScript() override { return ScriptCallbackMarked<Callback>; }
    bool IsFor(const void* object) override {
        if (object == nullptr)
            return false;
        if constexpr (ObjectBoundCallback<Callback>) {
            if (callback.IsFor(object))
                return true;
        }
        return object == task;
    }
    bool Matches(const void* key) override {
        if constexpr (KeyMatchingCallback<Callback>)
            return callback.Matches(key);
        else
            return false;
    }

    AsyncData* GetTask() const { return task; }
    Callback& GetCallback() { return callback; }

protected:
    // For callbacks that take a derived task type (AsyncEventForRefTask calls them).
    AsyncEvent(AsyncData* task, Callback callback, bool ownsTask, int)
        : callback(std::move(callback)), task(task), ownsTask(ownsTask) {}

    template <typename Task>
    void Invoke(Task* typedTask) {
        if constexpr (std::is_invocable_v<Callback&, Task*>)
            callback(typedTask);
        else if constexpr (std::is_invocable_v<Callback&>)
            callback();
    }

    Callback callback;
    AsyncData* task;
    bool ownsTask;
};

// An AsyncEvent that holds a counted reference on its task for as long as it lives. The task
// type gives AddRef (an atomic increment) and Release; the callback may take the typed task.
template <typename Callback, typename Task>
class AsyncEventForRefTask : public AsyncEvent<Callback> {
public:
    AsyncEventForRefTask(Task* task, Callback callback,
                         bool ownsTask) requires std::is_invocable_v<Callback&, Task*> || std::is_invocable_v<Callback&>
        : AsyncEvent<Callback>(task, std::move(callback), ownsTask, 0), refTask(task) {
        if (refTask != nullptr)
            refTask->AddRef();
    }

    ~AsyncEventForRefTask() override {
        if (refTask != nullptr)
            refTask->Release();
    }

    void Execute() override { this->Invoke(refTask); }

private:
    Task* refTask;
};

}  // namespace zubo::common
