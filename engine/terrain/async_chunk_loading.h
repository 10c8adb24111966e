#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game/async_record_task.h"
#include "engine/terrain/chunk_loading_task.h"

namespace zubo::terrain {

// A terrain's request of one chunk on the asynchronous loader. Its progress word is the only state the
// worker and the main thread share: 65535 while queued, 65534 while loading, then 0 (done, also when it
// was cancelled before it ran) or -1 (failed); the chunk is handed over only after the main thread saw
// 0. Counted: the terrain holds one reference and the loader one while the task is queued or running.
class AsyncChunkLoading final : public ChunkLoadingTask, public common::AsyncRecordTask {
public:
    static constexpr int32_t kQueued = 65535;
    static constexpr int32_t kLoading = 65534;
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kFailed = -1;

    AsyncChunkLoading(int32_t column, int32_t row, const char* terrainName, bool buildCollision, int32_t priority);

    // Hands the task to the loader at its priority; without a loader it stays queued.
    void Start() override;
    // Loader worker: loads the chunk unless the task was cancelled while queued.
    int32_t Load() override;
    int32_t GetProgress() override { return progress.load(std::memory_order_acquire); }

    int32_t GetPriority() const { return priority; }
    // Main thread: a queued task that is still to run loads nothing.
    void Cancel() { cancelled.store(true, std::memory_order_release); }
    bool IsCancelled() const { return cancelled.load(std::memory_order_acquire); }
    // Main thread: the loader gave the task back unrun, so it is done.
    void MarkWithdrawn() { progress.store(kDone, std::memory_order_release); }

private:
    ~AsyncChunkLoading() override = default;

    int32_t priority;
    std::atomic<int32_t> progress{kQueued};
    std::atomic<bool> cancelled{false};
};

}  // namespace zubo::terrain
