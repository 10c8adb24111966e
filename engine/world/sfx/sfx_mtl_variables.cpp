/*
 * Keeps a private copy of an effect's uniforms and macros and writes their values at a given time
 * into a material or another parameter target. Assign has to come first: it fills the lists and
 * loads the textures, which stay cached by name hash. Apply and ApplyTo share one uniform loop,
 * and the presence of a material decides how alpha and vectors are treated. For a fade alone,
 * BindMaterial picks the alpha curve once, then ApplyAlpha evaluates it and ResetAlpha restores
 * full opacity.
 */
#include "engine/world/sfx/sfx_mtl_variables.h"

#include <string>

#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/hashing.h"
#include "engine/game/engine_interfaces.h"
#include "engine/world/sfx/effect_component.h"

namespace zubo::world {
namespace {

uint32_t AlphaMtlId() {
    static const uint32_t id = common::HashString("AlphaMtl");
    return id;
}

void CopyList(const TypedVariableList& from, TypedVariableList& to) {
    ClearVariables(to);
    to.reserve(from.size());
    for (const auto& variable : from) {
        // Null entries are dropped here, which is why the loops over the copied lists use their
        // elements without a check.
        if (variable != nullptr)
            to.push_back(variable->Clone());
    }
}

// The texture a String uniform names, with one reference, or null.
render::ITexture* LoadNamedTexture(const TypedVariable& uniform) {
    std::string path;
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    // A missing renderer, a value that is not a string and an empty path all end in null.
    if (renderer == nullptr || !uniform.GetString(path) || path.empty())
        return nullptr;
    return renderer->LoadTexture(path.c_str(), -3, 0, 0, nullptr, 0);
}

const TypedVariable* FirstNamed(const TypedVariableList& list, const char* name) {
    for (const auto& variable : list) {
        if (variable != nullptr && name != nullptr && variable->GetName() == name)
            return variable.get();
    }
    return nullptr;
}

}  // namespace

void SfxMtlVariables::Assign(const EffectComponent& component) {
    // The old textures must go before the new lists arrive: the cache is keyed by name hash, so a
    // new uniform with an old name would otherwise get the old texture.
    ReleaseTextures();
    CopyList(component.uniforms, uniforms);
    CopyList(component.macros, macros);
    animated = false;
    for (const auto& uniform : uniforms) {
        animated = animated || uniform->IsAnimated();
        // Fills the cache now, so that a later bind finds the texture already loaded.
        if (uniform->GetType() == TypedVariable::kString)
            TextureOf(*uniform);
    }
    // The index pointed into the previous uniform list, so BindMaterial has to run again before
    // ApplyAlpha has an effect.
    alphaIndex = -1;
}

uint32_t SfxMtlVariables::GetMemSize() const {
    // Counts reserved slots rather than used ones, at four bytes each. The texture cache is not
    // part of the sum.
    uint32_t size = 40 + 4 * static_cast<uint32_t>(uniforms.capacity() + macros.capacity());
    for (const TypedVariableList* list : {&uniforms, &macros}) {
        for (const auto& variable : *list)
            size += variable->GetMemSize();
    }
    return size;
}

bool SfxMtlVariables::GetFloat(float time, const char* name, float& out) const {
    const TypedVariable* uniform = FirstNamed(uniforms, name);
    if (uniform == nullptr)
        return false;
    // The answer says that the name exists; the result of the curve lookup is not passed on.
    uniform->GetFloatAt(time, out);
    return true;
}

bool SfxMtlVariables::GetTexture(const char* name, render::ITexture*& out) {
    const TypedVariable* uniform = FirstNamed(uniforms, name);
    if (uniform == nullptr)
        return false;
    if (uniform->GetType() == TypedVariable::kString)
        out = TextureOf(*uniform);
    return true;
}

void SfxMtlVariables::Apply(float time, ISfxMaterialParams& material, float alphaScale) const {
    // Macros go first, so the techniques are rebuilt before the uniform values are written.
    ApplyMacros(time, material);
    ApplyUniforms(time, material, &material, alphaScale);
}

// Without a material an "AlphaMtl" float takes the ordinary path and is set by its id, unscaled.
void SfxMtlVariables::ApplyTo(float time, ISfxParamTarget& target) const { ApplyUniforms(time, target, nullptr, 1.0f); }

void SfxMtlVariables::ApplyUniforms(float time, ISfxParamTarget& target, ISfxMaterialParams* material,
                                    float alphaScale) const {
    for (const auto& uniform : uniforms) {
        const uint32_t id = uniform->GetNameHash();
        const char* name = uniform->GetName().c_str();
        switch (uniform->GetType()) {
            case TypedVariable::kColorKeyFrame:
                ApplyColor(time, *uniform, target);
                break;
            case TypedVariable::kFloatKeyFrame: {
                float value = 0.0f;
                // A curve without keys writes nothing, so the target keeps the value it had.
                if (!uniform->HasKeys() || !uniform->GetFloatAt(time, value))
                    break;
                // A curve value of 0.8 with a scale of 0.5 sets an alpha of 0.4.
                if (material != nullptr && id == AlphaMtlId())
                    material->SetAlpha(value * alphaScale);
                else
                    target.SetFloat(id, value, name);
                break;
            }
            case TypedVariable::kBoolKeyFrame: {
                bool on = false;
                uniform->GetBoolAt(time, on);
                target.SetBool(id, on, name);
                break;
            }
            case TypedVariable::kVector: {
                // A material takes no vectors.
                Vector3 value;
                if (material == nullptr && uniform->GetVector(value))
                    target.SetVector(id, value, name);
                break;
            }
            default:
                break;
        }
    }
}

void SfxMtlVariables::BindTextures(ISfxParamTarget& target) {
    for (const auto& uniform : uniforms) {
        if (uniform->GetType() != TypedVariable::kString)
            continue;
        // A texture that did not load is skipped and the target keeps its current one. After
        // ReleaseTextures this lookup loads the textures again.
        if (render::ITexture* texture = TextureOf(*uniform))
            target.SetTexture(uniform->GetNameHash(), texture, uniform->GetName().c_str());
    }
}

void SfxMtlVariables::BindMaterial(ISfxMaterialParams& material) {
    BindTextures(material);
    // The first match is kept until the next Assign; binding a further material sets its textures
    // but does not repeat the search.
    if (alphaIndex >= 0)
        return;
    for (size_t i = 0; i < uniforms.size(); ++i) {
        if (uniforms[i]->GetType() == TypedVariable::kFloatKeyFrame && uniforms[i]->GetNameHash() == AlphaMtlId()) {
            alphaIndex = static_cast<int32_t>(i);
            break;
        }
    }
}

void SfxMtlVariables::ApplyAlpha(float time, ISfxMaterialParams& material) const {
    if (alphaIndex < 0)
        return;
    float value = 0.0f;
    // The index stays valid because the uniform list changes only in Assign, which resets it to
    // -1. Unlike Apply, no scale is applied here.
    uniforms[static_cast<size_t>(alphaIndex)]->GetFloatAt(time, value);
    material.SetAlpha(value);
}

void SfxMtlVariables::ResetAlpha(ISfxMaterialParams& material) const {
    // Without a chosen curve ApplyAlpha never touched the material, so there is nothing to undo.
    if (alphaIndex >= 0)
        material.SetAlpha(1.0f);
}

void SfxMtlVariables::ReleaseTextures() {
    for (auto& [id, texture] : textures) {
        // A failed load is held as null. Clearing the map forgets those failures too, so the next
        // lookup tries again.
        if (texture != nullptr)
            texture->Release();
    }
    textures.clear();
}

void SfxMtlVariables::ApplyMacros(float time, ISfxMaterialParams& material) const {
    for (const auto& macro : macros) {
        bool on = false;
        // A keyed macro is evaluated at the time. Any other type must be readable as a bool, or
        // the macro is left out.
        if (macro->GetType() == TypedVariable::kBoolKeyFrame)
            macro->GetBoolAt(time, on);
        else if (!macro->GetBool(on))
            continue;
        material.SetMacro(macro->GetName().c_str(), on ? "TRUE" : "FALSE");
    }
    // One rebuild serves the whole round. It also runs when every macro in the list was skipped.
    if (!macros.empty())
        material.RefreshMacros();
}

void SfxMtlVariables::ApplyColor(float time, const TypedVariable& uniform, ISfxParamTarget& target) const {
    uint32_t argb = 0xFFFFFFFFu;
    uniform.GetColorAt(time, argb);
    // The packed order is alpha, red, green, blue from the top byte. 0x80FF4000 becomes red 1,
    // green 0.251, blue 0 and alpha 0.502.
    const float rgba[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                           static_cast<float>(argb >> 24) / 255.0f};
    const char* name = uniform.GetName().c_str();
    if (!target.SetColor(uniform.GetNameHash(), rgba, name))
        target.SetPackedColor(uniform.GetNameHash(), argb, name);
}

render::ITexture* SfxMtlVariables::TextureOf(const TypedVariable& uniform) {
    // The entry is stored even when the load fails, so a missing file is tried once rather than on
    // each bind. Uniforms with the same name share the texture of the first one looked up.
    auto [entry, added] = textures.try_emplace(uniform.GetNameHash(), nullptr);
    if (added)
        entry->second = LoadNamedTexture(uniform);
    return entry->second;
}

}  // namespace zubo::world
