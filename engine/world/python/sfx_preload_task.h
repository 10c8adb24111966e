#pragma once

#include "engine/world/effects/sfx_cache.h"

namespace zubo::world {

class SpaceObjectCreationTask;

// The effect cache's preload of one file through the world's creation task: the effect is made on the
// loader's worker at the world's own priority and handed to the cache once finished.
class SfxPreloadTask final : public ISfxPreloadTask {
public:
    static constexpr int32_t kPriority = 3;

    explicit SfxPreloadTask(const char* name);
    ~SfxPreloadTask() override;
    void Start() override;
    int32_t GetState() override;
    SfxBase* TakeResult() override;
    void Release() override { delete this; }

private:
    SpaceObjectCreationTask* task;
};

// Installs the preloads above as the effect cache's maker (the world module does it at start).
void UseCreationTaskForSfxPreloads();

}  // namespace zubo::world
