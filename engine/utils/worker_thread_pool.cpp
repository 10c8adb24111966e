#include "engine/utils/worker_thread_pool.h"

#include <thread>

#include "engine/utils/task.h"
#include "engine/utils/worker_thread.h"

namespace zubo::utils {
namespace {

constexpr uint32_t kFallbackWorkers = 4;

uint32_t HardwareThreads() {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? kFallbackWorkers : count;
}

}  // namespace

WorkerThreadPool& WorkerThreadPool::Instance() {
    static WorkerThreadPool instance(HardwareThreads());
    return instance;
}

WorkerThreadPool::WorkerThreadPool(uint32_t workerCount) {
    for (uint32_t i = 0; i < workerCount; ++i) {
        auto worker = std::make_unique<WorkerThread>(*this);
        if (worker->Launch()) {
            workers.push_back(std::move(worker));
        }
    }
}

WorkerThreadPool::~WorkerThreadPool() {
    for (auto& worker : workers)
        worker->RequestStop();
    {
        std::lock_guard<std::mutex> guard(sleepLock);
        wake.notify_all();
    }
    for (auto& worker : workers)
        worker->Join();
    // Tasks still queued never run; they let go of themselves so that nothing leaks.
    for (WorkerQueue& queue : queues) {
        while (Task* task = queue.Pop()) {
            std::shared_ptr<Task> self;
            {
                std::lock_guard<std::mutex> guard(task->lock);
                self = std::move(task->self);
            }
        }
    }
}

bool WorkerThreadPool::Submit(const std::shared_ptr<Task>& task, int32_t priority) {
    if (task == nullptr) {
        return true;
    }
    if (priority < 0 || priority >= kQueueCount) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(task->lock);
        task->state = kTaskQueued;
        task->self = task;
    }
    queues[priority].Push(task.get());
    WakeOne();
    return true;
}

bool WorkerThreadPool::RunOne() {
    for (WorkerQueue& queue : queues) {
        if (Task* task = queue.Pop()) {
            task->Execute(*this);
            return true;
        }
    }
    return false;
}

void WorkerThreadPool::Sleep(const WorkerThread& worker) {
    std::unique_lock<std::mutex> guard(sleepLock);
    // counted before looking, so a push that this look misses sees the sleeper and wakes it
    sleepers.fetch_add(1);
    while (!worker.Stopping() && !HasWork()) {
        wake.wait(guard);
    }
    sleepers.fetch_sub(1);
}

bool WorkerThreadPool::HasWork() const {
    for (const WorkerQueue& queue : queues) {
        if (queue.HasWork())
            return true;
    }
    return false;
}

void WorkerThreadPool::WakeOne() {
    if (sleepers.load() > 0) {
        std::lock_guard<std::mutex> guard(sleepLock);
        wake.notify_one();
    }
}

}  // namespace zubo::utils
