#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/utils/worker_queue.h"

namespace zubo::utils {

class Task;
class WorkerThread;

// The process-wide workers, one per hardware thread (4 when the system reports none), serving
// the two priority queues: every worker takes from queue 0 before queue 1, so tasks of either
// priority run.
class WorkerThreadPool {
public:
    static constexpr int32_t kQueueCount = 2;

    static WorkerThreadPool& Instance();

    explicit WorkerThreadPool(uint32_t workerCount);
    // Stops the workers (each finishes the task it is running), joins them and drops what is
    // still queued.
    ~WorkerThreadPool();
    WorkerThreadPool(const WorkerThreadPool&) = delete;
    WorkerThreadPool& operator=(const WorkerThreadPool&) = delete;

    // A null task counts as success; a priority outside 0 and 1 fails and leaves the task alone.
    bool Submit(const std::shared_ptr<Task>& task, int32_t priority);

    uint32_t WorkerCount() const { return static_cast<uint32_t>(workers.size()); }
    const WorkerQueue& Queue(int32_t priority) const { return queues[priority]; }

    // The workers' side: runs one queued task, false when there was none.
    bool RunOne();
    // Sleeps until a task is queued or the worker is stopped.
    void Sleep(const WorkerThread& worker);

private:
    bool HasWork() const;
    void WakeOne();

    std::array<WorkerQueue, kQueueCount> queues;
    std::mutex sleepLock;
    std::condition_variable wake;
    std::atomic<int32_t> sleepers{0};
    std::vector<std::unique_ptr<WorkerThread>> workers;
};

}  // namespace zubo::utils
