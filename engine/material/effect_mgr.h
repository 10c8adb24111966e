#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/i_effect_mgr.h"

namespace zubo::fx {
class DefineMap;
class Effect;
}  // namespace zubo::fx

namespace zubo::render {

class Effect;
class EffectCacheSL;
class IEffectHost;
class IncludeReader;

// Turns (effect file, macro set, render quality) into one shared render effect: compiles what is
// missing through the effect store, prepares its parameter table, fallbacks, curve animations and
// uniform expressions, and builds the effect cache ahead of time.
class EffectMgr final : public IEffectMgr {
public:
    // The parts a shared effect is found by; kept apart so that no sum of them can make two
    // requests meet.
    struct Key {
        uint32_t nameHash;
        uint32_t macroHash;
        int32_t qualityLevel;
        // Of the stream-output names the context gives the device; 0 without any.
        uint32_t outputsHash = 0;
        auto operator<=>(const Key&) const = default;
    };
    // Separates the stream-output names of a request's extra text.
    static constexpr char kOutputNameSeparator = ';';

    // The extra text that asks for an effect whose vertex stage streams these outputs.
    static std::string StreamOutputExtra(const std::vector<std::string>& names);

    static EffectMgr& Instance();
    // Installs the engine's time as the material library's time source.
    EffectMgr();
    ~EffectMgr() override;
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;

    // The renderer side; nothing is created without one.
    void SetHost(IEffectHost* newHost);

    // The effect with one reference for the caller, or null (logged). An empty context stands for
    // the process-wide one.
    Effect* CreateObj(const char* fileName, ShaderMacro* macro, const std::shared_ptr<fx::PipelineContext>& context);
    // The technique's request: the process-wide pipeline context, or, when the extra text names
    // stream outputs (StreamOutputExtra), a context that gives the device those names.
    Effect* CreateObj(const char* file, ShaderMacro* macros, const char* extra) override;
    // The shared effect of the key and resolved name with a new reference; null when absent or
    // while the loader shares nothing.
    Effect* FindObj(const Key& key, const std::string& resolvedName);
    // The last reference went: the effect is destroyed unless effects are kept.
    void ReleaseObj(Effect* effect) override;
    // Destroys every unreferenced effect; referenced ones leave the map with their device textures
    // released and are destroyed at their last release.
    void ReleaseAll();

    std::mutex& GetLock() override { return lock; }
    void FillSupportedMacros(const std::string& text, const ShaderMacro* macros,
                             std::vector<SupportedMacroRecord>& records) override;
    std::shared_ptr<fx::IncludeOpener> GetIncludeReader() override;
    std::shared_ptr<fx::PipelineContext> GetPipelineContext() override;
    // The shared context that streams the outputs the extra text names.
    std::shared_ptr<fx::PipelineContext> GetStreamOutputContext(const std::string& extra);
    std::shared_ptr<fx::IEffectCacheSL> GetEffectCache() override;

    // The name effects are shared under: "<" names as they are, others normalised by the resource
    // file system with ".fx" turned into ".zfx"; empty when it does not fit 260 bytes.
    std::string ResolveName(const char* fileName) const;
    // The renderer's quality level, plus 5 while the HDR pipeline is on.
    int32_t GetEffectiveQualityLevel() const;
    // The macro hash plus the quality level, as the cache names print it.
    static uint32_t MacroKey(const Key& key) { return key.macroHash + static_cast<uint32_t>(key.qualityLevel); }

    void SetKeepEffects(bool keep) { keepEffects.store(keep); }
    bool GetKeepEffects() const { return keepEffects.load(); }
    void SetIdentityWritten(bool written) { identityWritten.store(written); }
    bool IsIdentityWritten() const { return identityWritten.load(); }
    void SetCacheListPath(std::string path) { cacheListPath = std::move(path); }
    const std::string& GetCacheListPath() const { return cacheListPath; }
    void SetCacheFolder(std::string folder) { cacheFolder = std::move(folder); }
    const std::string& GetCacheFolder() const { return cacheFolder; }

    // Cache building: every listed effect (mode 0) or the n-th, in every macro combination.
    bool BuildCache(const char* folder, const char* listFile, int32_t mode);
    void CreateAllEffect(const char* effectFile, std::vector<std::pair<uint32_t, uint32_t>>& results);
    // Writes the cache list while effects are kept and the identity is written.
    bool SaveCacheList(const char* path);

    // The (name hash, macro key) and name of every held effect.
    std::map<std::pair<uint32_t, uint32_t>, std::string> GetHeldEffects();
    size_t GetEffectCount();

private:
    // The compiler's macros for a request: the set's, the quality level, the render quality's and
    // the HDR pipeline's tables and the platform.
    void BuildDefines(ShaderMacro* macro, fx::DefineMap& defines) const;
    // FindObj under the lock the caller holds.
    Effect* FindShared(const Key& key, const std::string& resolvedName);
    bool LoadEffect(Effect& effect, const std::string& text, const fx::DefineMap& defines,
                    const std::string& shaderMapPrefix, const std::shared_ptr<fx::PipelineContext>& context);
    // The parameter table with its curve animations, the uniform expressions and the fallbacks.
    bool PrepareEffect(Effect& effect, const std::shared_ptr<fx::Effect>& compiled);

    IEffectHost* host = nullptr;
    std::multimap<Key, Effect*> effects;
    std::atomic<bool> keepEffects{false};
    std::atomic<bool> identityWritten{false};
    std::string cacheListPath;
    std::string cacheFolder;
    std::mutex lock;
    std::mutex sharedLock;
    std::shared_ptr<IncludeReader> includeReader;
    std::shared_ptr<fx::PipelineContext> pipelineContext;
    // The contexts of stream-output requests, by their extra text.
    std::map<std::string, std::shared_ptr<fx::PipelineContext>> streamOutputContexts;
    std::shared_ptr<EffectCacheSL> effectCache;
};

}  // namespace zubo::render
