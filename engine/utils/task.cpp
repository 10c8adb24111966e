#include "engine/utils/task.h"

#include "engine/utils/worker_thread_pool.h"

namespace zubo::utils {

Task::Task(Function function) : function(std::move(function)) {}

Task::~Task() = default;

void Task::AddDependent(const std::shared_ptr<Task>& other) {
    if (other == nullptr || other.get() == this) {
        return;
    }
    std::lock_guard<std::mutex> guard(lock);
    const int32_t current = state.load();
    if (current != kTaskFinishing && current != kTaskUnset) {
        dependents.push_back(other);
    }
}

void Task::Wait() {
    const int32_t current = state.load();
    if (current == kTaskCreated || current == kTaskUnset) {
        return;
    }
    std::unique_lock<std::mutex> guard(lock);
    while (state.load() != kTaskFinished) {
        waiting = true;
        done.wait(guard);
    }
}

void Task::Execute(WorkerThreadPool& pool) {
    state = kTaskRunning;
    if (function) {
        function();
    }
    std::vector<std::shared_ptr<Task>> released;
    std::shared_ptr<Task> keepAlive;
    {
        std::lock_guard<std::mutex> guard(lock);
        state = kTaskFinishing;
        for (std::shared_ptr<Task>& dependent : dependents) {
            if (dependent->pendingCount.fetch_sub(1) == 1) {
                released.push_back(std::move(dependent));
            }
        }
        dependents.clear();
        state = kTaskFinished;
        if (waiting.exchange(false)) {
            done.notify_all();
        }
        keepAlive = std::move(self);
    }
    for (const std::shared_ptr<Task>& dependent : released) {
        pool.Submit(dependent, dependent->priority);
    }
}

std::shared_ptr<Task> CreateTask(Task::Function function) { return std::make_shared<Task>(std::move(function)); }

bool Submit(const std::shared_ptr<Task>& task, int32_t priority) {
    return WorkerThreadPool::Instance().Submit(task, priority);
}

void WaitForTask(const std::shared_ptr<Task>& task) {
    if (task == nullptr) {
        return;
    }
    const int32_t current = task->State();
    if (current == kTaskCreated || current == kTaskFinished) {
        return;
    }
    task->Wait();
}

}  // namespace zubo::utils
