/*
 * Preloads an effect for the cache by wrapping a creation task and translating its progress and
 * result.
 */
#include "engine/world/python/sfx_preload_task.h"

#include "engine/world/model_objects/space_object_creation_task.h"
#include "engine/world/effects/sfx_base.h"

namespace zubo::world {

SfxPreloadTask::SfxPreloadTask(const char* name) : task(new SpaceObjectCreationTask) {
    task->Init(name, kPriority, SpaceObjectCreationTask::kEffectResource);
}

SfxPreloadTask::~SfxPreloadTask() {
    // An effect never taken goes with the task's last reference.
    task->Release();
}

void SfxPreloadTask::Start() { task->Start(); }

int32_t SfxPreloadTask::GetState() {
    const int32_t progress = task->GetProgress();
    // Pending becomes 1; 0 for done and -1 for failure pass through unchanged.
    return progress == SpaceObjectCreationTask::kPending ? 1 : progress;
}

SfxBase* SfxPreloadTask::TakeResult() {
    if (task->GetProgress() != 0)
        return nullptr;
    auto* effect = dynamic_cast<SfxBase*>(task->GetResult());
    // Cleared so that the task's destructor does not release the effect the caller now holds.
    task->ClearResult();
    return effect;
}

void UseCreationTaskForSfxPreloads() {
    SfxCache::Instance().SetPreloadMaker([](const char* name) -> ISfxPreloadTask* { return new SfxPreloadTask(name); });
}

}  // namespace zubo::world
