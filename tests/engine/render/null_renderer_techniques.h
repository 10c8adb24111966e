/*
 * Answers technique loads and creations with null and a preload with false, while the setters and
 * the statistics calls do nothing. With no state behind them, the methods can be called in any
 * order, and no setting changes a later answer.
 */
#pragma once

#include <vector>

#include "engine/render/i_renderer_techniques.h"

namespace zubo::testing {

// Technique services that load nothing and keep no switch: doubles override what their test watches.
class NullRendererTechniques : public render::IRendererTechniques {
public:
    void Start() override {}
    render::ITechnique* LoadTechnique(const char*, const char*, render::ShaderMacro*, bool, const char*) override {
        return nullptr;
    }
    render::ITechnique* LoadTechniqueByFullName(render::ShaderMacro*, const char*) override { return nullptr; }
    render::ITechnique* CreateSimpleTechnique(int32_t, int32_t) override { return nullptr; }
    bool PreloadTechniques(const char*, const char*) override { return false; }
    void SetTechniqueCache(bool) override {}
    void SetTechniqueMap(bool) override {}
    // The caller's vector stays as it came in, neither filled nor cleared.
    void GetMacroStatistics(std::vector<render::MacroStatisticRecord>&) override {}
    void ClearMacroStatistics() override {}
    void SetMacroStatisticState(bool) override {}
    void SetMacroStatisticLevel(int32_t) override {}
    void SetEffectCacheBehavior(uint32_t) override {}
};

}  // namespace zubo::testing
