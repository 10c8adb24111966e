#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/game/async_data.h"

namespace mirel2d::hal {
class AsyncJob;
}

namespace zubo::mirelui {

// A job of the toolkit's loaders on the engine's asynchronous loader: its execute runs on the
// loader's worker, its finish on the main thread when the game runs the task's event. Counted: the
// loader and the event each hold one reference.
class MirelAsyncTask final : public common::AsyncData {
public:
    explicit MirelAsyncTask(std::shared_ptr<mirel2d::hal::AsyncJob> job);
    MirelAsyncTask(const MirelAsyncTask&) = delete;
    MirelAsyncTask& operator=(const MirelAsyncTask&) = delete;

    // 1 until the job's execute has run, then 0.
    int32_t GetProgress() override;
    // Hands the task to the engine's asynchronous loader.
    void Start() override;
    // The loader's worker.
    int32_t Load() override;
    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release() override;
    // Main thread, once the execute has run.
    void Finish();

    static constexpr int32_t kPriority = 5;

private:
    ~MirelAsyncTask() override;

    std::shared_ptr<mirel2d::hal::AsyncJob> job;
    std::atomic<bool> finished{false};
    std::atomic<int32_t> references{1};
};

// execute on a loader thread, then finish on the main thread; with no game or loader to hand it
// to, both at once on the calling thread.
void RunAsyncJob(const std::shared_ptr<mirel2d::hal::AsyncJob>& job);

}  // namespace zubo::mirelui
