#pragma once

#include <memory>

#include "engine/render/i_renderer_effect_caches.h"

namespace zubo::render {

class EffectMgr;
class SeparateEffectCache;

// The effect caches behind the renderer: the technique manager's preload, the effect-cache task
// over the effect manager, and the cache the scripts build one effect at a time.
class RendererEffectCaches final : public IRendererEffectCaches {
public:
    explicit RendererEffectCaches(EffectMgr& effects);
    ~RendererEffectCaches();
    RendererEffectCaches(const RendererEffectCaches&) = delete;
    RendererEffectCaches& operator=(const RendererEffectCaches&) = delete;

    bool PreloadEffectCache(const EffectCacheEntry* entries, uint32_t count) override;
    void GetPreloadEffectCacheProgress(uint32_t* done, uint32_t* total) override;
    // The value file is read through the resource file system; one that cannot be read builds nothing.
    void CreateEffectCacheFromFile(const char* macroFile, const char* folder, const char* listFile,
                                   int32_t mode) override;
    void CreateEffectCache(const ShaderMacroSet& macros, const char* folder, const char* listFile,
                           int32_t mode) override;
    float GetCreateEffectCacheProgress() override;
    void CancelEffectCacheBuild() override;
    void SetSeparateCacheFile(const char* listFile) override;
    void CacheShaderSeparate(int32_t index) override;
    void SaveCachedShaders(const char* folder) override;

private:
    // Logs that the list is not built while another build runs.
    static bool IsBuilding(const char* listFile);
    void StartBuild(const char* folder, const char* listFile, int32_t mode);

    EffectMgr& effects;
    std::unique_ptr<SeparateEffectCache> separate;
};

}  // namespace zubo::render
