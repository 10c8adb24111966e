/*
 * Draws a view's planar shadow items in one pass that both tests and marks the stencil, using a
 * single state block for all of them. Render first puts the blend choice into the variant cache's
 * macros, then hands over to the base class's DrawItems, which calls DrawItem for the contexts of
 * the current view layer. DrawItem picks the shader variant, fills in the item's parameters and
 * the view's lights, and draws.
 */
#include "engine/render/ext/plane_shadow_technique.h"

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/material/effect_technique.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_states.h"
#include "engine/render/shader_macro.h"

namespace zubo::render {

using namespace device;

ShadowOnPlaneShaderTechnique& ShadowOnPlaneShaderTechnique::Instance() {
    static ShadowOnPlaneShaderTechnique kind;
    return kind;
}

// With reference 145, a pixel at 0 passes the not-equal test and becomes 145; a second caster
// there compares 145 with 145, fails and keeps the value. Depth is tested but not written.
ShadowOnPlaneShaderTechnique::ShadowOnPlaneShaderTechnique()
    : VariantExtTechnique(kExtTechPlaneShadow, "<ShadowOnPlaneShader>", "平面阴影", "shader/shadow_on_plane.fx",
                          "TShader", MaskBinding::None),
      states(MakeStates({{kRsDepthTest, 1},
                         {kRsDepthWrite, 0},
                         {kRsDepthFunc, kCmpLEqual},
                         {kRsStencilEnable, 1},
                         {kRsTwoSidedStencil, 0},
                         {kRsStencilPass, kStencilReplace},
                         {kRsStencilFail, kStencilKeep},
                         {kRsStencilDepthFail, kStencilKeep},
                         {kRsStencilRef, kStencilRef},
                         {kRsStencilWriteMask, 255},
                         {kRsColorWriteMask, 15},
                         {kRsBlendEnable, 0},
                         {kRsCullMode, 0},
                         {kRsStencilFunc, kCmpNotEqual}})) {}

void ShadowOnPlaneShaderTechnique::ResetShaderTech(const char* shaderPath, const char* techniqueName) {
    ResetCache(shaderPath, techniqueName);
}

// The shared block is changed in place, so later draws pick it up at once, while the macro is only
// declared at the next Render.
void ShadowOnPlaneShaderTechnique::SetBlend(bool on) {
    blend = on;
    states->Set(kRsBlendEnable, on ? 1 : 0);
}

void ShadowOnPlaneShaderTechnique::Render(SceneContext& view) {
    // Done before DrawItems because variants are created during that loop from this macro set.
    if (TechniqueVariantCache* cache = GetVariantCache(); cache != nullptr && cache->GetMacros() != nullptr) {
        cache->GetMacros()->DeclareMacro("TRANS_ENABLE", blend ? "TRUE" : "FALSE");
    }
    DrawItems(view);
}

void ShadowOnPlaneShaderTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = UseVariant(method, item);
    if (variant == nullptr) {
        return;
    }
    // Items with the same variant key share one material, so each item's parameters must be copied
    // in before that material is applied.
    CopyParamsInto(variant, item.table);
    method.ApplyMaterial(variant);
    ApplyEnvironment(method.GetTechnique(), item.view);
    DrawGeometry(method, item, states.get(), kStencilRef);
}

}  // namespace zubo::render
