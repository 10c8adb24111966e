/*
 * Carries work from enqueue to a worker thread and its callback back again. The queued work runs
 * the task, stores the callback and asks the scheduler for one delivery, which runs one stored
 * callback. Each type's lock guards its two queues and stop flag; tasks and callbacks run with it
 * released.
 */
#include "engine/mirel2d/mirel/base/async_task_pool.h"

#include "engine/mirel2d/mirel/base/scheduler.h"

namespace mirel2d {
namespace {

AsyncTaskPool* g_pool = nullptr;

}  // namespace

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (g_pool == nullptr) {
        g_pool = new AsyncTaskPool();
    }
    return g_pool;
}

void AsyncTaskPool::destroyInstance() {
    delete g_pool;
    g_pool = nullptr;
}

AsyncTaskPool::AsyncTaskPool() {
    for (TaskThread& taskThread : threads) {
        // The thread gets its own copy of the shared pointer and never touches the pool object.
        taskThread.thread = std::thread(&AsyncTaskPool::run, taskThread.queues);
    }
}

AsyncTaskPool::~AsyncTaskPool() {
    for (TaskThread& taskThread : threads) {
        {
            std::lock_guard<std::mutex> guard(taskThread.queues->lock);
            // Set under the lock, so a worker about to sleep cannot miss both the flag and the
            // wake-up.
            taskThread.queues->stopped = true;
            taskThread.queues->tasks.clear();
            taskThread.queues->callbacks.clear();
        }
        taskThread.queues->wake.notify_all();
        // Blocks until a task already running has returned.
        taskThread.thread.join();
    }
}

void AsyncTaskPool::enqueue(TaskType type, std::function<void()> task, std::function<void(void*)> callback,
                            void* parameter, Scheduler* scheduler) {
    std::shared_ptr<Queues> queues = threads[static_cast<size_t>(type)].queues;
    // The task's last step hands its callback to the UI thread.
    auto work = [queues, task = std::move(task), callback = std::move(callback), parameter, scheduler]() mutable {
        if (task) {
            task();
        }
        if (!callback || scheduler == nullptr) {
            return;
        }
        {
            std::lock_guard<std::mutex> guard(queues->lock);
            // The pool may have been torn down while the task ran; the callback is then dropped.
            if (queues->stopped) {
                return;
            }
            queues->callbacks.emplace_back(std::move(callback), parameter);
        }
        // One delivery is asked for per stored callback. The scheduler is a plain pointer used
        // only now, so it must outlive the task.
        scheduler->performFunctionInMainThread([queues] { deliver(queues); });
    };
    {
        std::lock_guard<std::mutex> guard(queues->lock);
        queues->tasks.push_back(std::move(work));
    }
    queues->wake.notify_one();
}

void AsyncTaskPool::run(std::shared_ptr<Queues> queues) {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> guard(queues->lock);
            queues->wake.wait(guard, [&queues] { return queues->stopped || !queues->tasks.empty(); });
            // Tested before taking a task, so work still queued at the stop is not begun.
            if (queues->stopped) {
                return;
            }
            task = std::move(queues->tasks.front());
            queues->tasks.pop_front();
        }
        task();
    }
}

void AsyncTaskPool::deliver(const std::shared_ptr<Queues>& queues) {
    std::pair<std::function<void(void*)>, void*> callback;
    {
        std::lock_guard<std::mutex> guard(queues->lock);
        if (queues->callbacks.empty()) {
            return;
        }
        callback = std::move(queues->callbacks.front());
        queues->callbacks.pop_front();
    }
    // Runs unlocked, because a callback may call enqueue for the same type, which takes this lock.
    callback.first(callback.second);
}

}  // namespace mirel2d
