/*
 * Draws an emphasized item by taking its variant material, copying the item's table into it,
 * adding the alpha threshold and only then applying it and drawing the geometry. An item without a
 * variant is skipped.
 */
#include "engine/render/ext/emphasize_technique.h"

#include "engine/render/ext/ext_params.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_material.h"
#include "engine/utils/hashing.h"

namespace zubo::render {
EmphasizeTechnique& EmphasizeTechnique::Instance() {
    static EmphasizeTechnique kind;
    return kind;
}

EmphasizeTechnique::EmphasizeTechnique()
    : VariantExtTechnique(kExtTechEmphasize, "<Emphasize>", "强调", "common/pipeline/emphasize.fx", "TShader",
                          MaskBinding::None) {}

float EmphasizeTechnique::AlphaThreshold(IMaterial* source) {
    const uint8_t reference = source != nullptr ? source->GetAlphaRef() : 0;
    // A reference of 128 gives 128 / 255, about 0.502, while 0, 255 and a null source give 0.
    return reference >= 1 && reference <= 254 ? static_cast<float>(reference) / 255.0f : 0.0f;
}

void EmphasizeTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    IMaterial* variant = UseVariant(method, item);
    if (variant == nullptr) {
        return;
    }
    CopyParamsInto(variant, item.table);
    if (item.context.param != nullptr) {
        static const uint32_t kAlphaThreshold = common::HashString("alpha_threshold");
        // Read from the source material, since the variant takes its place for the draw.
        const float threshold = AlphaThreshold(item.context.material);
        variant->SetFloatArray(kAlphaThreshold, &threshold, 1, "alpha_threshold");
    }
    method.ApplyMaterial(variant);
    DrawGeometry(method, item, ItemStates(item), 0);
}

}  // namespace zubo::render
