/*
 * Carries one chunk load through the asynchronous loader. Start queues the task, a worker calls
 * Load, and the outcome is published in the progress word that the main thread polls.
 */
#include "engine/terrain/async_chunk_loading.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"

namespace zubo::terrain {

AsyncChunkLoading::AsyncChunkLoading(int32_t column, int32_t row, const char* terrainName, bool buildCollision,
                                     int32_t priority)
    : priority(priority) {
    Init(column, row, terrainName, buildCollision);
    // The loader's log names the job by its file.
    name = GetPath().c_str();
}

void AsyncChunkLoading::Start() {
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    if (loader == nullptr)
        return;
    // Taken before Submit, since a worker may already run the task before Submit returns.
    AddRef();
    loader->Submit(this, priority);
}

int32_t AsyncChunkLoading::Load() {
    MarkRunning();
    if (IsCancelled()) {
        progress.store(kDone, std::memory_order_release);
        Finish();
        return 0;
    }
    progress.store(kLoading, std::memory_order_release);
    const bool loaded = ChunkLoadingTask::Load();
    // The release store comes after the load, so a thread that reads kDone through GetProgress
    // also sees the chunk data written before it.
    progress.store(loaded ? kDone : kFailed, std::memory_order_release);
    Finish();
    return loaded ? 0 : -1;
}

}  // namespace zubo::terrain
