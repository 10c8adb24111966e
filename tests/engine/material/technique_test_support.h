#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/fx/include_opener.h"
#include "engine/material/i_technique_host.h"
#include "engine/render/i_effect_mgr.h"

namespace zubo::device {
class ZuboDevice;
}

namespace zubo::fx {
class Effect;
class IEffectCacheSL;
class PipelineContext;
}  // namespace zubo::fx

namespace zubo::render::material_test {

// The .zfx fixtures and their shader files.
std::string TechniqueFixtures();

// Reads engine paths below a root folder and counts the files it opened.
class CountingOpener final : public fx::IncludeOpener {
public:
    explicit CountingOpener(std::string root) : root(std::move(root)) {}
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override;
    bool Open(const std::string& path, std::string* text) override;
    // Opens of paths ending in the suffix.
    int OpensOf(const std::string& suffix) const;

private:
    std::string root;
    mutable std::mutex lock;
    std::vector<std::string> opened;
};

// Stands in for the renderer's effect manager: render effects wrap the effects the store builds from
// the .zfx fixtures (compiled directly while the cache behaviour is 0), their parameter tables carry
// the engine semantic ids of a few names, and "" gives "default.zfx".
class StandInEffectMgr final : public IEffectMgr {
public:
    StandInEffectMgr(device::ZuboDevice& device, std::string root);

    Effect* CreateObj(const char* file, ShaderMacro* macros, const char* extra) override;
    std::mutex& GetLock() override { return lock; }
    // Records of the names in the ";"-separated text, each with the macro set's value when it has one.
    void FillSupportedMacros(const std::string& text, const ShaderMacro* macros,
                             std::vector<SupportedMacroRecord>& records) override;
    std::shared_ptr<fx::IncludeOpener> GetIncludeReader() override { return opener; }
    std::shared_ptr<fx::PipelineContext> GetPipelineContext() override { return context; }
    std::shared_ptr<fx::IEffectCacheSL> GetEffectCache() override;

    // A render effect over an effect made elsewhere, with one reference; deleted at its last release.
    Effect* Wrap(std::shared_ptr<fx::Effect> compiled);
    void ReleaseObj(Effect* effect) override;
    // CreateObj calls since construction.
    int Loads() const { return loads.load(); }
    // Handed out by the next CreateObj instead of a loaded one.
    Effect* next = nullptr;
    std::shared_ptr<CountingOpener> opener;

private:
    device::ZuboDevice& device;
    std::mutex lock;
    std::shared_ptr<fx::PipelineContext> context;
    std::atomic<int> loads{0};
};

// The renderer side the technique manager sees; tests set the answers.
class StandInHost final : public ITechniqueHost {
public:
    StandInHost(device::ZuboDevice& device, std::string root) : effects(device, std::move(root)), device(device) {}
    IEffectMgr& GetEffectMgr() override { return effects; }
    device::ZuboDevice& GetDevice() override { return device; }
    IRenderer* GetRenderer() override { return renderer; }
    IPostProcessTargetLookup* GetPostProcessTargets() override { return postProcessTargets; }
    int32_t GetShadingLevel() override { return shadingLevel; }
    int32_t GetShaderQualityLevel() override { return shaderQualityLevel; }
    int32_t GetDebugViewMode() override { return debugViewMode; }
    bool GetLoaderModeFlag() override { return loaderMode.load(); }
    uint32_t GetEffectCacheBehaviorOption() override { return behaviorOption; }

    StandInEffectMgr effects;
    IRenderer* renderer = nullptr;
    IPostProcessTargetLookup* postProcessTargets = nullptr;
    int32_t shaderQualityLevel = 2;
    int32_t shadingLevel = 0;
    int32_t debugViewMode = 0;
    std::atomic<bool> loaderMode{false};
    uint32_t behaviorOption = 0;

private:
    device::ZuboDevice& device;
};

}  // namespace zubo::render::material_test
