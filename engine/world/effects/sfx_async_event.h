#pragma once

#include <memory>
#include <utility>

#include "engine/game/async_event.h"

namespace zubo::world {

// An event over a counted effect task that also owns the effect's parameter record: the record is
// applied to the task's effect (Params::ApplyTo(Task&)) right before the callback runs, and freed
// with the event.
template <typename Callback, typename Task, typename Params>
class SfxAsyncEvent final : public common::AsyncEventForRefTask<Callback, Task> {
public:
    SfxAsyncEvent(Task* task, Callback callback, bool ownsTask, std::unique_ptr<Params> params)
        : common::AsyncEventForRefTask<Callback, Task>(task, std::move(callback), ownsTask),
          typedTask(task),
          params(std::move(params)) {}

    void Execute() override {
        if (params != nullptr && typedTask != nullptr)
            params->ApplyTo(*typedTask);
        common::AsyncEventForRefTask<Callback, Task>::Execute();
    }

private:
    Task* typedTask;
    std::unique_ptr<Params> params;
};

}  // namespace zubo::world
