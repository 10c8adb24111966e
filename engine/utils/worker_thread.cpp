#include "engine/utils/worker_thread.h"

#include <thread>

#include "engine/utils/worker_thread_pool.h"

namespace zubo::utils {

WorkerThread::~WorkerThread() = default;

bool WorkerThread::Launch() { return thread.Start(Entry, this); }

uint32_t WorkerThread::Entry(void* self) {
    static_cast<WorkerThread*>(self)->Run();
    return 0;
}

void WorkerThread::Run() {
    OnStart();
    while (!stop.load()) {
        if (pool.RunOne()) {
            continue;
        }
        std::this_thread::yield();
        if (pool.RunOne()) {
            continue;
        }
        pool.Sleep(*this);
    }
    OnStop();
}

}  // namespace zubo::utils
