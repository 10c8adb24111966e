#pragma once

#include <vector>

#include "engine/fx/i_pipeline.h"
#include "engine/fx/vespra_material_render_context.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::fx {

// How a pass's uniform expressions read the effect's parameters, curve animations and the time; made
// for one evaluation.
class QuorlineMaterialRenderContext final : public Vespra::IMaterialRenderContext {
public:
    QuorlineMaterialRenderContext(const ParamList& params,
                                  const std::vector<RefPtr<Vespra::CurveAnimation>>& curveAnimations)
        : params(params), curveAnimations(curveAnimations) {}

    bool GetVectorParameter(uint32_t nameHash, float out[4]) override;
    void GetVectorParameterByIndex(int32_t index, float out[4]) override;
    bool GetScalarParameter(uint32_t nameHash, float& out) override;
    void GetScalarParameterByIndex(int32_t index, float& out) override;
    void GetTexture(int32_t index, Vespra::TextureHandle& out) override;
    bool GetTextureByName(Vespra::Name name, Vespra::TextureHandle& out) override;
    void GetCurveAnimation(uint32_t index, Vespra::CurveAnimation*& out) override;
    void GetCurveValue(uint32_t index, float out[4]) override;
    // Seconds of the installed time source; 0 before one is installed.
    float GetTime() override;
    float GetRealTime() override;

private:
    const ParamList& params;
    const std::vector<RefPtr<Vespra::CurveAnimation>>& curveAnimations;
};

}  // namespace zubo::fx
