#pragma once

#include <memory>

#include "engine/render/ext/variant_ext_technique.h"

namespace zubo::fx {
class States;
}

namespace zubo::render {

// Planar shadows (type 7): the items flattened onto their plane by the effect and drawn where the
// stencil is not 145 yet, writing 145, so that overlapping casters darken each pixel once.
class ShadowOnPlaneShaderTechnique final : public VariantExtTechnique {
public:
    static constexpr uint32_t kStencilRef = 145;

    static ShadowOnPlaneShaderTechnique& Instance();
    ShadowOnPlaneShaderTechnique();

    void Render(SceneContext& view) override;
    void ResetShaderTech(const char* shaderPath, const char* techniqueName) override;
    // Blending of the shadow with what lies below; the effect's "TRANS_ENABLE" follows it.
    void SetBlend(bool on);
    const fx::States& GetStates() const { return *states; }

private:
    void DrawItem(TechniqueRenderMethod& method, ExtItem& item) override;

    std::shared_ptr<fx::States> states;
    bool blend = false;
};

}  // namespace zubo::render
