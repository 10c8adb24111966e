// The shader macros a model keeps in line with its scene (fog, shadow maps, lighting, weather, sky)
// and with the macro lists a scene hands out.
#include <cstring>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_shadow_map.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/scene_macro.h"

namespace zubo::world {
namespace {

// Node flag of objects that receive shadows.
constexpr int32_t kReceivesShadowsFlag = 0x800000;

bool Is(const char* value, const char* wanted) { return value != nullptr && std::strcmp(value, wanted) == 0; }

}  // namespace

// Returns true when the macro was written, which tells the caller to rebuild the techniques. A
// macro the material does not have is left alone, and with keepTrue a value of TRUE is never
// lowered to FALSE.
bool Model::SetBoolMacro(bool value, render::IMaterial& material, const char* name, bool keepTrue) {
    const char* current = material.GetMacro(name);
    if (current == nullptr || (keepTrue && Is(current, "TRUE")))
        return false;
    const char* wanted = value ? "TRUE" : "FALSE";
    if (Is(current, wanted))
        return false;
    material.SetMacro(name, wanted);
    return true;
}

// Brings each material's macros in line with the scene and the model's own switches. It does
// nothing without a scene, its services or a material group.
void Model::ApplySceneSettings(INodeScene* scene) {
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    render::IMaterialGroup* group = renderer.GetMaterialGroup();
    if (services == nullptr || group == nullptr)
        return;
    const ModelSceneSettings settings = services->GetModelSceneSettings();
    const render::IShadowMapMgr* shadows = render::GetShadowMapMgr();
    const ISpaceNode* node = GetSpaceNode();
    const bool receives = node != nullptr && (node->GetSceneFlag() & kReceivesShadowsFlag) != 0;
    // Three conditions must hold together: a shadow map manager exists, it is enabled, and the
    // node carries the receiving flag. A model without a node therefore gets FALSE.
    const bool shadowsOn = shadows != nullptr && shadows->IsEnabled() && receives;
    for (uint32_t i = 0; i < group->GetMaterialCount(); ++i) {
        render::IMaterial* material = group->GetMaterial(i);
        if (material == nullptr || !material->HasMacroSet())
            continue;
        // Collects the outcome of all the macros so that the techniques are rebuilt at most once
        // per material, and not at all when each value already fits.
        bool changed = false;
        // Either sign is enough: the macro is known to the material, or it has a value. In the
        // first case the value may still be null, which Is treats as different, so it gets
        // written.
        if (material->HasMacro("FOG_ENABLE") || material->GetMacro("FOG_ENABLE") != nullptr) {
            const char* wanted = fogEnabled ? "TRUE" : "FALSE";
            if (!Is(material->GetMacro("FOG_ENABLE"), wanted)) {
                material->SetMacro("FOG_ENABLE", wanted);
                changed = true;
            }
            // The fog mode alone is no change.
            if (fogEnabled && FogModeMacro(settings.fogMode) != nullptr)
                material->SetMacro("FOG_MODE", FogModeMacro(settings.fogMode));
        }
        if (material->HasMacro("SHADOW_MAP_ENABLE") || material->GetMacro("SHADOW_MAP_ENABLE") != nullptr) {
            const char* wanted = shadowsOn ? "TRUE" : "FALSE";
            if (!Is(material->GetMacro("SHADOW_MAP_ENABLE"), wanted)) {
                material->SetMacro("SHADOW_MAP_ENABLE", wanted);
                changed = true;
            }
        }
        // The |= form runs each call whatever came before, where a chain of || would stop at the
        // first change and leave the later macros unset.
        changed |= SetBoolMacro(settings.lighting, *material, "LIT_ENABLE", false);
        changed |= SetBoolMacro(settings.weather, *material, "WEATHER_ENABLE", false);
        changed |= SetBoolMacro(false, *material, "LIGHT_MAP_SWAP_CHANNEL", false);
        // Passes keepTrue, so a material that already has its sky on keeps it even when skyEnabled
        // is false.
        changed |= SetBoolMacro(skyEnabled, *material, "SKY_ENABLE", true);
        if (changed)
            material->RebuildTechniques();
    }
}

void Model::ApplySceneMacros(const SceneMacro* macros, int32_t count) {
    if (macros == nullptr || count < 1)
        return;
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i) {
        render::IMaterial* material = renderer.GetSubMeshMaterial(i);
        if (material == nullptr || !material->HasMacroSet())
            return;
        // Only a material that took something from the list has its techniques rebuilt.
        if (TakeSceneMacros(*material, macros, static_cast<uint32_t>(count)))
            material->RebuildTechniques();
    }
    // Runs once after the loop, so the drawn items are renewed after the materials have settled.
    Refresh();
}

}  // namespace zubo::world
