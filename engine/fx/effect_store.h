#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/fx/check_code.h"

namespace zubo::fx {

class DefineMap;
class DefineTemplate;
class Effect;
class IEffectCacheSL;
class IApplied;
class IPipeline;
class IncludeOpener;
class PipelineContext;

// What the effect store reads from and writes to its cache.
using CacheBehavior = uint32_t;
inline constexpr CacheBehavior kCacheReadEffects = 1;
inline constexpr CacheBehavior kCacheWriteEffects = 2;
inline constexpr CacheBehavior kCacheReadPipelines = 4;
inline constexpr CacheBehavior kCacheWritePipelines = 8;
inline constexpr CacheBehavior kCacheReadShaderSources = 16;

// The one place effects come from: the effects already made, the compiled effect files of the cache,
// or a compile of the source, each keyed by the source's define template.
class EffectStore {
public:
    static EffectStore& Instance();

    // None installs the default store of files.
    void SetEffectCache(std::shared_ptr<IEffectCacheSL> store);
    std::shared_ptr<IEffectCacheSL> GetEffectCache() const;
    void SetBehavior(CacheBehavior bits) { behavior.store(bits, std::memory_order_relaxed); }
    CacheBehavior GetBehavior() const { return behavior.load(std::memory_order_relaxed); }

    // Read once per source, through the opener (the default one when none); a failure is remembered.
    std::shared_ptr<DefineTemplate> GetDefineTemplate(const std::string& sourcePath, IncludeOpener* opener);
    // The template entered for the source; reads nothing.
    std::shared_ptr<DefineTemplate> FindDefineTemplate(const std::string& sourcePath) const;

    // None unless the source has a define template.
    std::shared_ptr<Effect> LoadEffect(const std::string& sourcePath, IncludeOpener* opener, IApplied* device,
                                       const std::shared_ptr<PipelineContext>& context, const DefineMap& defines,
                                       const std::string& shaderMapKeyPrefix);

    // Keyed by the template's hash of the map, or its default code without one.
    std::shared_ptr<IPipeline> LoadCachedPipeline(const std::string& sourcePath, const DefineTemplate& defineTemplate,
                                                  const DefineMap* defines, uint32_t technique, uint32_t pass,
                                                  IApplied* device, const std::shared_ptr<PipelineContext>& context);
    std::shared_ptr<IPipeline> LoadCachedPipeline(const std::string& sourcePath, uint64_t key, uint32_t technique,
                                                  uint32_t pass, IApplied* device,
                                                  const std::shared_ptr<PipelineContext>& context);
    void SaveCachedPipeline(IPipeline* pipeline, const std::string& sourcePath, uint64_t key, uint32_t technique,
                            uint32_t pass);

    // A source whose first line carries another check code than the effect's is refused.
    bool LoadCachedShaderSource(const std::string& sourcePath, const DefineTemplate& defineTemplate,
                                const DefineMap* defines, uint32_t technique, uint32_t pass, uint32_t stage,
                                const CheckCode& checkCode, std::string& path, std::string& text);
    bool LoadCachedShaderSource(const std::string& sourcePath, uint64_t key, uint32_t technique, uint32_t pass,
                                uint32_t stage, const CheckCode& checkCode, std::string& path, std::string& text);

private:
    EffectStore();

    // The values of the template's macros an effect was made with, so that maps whose keys collide
    // never share an effect.
    using TemplateValues = std::vector<std::optional<uint32_t>>;
    struct Entry {
        TemplateValues values;
        std::shared_ptr<Effect> effect;
    };
    enum class Lookup { Found, Missing, Collides };

    static TemplateValues ValuesOf(const DefineTemplate& defineTemplate, const DefineMap& defines);
    static uint64_t KeyOf(const DefineTemplate& defineTemplate, const DefineMap* defines);
    Lookup Find(const DefineTemplate& defineTemplate, uint64_t key, const TemplateValues& values,
                std::shared_ptr<Effect>& effect) const;
    void Enter(const DefineTemplate& defineTemplate, uint64_t key, TemplateValues values,
               const std::shared_ptr<Effect>& effect);

    mutable std::mutex lock;
    std::shared_ptr<IEffectCacheSL> cache;
    std::unordered_map<std::string, std::shared_ptr<DefineTemplate>> templates;
    std::vector<std::unordered_map<uint64_t, Entry>> tables;
    std::atomic<CacheBehavior> behavior{0};
};

}  // namespace zubo::fx
