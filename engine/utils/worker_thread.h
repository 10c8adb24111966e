#pragma once

#include <atomic>

#include "engine/utils/thread.h"

namespace zubo::utils {

class WorkerThreadPool;

// One worker of the pool: takes tasks from the pool's queues, most urgent first, and sleeps
// when there are none.
class WorkerThread {
public:
    explicit WorkerThread(WorkerThreadPool& pool) : pool(pool) {}
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    bool Launch();
    // Asks the loop to end; the pool wakes the sleepers and joins.
    void RequestStop() { stop = true; }
    bool Join() { return thread.Join(); }
    bool Stopping() const { return stop.load(); }

protected:
    virtual void OnStart() {}
    virtual void OnStop() {}

private:
    static uint32_t Entry(void* self);
    void Run();

    WorkerThreadPool& pool;
    std::atomic<bool> stop{false};
    common::Thread thread;
};

}  // namespace zubo::utils
