/*
 * Draws each item of its kind with a variant of its shader, filled from the item's parameter table
 * and then from the material the item was handed over with. The base class's item loop calls
 * DrawItem, which applies the variant and issues the draw.
 */
#include "engine/render/ext/xray_technique.h"

#include "engine/render/ext/ext_params.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_material.h"

namespace zubo::render {
namespace {

constexpr uint32_t kXRayDiffuseSlot = 1;
constexpr uint32_t kXRayAlphaSlot = 13;

}  // namespace

XRayTechnique& XRayTechnique::Instance() {
    static XRayTechnique kind;
    return kind;
}

XRayTechnique::XRayTechnique()
    : VariantExtTechnique(kExtTechXRay, "<XRay>", "被遮挡时高亮", "shader/xray_mobile.fx", "TShader",
                          MaskBinding::None) {}

void XRayTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = UseVariant(method, item);
    if (variant == nullptr) {
        return;
    }
    CopyParamsInto(variant, item.table);
    IMaterial* source = item.context.material;
    // Runs after the table copy, so that for these two slots the source material's values replace
    // the copied ones.
    if (item.context.param != nullptr && source != nullptr) {
        variant->SetTexture(kXRayDiffuseSlot, source->GetTexture(kXRayDiffuseSlot), nullptr);
        float alpha = 0.0f;
        // A source without this float leaves the copied value in place; 0 is not written.
        if (source->GetVarFloat(kXRayAlphaSlot, &alpha)) {
            variant->SetVarFloat(kXRayAlphaSlot, alpha, nullptr);
        }
    }
    method.ApplyMaterial(variant);
    DrawGeometry(method, item, ItemStates(item), 0);
}

}  // namespace zubo::render
