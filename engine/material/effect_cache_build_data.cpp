/*
 * Runs one effect-cache build in the background and reports its progress. Request claims the
 * running flag, stores the request and calls Start; Load builds and Release frees the flag.
 * Progress and stop requests cross threads through atomics.
 */
#include "engine/material/effect_cache_build_data.h"

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

EffectCacheBuildData& EffectCacheBuildData::Instance() {
    static EffectCacheBuildData task;
    return task;
}

EffectCacheBuildData::EffectCacheBuildData() : AsyncData(common::SharedString("CreateEffectCache")) {}

bool EffectCacheBuildData::Request(EffectMgr& manager, const char* newFolder, const char* newListFile,
                                   int32_t newMode) {
    // Claimed before the fields are written, so a second caller cannot change a request that a
    // worker is reading.
    if (running.exchange(true, std::memory_order_acq_rel)) {
        return false;
    }
    // Only the address is kept: the manager must outlive the build.
    effects = &manager;
    folder = newFolder != nullptr ? newFolder : "";
    listFile = newListFile != nullptr ? newListFile : "";
    mode = newMode;
    control.done.store(0);
    control.total.store(0);
    control.stop.store(false);
    ended.store(false);
    SetState(kIdle);
    Start();
    return true;
}

float EffectCacheBuildData::GetFraction() const {
    if (ended.load(std::memory_order_acquire)) {
        return 1.0f;
    }
    const uint32_t total = control.total.load();
    // The total is 0 until the builder has selected its effects; after that 3 of 12 gives 0.25.
    return total == 0 ? 0.0f : static_cast<float>(control.done.load()) / static_cast<float>(total);
}

void EffectCacheBuildData::Start() {
    if (auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader)) {
        loader->Submit(this, 0);
        return;
    }
    SyncLoad();
    // No loader will give the task back here, so it frees the flag itself.
    Release();
}

int32_t EffectCacheBuildData::Load() {
    const bool built = !control.stop.load() &&
                       EffectCacheBuilder(*effects).BuildCache(folder.c_str(), listFile.c_str(), mode, &control);
    if (!built) {
        common::LogError("Create effect cache failed.");
    }
    // Set after failure or a stop too, so a fraction of 1 does not mean success.
    ended.store(true, std::memory_order_release);
    return built ? 0 : -1;
}

}  // namespace zubo::render
