#pragma once

#include <cstdint>

namespace zubo::render {

struct EffectCacheEntry;
struct ShaderMacroSet;

// The effect caches as the renderer's services reach them: the preload of cached variants, the
// build of a cache from a list of effects, and the cache built one effect at a time.
class IRendererEffectCaches {
public:
    // False when no cache is in use or a preload runs.
    virtual bool PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) = 0;
    // (0, 0) when no preload runs.
    virtual void GetPreloadEffectCacheProgress(uint32_t* done, uint32_t* total) = 0;
    // The macro values come from the value file or the set; then the listed effects (mode 0) or the
    // n-th are built into the folder on a loader worker.
    virtual void CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                           int32_t mode) = 0;
    virtual void CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile,
                                   int32_t mode) = 0;
    // 0 before the first build, 1 once the last one ended.
    virtual float GetCreateEffectCacheProgress() = 0;
    // A queued build does nothing and a running one stops before its next effect.
    virtual void CancelEffectCacheBuild() = 0;
    virtual void SetSeparateCacheFile(const char* listFile) = 0;
    virtual void CacheShaderSeparate(int32_t index) = 0;
    virtual void SaveCachedShaders(const char* folder) = 0;

protected:
    ~IRendererEffectCaches() = default;
};

}  // namespace zubo::render
