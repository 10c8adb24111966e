/*
 * Runs a task and publishes its outcome in the result word before Finish is called; Submit queues
 * it or loads at once.
 */
#include "engine/world/scene/scene_async_task.h"

#include "engine/game/i_async_loader.h"

namespace zubo::world {

SceneAsyncTask::SceneAsyncTask() { SetRecordDataType(kRecordDataType); }

int32_t SceneAsyncTask::Load() {
    const int32_t result = IsCancelled() ? 0 : Run();
    // Any negative code becomes -1.
    resultWord.exchange(result < 0 ? -1 : 0, std::memory_order_acq_rel);
    Finish();
    return result;
}

void SceneAsyncTask::Submit(game::IAsyncLoader* loader) {
    if (loader == nullptr) {
        SyncLoad();
        return;
    }
    AddRef();
    loader->Submit(this, priority);
}

}  // namespace zubo::world
