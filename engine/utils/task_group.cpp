#include "engine/utils/task_group.h"

#include "engine/utils/worker_thread_pool.h"

namespace zubo::utils {

std::shared_ptr<TaskGroup> TaskGroup::Create(Function function) {
    return std::make_shared<TaskGroup>(std::move(function));
}

bool TaskGroup::Run(const std::shared_ptr<TaskGroup>& group, int32_t priority) {
    return Run(group, priority, WorkerThreadPool::Instance());
}

bool TaskGroup::Run(const std::shared_ptr<TaskGroup>& group, int32_t priority, WorkerThreadPool& pool) {
    if (group == nullptr || priority < 0 || priority >= WorkerThreadPool::kQueueCount) {
        return false;
    }
    if (group->tasks.empty()) {
        return true;
    }
    group->priority = priority;
    group->state = kTaskWaitingForOthers;
    group->pendingCount = static_cast<int32_t>(group->tasks.size());
    for (const std::shared_ptr<Task>& task : group->tasks) {
        task->AddDependent(group);
    }
    // The members hold the group as their dependent until they have run, so it is alive when the
    // start task runs; the start task holds it only while it hands the members out.
    std::weak_ptr<TaskGroup> weakGroup = group;
    group->startTask = CreateTask([weakGroup, &pool] {
        std::shared_ptr<TaskGroup> starting = weakGroup.lock();
        if (starting == nullptr) {
            return;
        }
        std::vector<std::shared_ptr<Task>> members = std::move(starting->tasks);
        starting->tasks.clear();
        for (const std::shared_ptr<Task>& task : members) {
            pool.Submit(task, starting->priority);
        }
    });
    return pool.Submit(group->startTask, 0);
}

void TaskGroup::Wait() {
    WaitForTask(startTask);
    Task::Wait();
}

}  // namespace zubo::utils
