/*
 * Prepares a description's own material for drawing: it switches macros, gathers the texture words
 * for the vertices and runs the shader component on the instance a kind draws with. SfxOwnMaterial
 * remembers the words and the instance last bound. After TakeSceneMacros answers true, the kind
 * makes its instance again, and the next GetSlots and ApplyComponent work from the new one.
 */
#include "engine/world/effects/sfx_own_material.h"

#include <cstring>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/i_material.h"
#include "engine/world/space/scene_macro.h"
#include "engine/world/sfx/effect_component.h"
#include "engine/world/sfx/sfx_material_params.h"

namespace zubo::world {
namespace {

constexpr size_t kTextureSlots = 4;

bool ComponentSets(const EffectComponent& component, uint32_t key) {
    return std::any_of(component.uniforms.begin(), component.uniforms.end(),
                       [key](const std::unique_ptr<TypedVariable>& uniform) {
                           return uniform != nullptr && uniform->GetNameHash() == key;
                       });
}

}  // namespace

std::array<uint32_t, 4> CollectTextureSlots(render::IMaterial& material, const EffectComponent& component,
                                            bool byName) {
    std::vector<render::TextureParamInfo> found;
    for (render::TextureParamInfo& param : material.GetTextureParams()) {
        if (param.name.empty())
            continue;
        if (!ComponentSets(component, param.key))
            material.SetTexture(param.key, material.GetTexture(param.key), param.name.c_str());
        // The move may empty param's name, so it follows the last use of it.
        found.push_back(std::move(param));
        if (found.size() == kTextureSlots)
            break;
    }
    // The cut to four comes before the sort: names e, d, c, b, a in table order give b, c, d, e,
    // and a is left out.
    if (byName) {
        std::stable_sort(
            found.begin(), found.end(),
            [](const render::TextureParamInfo& a, const render::TextureParamInfo& b) { return a.name < b.name; });
    }
    std::array<uint32_t, 4> slots{};
    for (size_t i = 0; i < found.size(); ++i)
        slots[i] = found[i].identity;
    return slots;
}

bool ApplyFogSkyMacros(bool fog, bool sky, int32_t fogType, render::IMaterial* material) {
    if (material == nullptr)
        return false;
    bool changed = false;
    // Leaves a macro alone when there is no wanted value, when the material lacks it or when it
    // already matches, so that no needless rebuild follows.
    const auto apply = [&](const char* name, const char* wanted) {
        if (wanted == nullptr)
            return;
        const char* value = material->GetMacro(name);
        if (!material->HasMacro(name) && value == nullptr)
            return;
        if (value != nullptr && std::strcmp(value, wanted) == 0)
            return;
        material->SetMacro(name, wanted);
        changed = true;
    };
    apply("FOG_ENABLE", fog ? "TRUE" : "FALSE");
    apply("SKY_ENABLE", sky ? "TRUE" : "FALSE");
    // With fog off the mode stays as it was, so a change of fog type alone causes no rebuild.
    if (fog)
        apply("FOG_MODE", FogModeMacro(fogType));
    // One rebuild covers all the macros changed above.
    if (changed)
        material->RebuildTechniques();
    return changed;
}

bool ApplySceneMacros(render::IMaterial* own, render::IMaterial* instance, const SceneMacro* macros, uint32_t count) {
    if (own == nullptr)
        return false;
    const bool changed = TakeSceneMacros(*own, macros, count);
    if (changed)
        own->RebuildTechniques();
    // Another effect of the description may already have set the macros. Then changed is false
    // here, and the differing technique is what shows that this instance is outdated.
    return changed || instance == nullptr || instance->GetTechnique() != own->GetTechnique();
}

void SfxOwnMaterial::Hold(render::IMaterial* own) {
    material = own;
    if (material != nullptr)
        material->AddRef();
}

void SfxOwnMaterial::Release() {
    if (material != nullptr)
        material->Release();
    material = nullptr;
    slots = {};
    slotsFound = false;
    variables.ReleaseTextures();
    // A later instance may get the old one's address, and ApplyComponent compares addresses to
    // decide whether to bind.
    boundInstance = nullptr;
}

void SfxOwnMaterial::SetComponent(const EffectComponent* shader) {
    // The plain pointer is read again by GetSlots and ApplyComponent, so the component must
    // outlive its use here.
    component = shader;
    static const EffectComponent kNone;
    variables.Assign(shader != nullptr ? *shader : kNone);
    boundInstance = nullptr;
}

void SfxOwnMaterial::ApplyComponent(render::IMaterial* instance, float fraction, float alphaScale) {
    if (instance == nullptr || component == nullptr || component->IsEmpty())
        return;
    SfxMaterialParams params(*instance);
    if (boundInstance != instance) {
        variables.BindMaterial(params);
        boundInstance = instance;
    }
    variables.Apply(fraction, params, alphaScale);
}

const std::array<uint32_t, 4>& SfxOwnMaterial::GetSlots(render::IMaterial* instance) {
    // Words once found are returned whatever instance is passed, until Release or TakeSceneMacros
    // forgets them.
    if (slotsFound || instance == nullptr)
        return slots;
    static const EffectComponent kNoComponent;
    if (order == SlotOrder::kByName) {
        slots = CollectTextureSlots(*instance, component != nullptr ? *component : kNoComponent, true);
        slotsFound = true;
    } else if (component != nullptr) {
        // Table order gets here with a component only. Until there is one, slotsFound stays false
        // and the search is tried again on the next call.
        slots = CollectTextureSlots(*instance, *component, false);
        slotsFound = true;
    }
    return slots;
}

bool SfxOwnMaterial::TakeSceneMacros(render::IMaterial* instance, const SceneMacro* macros, uint32_t count) {
    if (!ApplySceneMacros(material, instance, macros, count))
        return false;
    slotsFound = false;
    return true;
}

}  // namespace zubo::world
