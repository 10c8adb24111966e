#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::render {

class EffectMgr;

// Compiles every macro combination of the listed effects through the manager, so that the effect
// cache holds them, and records what the cache was built from.
class EffectCacheBuilder {
public:
    using Results = std::vector<std::pair<uint32_t, uint32_t>>;

    // What a build running on a worker shares with the thread that watches it: the effects done of
    // those selected, and a request to stop before the next effect.
    struct Control {
        std::atomic<uint32_t> done{0};
        std::atomic<uint32_t> total{0};
        std::atomic<bool> stop{false};
    };

    explicit EffectCacheBuilder(EffectMgr& effects) : effects(effects) {}

    // Mode 0 builds every effect of the list, mode n the n-th; modes 0 and 1 read the list and check
    // its files first. Writes "cache_identity" into the folder; false when the list or it fails, or
    // when the control asks the build to stop.
    bool BuildCache(const char* folder, const char* listFile, int32_t mode, Control* control = nullptr);
    // Makes the folder and writes its "cache_identity" with the results; the manager then knows an
    // identity was written.
    bool WriteIdentity(const char* folder, const Results& results);
    // The effect without macros, then every combination of its supported macros' allowed values.
    void CreateAllEffect(const char* effectFile, Results& results);
    // The held effects of the identity's files into the cache list; only while effects are kept
    // and the identity was written.
    bool SaveCacheList(const char* path);

private:
    EffectMgr& effects;
};

}  // namespace zubo::render
