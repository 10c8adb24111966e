#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/game/async_data.h"
#include "engine/material/effect_cache_builder.h"

namespace zubo::render {

class EffectMgr;

// The renderer's effect-cache task: builds the cache of a list of effects on a loader worker while
// the frame goes on, one build at a time.
class EffectCacheBuildData final : public common::AsyncData {
public:
    static EffectCacheBuildData& Instance();

    // False while a build is queued or runs; otherwise takes the request and hands the task to the
    // asynchronous loader (or builds at once without one).
    bool Request(EffectMgr& effects, const char* folder, const char* listFile, int32_t mode);
    bool IsRunning() const { return running.load(std::memory_order_acquire); }
    // 0 before the first build, the share of its effects done while one runs, 1 once it ended.
    float GetFraction() const;
    // A queued build does nothing and a running one stops before its next effect.
    void Cancel() { control.stop.store(true); }

    int32_t GetProgress() override { return IsRunning() ? 1 : 0; }
    void Start() override;
    int32_t Load() override;
    // The loader gives the task back after its run or when it drops it unrun (stopped, cleared,
    // cancelled): either way it no longer runs. The one task outlives every request.
    void Release() override { running.store(false, std::memory_order_release); }

private:
    EffectCacheBuildData();

    EffectMgr* effects = nullptr;
    std::string folder;
    std::string listFile;
    int32_t mode = 0;
    EffectCacheBuilder::Control control;
    std::atomic<bool> running{false};
    std::atomic<bool> ended{false};
};

}  // namespace zubo::render
