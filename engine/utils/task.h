#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zubo::utils {

class WorkerThreadPool;

enum TaskState : int32_t {
    kTaskUnset = -1,
    kTaskCreated = 1,
    kTaskWaitingForOthers = 2,
    kTaskQueued = 3,
    kTaskRunning = 4,
    kTaskFinishing = 5,
    kTaskFinished = 6,
};

// Work for the worker threads, with the tasks to release once it has run. While queued or
// running a task keeps itself alive, so its creator may let go of it after submitting.
class Task {
public:
    using Function = std::function<void()>;

    explicit Task(Function function);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Other is released (and submitted with its own priority once nothing else holds it back)
    // when this task finishes; ignored for itself, null, or a task that is finishing or unset.
    void AddDependent(const std::shared_ptr<Task>& other);
    // Sleeps until the task has finished; returns at once for a task never submitted.
    void Wait();

    int32_t State() const { return state.load(); }
    int32_t Priority() const { return priority; }

protected:
    friend class WorkerThreadPool;
    friend class TaskGroup;

    // Runs the function, then releases the dependents and wakes the waiters.
    void Execute(WorkerThreadPool& pool);

    std::vector<std::shared_ptr<Task>> dependents;
    std::mutex lock;
    std::condition_variable done;
    Function function;
    std::atomic<int32_t> pendingCount{0};
    std::atomic<int32_t> state{kTaskCreated};
    std::atomic<bool> waiting{false};
    int32_t priority = 0;
    // Set while queued or running.
    std::shared_ptr<Task> self;
};

std::shared_ptr<Task> CreateTask(Task::Function function);
// Through the process-wide pool; priority 0 or 1.
bool Submit(const std::shared_ptr<Task>& task, int32_t priority);
// Nothing for null, a task never submitted, or a finished one.
void WaitForTask(const std::shared_ptr<Task>& task);

}  // namespace zubo::utils
