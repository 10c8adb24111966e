#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/shader_macro.h"

namespace zubo::render {

class ITechnique;
class ITechniqueHost;
class ITexture;
class Technique;
struct PreloadListEntry;

// What the statistics tell scripts of one requested technique.
struct MacroStatisticInfo {
    std::string fullName;
    ShaderMacro::Pairs macros;
    // "LEVEL%d".
    std::string level;
    uint32_t count = 0;
};

// The one owner of techniques: it shares one effect technique per file, technique, macro set and
// shading level, redirects requests through the technique map, files a placeholder for a technique
// that fails to load, keeps the simple and debug techniques, counts macro sets and starts the
// effect-cache preload.
class TechniqueMgr {
public:
    static TechniqueMgr& Instance();

    // The renderer installs itself before Init; none removes it after Shutdown.
    void SetHost(ITechniqueHost* newHost) { host = newHost; }
    // Once until Shutdown.
    void Init();
    void Shutdown();

    // With one reference for the caller, or null.
    ITechnique* CreateEffect(const char* file, const char* technique, ShaderMacro* macros, bool preload,
                             const char* extra);
    // "file::tech"; null without "::" or for a file part over 255 characters.
    ITechnique* CreateEffectByFullName(ShaderMacro* macros, const char* fullName, const char* extra);
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode);
    // Without a technique name, every technique of the file. The set keeps a reference of each.
    bool PreloadTechniques(const char* file, const char* technique);

    void SetAllowCreation(bool on) { allowCreation.store(on); }
    void SetTechniqueCache(bool on) { techniqueCache.store(on); }
    bool GetTechniqueCache() const { return techniqueCache.load(); }
    void SetTechniqueMapOn(bool on) { techniqueMapOn.store(on); }
    void SetMacroStatisticState(bool on) { macroStatisticState.store(on); }
    void SetMacroStatisticLevel(int32_t level) { macroStatisticLevel.store(level); }
    std::vector<MacroStatisticInfo> GetMacroStatistics() const;
    void ClearMacroStatistics();

    void SetEffectCacheBehavior(uint32_t bits);
    uint32_t GetEffectCacheBehavior() const { return effectCacheBehavior.load(); }
    // False when no cache is in use or a preload runs.
    bool PreloadEffectCache(const PreloadListEntry* list, uint32_t count);
    void GetPreloadProgress(uint32_t* done, uint32_t* total) const;

    // Debug kind 1 the debug technique, 2 the landscape one; null otherwise and in debug view mode 6.
    ITechnique* GetDebugTechnique(int32_t debugKind);
    ITexture* GetMipmapDebugTexture();
    // Deletes every filed technique nobody holds.
    void PurgeUnused();

    // Technique::Release: the count drops, and at 0 the technique is kept (cache on) or deleted.
    void ReleaseTechnique(Technique* technique);

private:
    TechniqueMgr() = default;
    ~TechniqueMgr();

    // The full name is part of the key, so that names whose hashes collide stay apart.
    using Key = std::tuple<uint32_t, uint32_t, std::string>;
    struct MacroStatisticRecord {
        std::string fullName;
        ShaderMacroPtr macros;
        uint32_t count = 0;
        int32_t level = 0;
    };

    // Under the lookup lock; the found technique carries a new reference.
    Technique* FindTechnique(const Key& key);
    // Under the lookup lock; a technique it replaces is unfiled.
    void File(const Key& key, Technique* technique);
    ITechnique* CreatePlaceholder(uint32_t kind, const Key& key, const char* extra);
    void RecordMacroStatistic(const std::string& fullName, uint32_t nameHash, uint32_t macroKey,
                              const ShaderMacro* macros);
    void CreateDebugTechniques();
    // Unfiles every technique; those still held are deleted by their last release.
    void UnfileAll(bool warnHeld);

    ITechniqueHost* host = nullptr;
    std::map<Key, Technique*> m_file_object_map;
    // Touched on the main thread only.
    std::set<ITechnique*> preloaded;
    std::map<std::pair<uint32_t, uint32_t>, MacroStatisticRecord> macroStatistics;
    std::atomic<bool> allowCreation{true};
    std::atomic<bool> techniqueCache{true};
    std::atomic<bool> macroStatisticState{false};
    std::atomic<int32_t> macroStatisticLevel{0};
    ITexture* mipmapDebugTexture = nullptr;
    std::atomic<bool> techniqueMapOn{false};
    std::map<std::string, std::string> techniqueMap;
    ShaderMacroPtr simpleTechniqueMacros;
    std::mutex creationLock;
    // Guards the technique map, the redirects and every technique's count at 0.
    mutable std::mutex lookupLock;
    mutable std::mutex statisticLock;
    bool initialised = false;
    ITechnique* debugTechnique = nullptr;
    ITechnique* landscapeDebugTechnique = nullptr;
    std::atomic<uint32_t> effectCacheBehavior{0};
    std::atomic<int32_t> creationCount{0};
};

}  // namespace zubo::render
