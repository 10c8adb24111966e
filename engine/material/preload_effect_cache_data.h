#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game/async_data.h"

namespace zubo::render {

class ITechniqueHost;

// One effect of a preload list: its path and the 16-digit hexadecimal define codes of its variants.
struct PreloadListEntry {
    const char* path;
    const char* const* codes;
    uint32_t count;
};

// The loader task that has the effect store load or build every listed effect variant, so that
// later technique creation finds them in the caches.
class PreloadEffectCacheData final : public common::AsyncData {
public:
    static PreloadEffectCacheData& Instance();

    // False while a preload runs; otherwise copies the list and counts its codes.
    bool SetList(ITechniqueHost& host, const PreloadListEntry* list, uint32_t count);
    bool IsRunning() const { return running.load(std::memory_order_acquire); }
    uint32_t GetDone() const { return done.load(std::memory_order_relaxed); }
    uint32_t GetTotal() const { return total.load(std::memory_order_relaxed); }

    int32_t GetProgress() override { return IsRunning() ? 1 : 0; }
    // Hands the task to the asynchronous loader.
    void Start() override;
    int32_t Load() override;
    // The loader gives the task back after its run or when it drops it unrun (stopped, cleared,
    // cancelled): either way it no longer runs. The one task outlives every submission.
    void Release() override;

private:
    PreloadEffectCacheData();

    struct Entry {
        std::string path;
        std::vector<std::string> codes;
    };

    std::vector<Entry> entries;
    ITechniqueHost* host = nullptr;
    // Written on the loader thread, read on the main thread.
    std::atomic<uint32_t> total{0};
    std::atomic<uint32_t> done{0};
    std::atomic<bool> running{false};
};

}  // namespace zubo::render
