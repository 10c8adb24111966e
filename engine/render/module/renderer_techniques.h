#pragma once

#include <chrono>
#include <memory>

#include "engine/material/i_effect_host.h"
#include "engine/material/i_technique_host.h"
#include "engine/render/i_render_manager.h"
#include "engine/render/i_renderer_techniques.h"

namespace zubo::render {

class Renderer;
class RendererDrawHost;
class TextureMgr;

// The technique and effect managers, the render methods and the draw host, started for the renderer
// once its device is up and stopped at its shut-down; the managers see the renderer through it.
class RendererTechniques final : public IRendererTechniques,
                                 public ITechniqueHost,
                                 public IEffectHost,
                                 public IRenderManager {
public:
    RendererTechniques(Renderer& renderer, TextureMgr& textures);
    ~RendererTechniques();
    RendererTechniques(const RendererTechniques&) = delete;
    RendererTechniques& operator=(const RendererTechniques&) = delete;

    // IRendererTechniques.
    void Start() override;
    ITechnique* LoadTechnique(const char* file, const char* technique, ShaderMacro* macros, bool cachedOnly,
                              const char* extra) override;
    ITechnique* LoadTechniqueByFullName(ShaderMacro* macros, const char* fullName) override;
    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override;
    bool PreloadTechniques(const char* file, const char* technique) override;
    void SetTechniqueCache(bool on) override;
    void SetTechniqueMap(bool on) override;
    void GetMacroStatistics(std::vector<MacroStatisticRecord>& records) override;
    void ClearMacroStatistics() override;
    void SetMacroStatisticState(bool on) override;
    void SetMacroStatisticLevel(int32_t level) override;
    void SetEffectCacheBehavior(uint32_t bits) override;

    // IRenderManager: the techniques, then the effects go; the render methods draw nothing after.
    void Shutdown() override;

    // ITechniqueHost.
    IEffectMgr& GetEffectMgr() override;
    device::ZuboDevice& GetDevice() override;
    IRenderer* GetRenderer() override;
    // The renderer finds the pipeline's targets that techniques name.
    IPostProcessTargetLookup* GetPostProcessTargets() override;
    // The reported render quality: raised by 5 while boosted.
    int32_t GetShadingLevel() override;
    // The material manager's effect quality.
    int32_t GetShaderQualityLevel() override;
    int32_t GetDebugViewMode() override;
    bool GetLoaderModeFlag() override { return false; }
    // `render`/`EffectCacheBehavior` of the configuration; 0 without one.
    uint32_t GetEffectCacheBehaviorOption() override;

    // IEffectHost.
    int32_t GetRenderQuality() override;
    bool IsHdrPipelineOn() override;
    const QualityTables& GetQualityTables() override;
    int32_t GetEffectQualityLevel() override { return GetShaderQualityLevel(); }
    double GetTimeMs() override;
    bool IsSharingOff() override { return false; }
    bool IsImmediateMode() override { return false; }
    Vespra::CurveAnimationMaker GetCurveAnimationMaker() override;
    void RegisterPipelineContext(const std::shared_ptr<fx::PipelineContext>& context) override;

private:
    Renderer& renderer;
    std::unique_ptr<RendererDrawHost> drawHost;
    bool started = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace zubo::render
