#pragma once

#include <memory>
#include <vector>

#include "engine/utils/task.h"

namespace zubo::utils {

// Tasks started together; the group itself runs (its own function, if any) once the last of
// them has finished, and its waiters wake then.
class TaskGroup final : public Task {
public:
    explicit TaskGroup(Function function = {}) : Task(std::move(function)) {}

    static std::shared_ptr<TaskGroup> Create(Function function = {});

    // Members must not be queued or running elsewhere.
    void Add(std::shared_ptr<Task> task) { tasks.push_back(std::move(task)); }
    size_t Size() const { return tasks.size(); }

    // Starts the members with the given priority (0 or 1); true at once for an empty group.
    static bool Run(const std::shared_ptr<TaskGroup>& group, int32_t priority);
    // The same on the workers of the given pool, which outlives the group's run.
    static bool Run(const std::shared_ptr<TaskGroup>& group, int32_t priority, WorkerThreadPool& pool);
    // Returns once the group has run.
    void Wait();

private:
    std::vector<std::shared_ptr<Task>> tasks;
    std::shared_ptr<Task> startTask;
};

}  // namespace zubo::utils
