#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zubo::fx {
class IEffectCacheSL;
class IncludeOpener;
class PipelineContext;
}  // namespace zubo::fx

namespace zubo::render {

class Effect;
class ShaderMacro;

// One macro an effect offers its materials, as the effect manager reads it from the effect's
// "SasSuportedMacros" text.
struct SupportedMacroRecord {
    char name[64] = {};
    char value[64] = {};
};

// The renderer's effect manager: makes the render effects techniques draw with.
class IEffectMgr {
public:
    virtual ~IEffectMgr() = default;
    // A render effect with one reference for the caller, or null (the manager logs why); an empty
    // file gives the default effect.
    virtual Effect* CreateObj(const char* file, ShaderMacro* macros, const char* extra) = 0;
    // Called by an effect whose last reference went, with GetLock() held: a lookup that finds the
    // effect again takes its reference under the same lock, so it cannot meet a second final release.
    virtual void ReleaseObj(Effect* effect) = 0;
    // Held while a technique reads an effect's parameters and annotations.
    virtual std::mutex& GetLock() = 0;
    virtual void FillSupportedMacros(const std::string& text, const ShaderMacro* macros,
                                     std::vector<SupportedMacroRecord>& records) = 0;
    // Shared, each made on first use.
    virtual std::shared_ptr<fx::IncludeOpener> GetIncludeReader() = 0;
    virtual std::shared_ptr<fx::PipelineContext> GetPipelineContext() = 0;
    virtual std::shared_ptr<fx::IEffectCacheSL> GetEffectCache() = 0;
};

}  // namespace zubo::render
