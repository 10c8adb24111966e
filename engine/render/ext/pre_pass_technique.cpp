/*
 * Draws items with colour writes off to prepare the stencil or the depth buffer for later passes.
 * Both kinds get their state block from one helper and run through the base class's DrawItems, but
 * they differ in the shader they use. The stencil kind draws with each item's own material and
 * technique; the depth kind goes through the variant cache with a shared effect. Both pass the
 * same stencil reference to the draw.
 */
#include "engine/render/ext/pre_pass_technique.h"

#include <utility>

#include "engine/device/render_states.h"
#include "engine/fx/states.h"
#include "engine/material/effect_technique.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_states.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_material.h"

namespace zubo::render {
namespace {

using namespace device;

// The two blocks differ in what they write: the pre-pass stencil bit 4, the pre-depth pass depth.
std::shared_ptr<fx::States> PrePassStates(bool writesDepth) {
    // With 4 as both reference and write mask, a passing pixel at 1 becomes 5: only that bit
    // changes. With 0 as the mask, the depth pass cannot alter the stencil, and the reference 4
    // reaches its draw through DrawItem.
    const uint32_t stencilBit = writesDepth ? 0 : DepthPrePassBase::kStencilRef;
    return MakeStates({{kRsDepthTest, 1},
                       {kRsDepthWrite, writesDepth ? 1u : 0u},
                       {kRsDepthFunc, kCmpLEqual},
                       {kRsStencilEnable, 1},
                       {kRsTwoSidedStencil, 0},
                       {kRsStencilPass, writesDepth ? kStencilKeep : kStencilReplace},
                       {kRsStencilFail, kStencilKeep},
                       {kRsStencilDepthFail, kStencilKeep},
                       {kRsStencilRef, stencilBit},
                       {kRsStencilWriteMask, stencilBit},
                       {kRsBackStencilWriteMask, stencilBit},
                       {kRsColorWriteMask, 0},
                       {kRsBlendEnable, 0},
                       {kRsCullMode, 0},
                       {kRsStencilFunc, kCmpNotEqual}});
}

constexpr const char* kPrePassEffect = "shader/shadow_on_plane.fx";
constexpr const char* kPreDepthEffect = "shader/predepth.fx";

}  // namespace

// Inside the initialiser the name states means the parameter, so the block is moved from the
// argument into the member.
DepthPrePassBase::DepthPrePassBase(uint32_t type, const char* effectFile, std::shared_ptr<fx::States> states)
    : VariantExtTechnique(type, "<PrePass>", "预写深度", effectFile, "TShader", MaskBinding::None),
      states(std::move(states)) {}

void DepthPrePassBase::ResetShaderTech(const char* shaderPath, const char* techniqueName) {
    ResetCache(shaderPath, techniqueName);
}

PrePassTechnique& PrePassTechnique::Instance() {
    static PrePassTechnique kind;
    return kind;
}

PrePassTechnique::PrePassTechnique() : DepthPrePassBase(kExtTechPrePass, kPrePassEffect, PrePassStates(false)) {}

void PrePassTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    // No variant is looked up here, so the material may be null and its technique may still be a
    // placeholder; either case skips the item for this pass.
    IMaterial* source = item.context.material;
    ITechnique* technique = source != nullptr ? source->GetTechnique() : nullptr;
    if (!IsTechniqueReady(technique)) {
        return;
    }
    // UseVariant does this for the other kind; here the technique has to be set by hand before the
    // material is applied and the geometry drawn.
    method.SetTechnique(technique);
    ApplyEnvironment(technique, item.view);
    method.ApplyMaterial(source);
    DrawGeometry(method, item, GetBlock(), kStencilRef);
}

PreDepthTechnique& PreDepthTechnique::Instance() {
    static PreDepthTechnique kind;
    return kind;
}

PreDepthTechnique::PreDepthTechnique() : DepthPrePassBase(kExtTechPreDepth, kPreDepthEffect, PrePassStates(true)) {}

void PreDepthTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = UseVariant(method, item);
    if (variant == nullptr) {
        return;
    }
    // The variant material may have served another item just before, so this item's values go in
    // before it is applied.
    CopyParamsInto(variant, item.table);
    method.ApplyMaterial(variant);
    ApplyEnvironment(method.GetTechnique(), item.view);
    DrawGeometry(method, item, GetBlock(), kStencilRef);
}

}  // namespace zubo::render
