/*
 * Finds the shadow effect's material for a caster, fills it with the caster's textures and the
 * stored parameters, and loads the effect on the first request.
 */
#include "engine/render/shadow/shadow_variant_cache.h"

#include "engine/render/ext/ext_params.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/shader_macro.h"
#include "engine/utils/hashing.h"

namespace zubo::render {

bool ShadowVariantCache::Loaded() {
    // One attempt only: after a failed load later calls answer false at once, and GetVariant keeps
    // returning null.
    if (!loadTried) {
        loadTried = true;
        loaded = cache.Init(kEffectFile, kTechnique);
    }
    return loaded;
}

IMaterial* ShadowVariantCache::GetVariant(RenderContext& caster) {
    if (!Loaded()) {
        return nullptr;
    }
    // The caster's instancing type picks the variant as its skin does.
    const VariantDrawRecord record =
        MakeVariantRecord(caster.GetWorldMatrix().data(), caster.GetDrawInputs(), caster.GetTechnique());
    IMaterial* variant = cache.GetMaterial(caster.GetMaterial(), record);
    // A variant whose technique is not ready counts as none, so ShadowMapRenderStep passes over
    // the caster and asks again at its next draw.
    if (variant == nullptr || !IsTechniqueReady(variant->GetTechnique())) {
        return nullptr;
    }
    CopyTexturesInto(variant, caster.GetMaterial());
    for (const auto& [name, parameter] : parameters) {
        variant->SetVarFloat(parameter.hash, parameter.value, name.c_str());
    }
    return variant;
}

void ShadowVariantCache::SetParameter(const char* name, float value) {
    parameters.insert_or_assign(name, Parameter{common::HashString(name), value});
}

void ShadowVariantCache::SetDefinedMacro(const char* name, const char* value) {
    ShaderMacro* macros = Loaded() ? cache.GetMacros() : nullptr;
    // A macro the effect does not declare is ignored, not added.
    if (macros != nullptr && macros->GetMacro(name) != nullptr) {
        macros->SetMacro(name, value);
    }
}

}  // namespace zubo::render
