// A model's lightmaps: plain, radiosity-normal-mapped (three textures) and fake, set on every sub-mesh
// material through the lightmap semantics and macros.
#include <cstring>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/i_model_scene_services.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

constexpr const char* kLightMap = "LightMap";
constexpr const char* kLightMapA = "LightMapA";
constexpr const char* kLightMapB = "LightMapB";
constexpr const char* kIndirectLightMap = "IndirectLightMap";
constexpr const char* kLightMapTransform = "LightMapTransform";
constexpr const char* kLightMapScale = "LightMapScale";
constexpr const char* kLightMapInfo = "LightMapInfo";

// Kinds 0 and 2 draw with a texture; this one works through a macro and parameters alone.
constexpr int32_t kFakeLightmap = 3;

// Materials are addressed by the hash of a name, with the name itself passed beside it.
uint32_t Hash(const char* name) { return common::HashString(name); }

// True when the macro is declared and was not already the value.
bool SwitchMacro(render::IMaterial& material, const char* name, const char* value) {
    if (!material.HasMacro(name))
        return false;
    // A declared macro without a value counts as different and is set. Callers use the result to
    // decide whether the techniques need a rebuild.
    const char* current = material.GetMacro(name);
    if (current != nullptr && std::strcmp(current, value) == 0)
        return false;
    material.SetMacro(name, value);
    return true;
}

// The UV scale on the diagonal, the offset in the third row.
std::array<float, 16> UvMatrix(const std::array<float, 4>& uv) {
    // For the row vector (u, v, 1, 0), a uv of {0.5, 0.5, 0.25, 0} maps u = 1 to 1 * 0.5 + 0.25 =
    // 0.75.
    std::array<float, 16> m{};
    m[0] = uv[0];
    m[5] = uv[1];
    m[8] = uv[2];
    m[9] = uv[3];
    m[10] = 1.0f;
    m[15] = 1.0f;
    return m;
}

// A slot owns one reference to its texture. The new texture is referenced before the old one is
// released, and setting the same texture again changes no count.
void Hold(render::ITexture*& slot, render::ITexture* texture) {
    if (texture == slot)
        return;
    if (texture != nullptr)
        texture->AddRef();
    if (slot != nullptr)
        slot->Release();
    slot = texture;
}

}  // namespace

// Gives back the model's own references only; the materials are not touched here. ClearLightmap is
// the one that takes the textures off them.
void Model::DropLightmapTextures() {
    for (render::ITexture*& texture : lightmapTextures)
        Hold(texture, nullptr);
    Hold(secondLightmap, nullptr);
}

bool Model::SetLightmap(const char* path, const std::array<float, 4>& uv, const std::array<float, 4>& parameters) {
    // The first parameter carries the kind as a float and is truncated: 2.0 gives kind 2.
    const auto kind = static_cast<int32_t>(parameters[0]);
    render::ITexture* texture = nullptr;
    if (kind == 0 || kind == 2) {
        auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
        if (renderer != nullptr && path != nullptr)
            texture = renderer->LoadTexture(path, -3, 0, 0, nullptr, 0);
    }
    const bool set = SetLightmapTexture(texture, uv, parameters, nullptr);
    // The load's reference is given back here. SetLightmapTexture has taken its own by now if a
    // material accepted the texture.
    if (texture != nullptr)
        texture->Release();
    return set;
}

// Sets a plain or fake lightmap on each sub-mesh material, then remembers what it set so that
// RefreshLighting can apply it again. SetLightmap comes through here after loading its texture.
bool Model::SetLightmapTexture(render::ITexture* texture, const std::array<float, 4>& uv,
                               const std::array<float, 4>& parameters, render::ITexture* second) {
    const auto kind = static_cast<int32_t>(parameters[0]);
    bool taken = false;
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i) {
        render::IMaterial* material = renderer.GetSubMeshMaterial(i);
        if (material == nullptr)
            return false;
        // A plain lightmap excludes the three-texture kind, so the two macros that SetRNMLightmaps
        // turns on are turned off.
        bool changed = SwitchMacro(*material, "LIGHT_MAP_ENABLE", "TRUE");
        changed |= SwitchMacro(*material, "NORMAL_MAP_ENABLE", "FALSE");
        changed |= SwitchMacro(*material, "RNM_ENABLE", "FALSE");
        if (kind == 0 || kind == 2) {
            uint32_t width = 0;
            uint32_t height = 0;
            if (texture != nullptr)
                texture->GetSize(&width, &height);
            // Width, height, 0 and the aspect ratio: a 1024 by 512 texture gives {1024, 512, 0,
            // 2}. Without a texture all four are 0, and the height test avoids the division by
            // zero.
            const float info[4] = {static_cast<float>(width), static_cast<float>(height), 0.0f,
                                   height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f};
            material->SetFloatArray(Hash(kLightMapInfo), info, 4, kLightMapInfo);
            // Only a material that declares the semantic as a texture takes it. One such sub-mesh
            // is enough for the model to hold the texture.
            if (texture != nullptr && material->GetVarType(Hash(kLightMap)) == render::IMaterial::kVarTexture) {
                material->SetTexture(Hash(kLightMap), texture, kLightMap);
                taken = true;
            }
            const std::array<float, 16> matrix = UvMatrix(uv);
            material->SetFloatArray(Hash(kLightMapTransform), matrix.data(), 16, kLightMapTransform);
            // The four parameters go in whole, with the kind still in front.
            material->SetFloatArray(Hash(kLightMapScale), parameters.data(), 4, kLightMapScale);
            if (second != nullptr)
                material->SetTexture(Hash(kIndirectLightMap), second, kIndirectLightMap);
        } else if (kind == kFakeLightmap) {
            material->SetMacro("FAKE_LIGHTMAP", "TRUE");
            material->SetFloatArray(Hash(kLightMapScale), parameters.data(), 4, kLightMapScale);
            // FAKE_LIGHTMAP is set without comparing its old value, so the rebuild is forced.
            changed = true;
        }
        if (changed)
            material->RebuildTechniques();
    }
    // If no material took the texture, as with the fake kind, both slots are emptied and their old
    // references released.
    Hold(lightmapTextures[0], taken ? texture : nullptr);
    Hold(secondLightmap, taken ? second : nullptr);
    lightmapUv = uv;
    // The kind is split off and kept in its own field; RefreshLighting puts the four values back
    // together.
    lightmapParameters = {parameters[1], parameters[2], parameters[3]};
    lightmapKind = kind;
    Refresh();
    return true;
}

// Needs all three macros declared on each sub-mesh material and returns false at the first that
// lacks one. The textures are held by the model only after the loop has got through all
// sub-meshes.
bool Model::SetRNMLightmaps(render::ITexture* const (&textures)[3], const std::array<float, 4>& uv) {
    static const char* const kMacros[] = {"LIGHT_MAP_ENABLE", "RNM_ENABLE", "NORMAL_MAP_ENABLE"};
    static const char* const kTextures[] = {kLightMap, kLightMapA, kLightMapB};
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i) {
        render::IMaterial* material = renderer.GetSubMeshMaterial(i);
        if (material == nullptr)
            return false;
        bool allOn = true;
        for (const char* macro : kMacros) {
            if (!material->HasMacro(macro))
                return false;
            const char* value = material->GetMacro(macro);
            allOn = allOn && value != nullptr && std::strcmp(value, "TRUE") == 0;
        }
        // Rebuilding is skipped when the three macros already read "TRUE", so setting new textures
        // on a prepared material stays cheap.
        if (!allOn) {
            for (const char* macro : kMacros)
                material->SetMacro(macro, "TRUE");
            material->RebuildTechniques();
        }
        for (int t = 0; t < 3; ++t) {
            // A null entry leaves the material's texture as it is, while the model's own slot is
            // emptied below.
            if (textures[t] != nullptr)
                material->SetTexture(Hash(kTextures[t]), textures[t], kTextures[t]);
        }
        const std::array<float, 16> matrix = UvMatrix(uv);
        material->SetFloatArray(Hash(kLightMapTransform), matrix.data(), 16, kLightMapTransform);
    }
    for (int t = 0; t < 3; ++t)
        Hold(lightmapTextures[t], textures[t]);
    lightmapUv = uv;
    Refresh();
    return true;
}

// Unlike the setters, this passes over a sub-mesh without a material and goes on with the rest.
void Model::ClearLightmap() {
    for (uint32_t i = 0; i < GetSubMeshCount(); ++i) {
        render::IMaterial* material = renderer.GetSubMeshMaterial(i);
        if (material == nullptr)
            continue;
        // The textures are unset with a null under the same names the setters use.
        for (const char* slot : {kLightMap, kIndirectLightMap, kLightMapA, kLightMapB})
            material->SetTexture(Hash(slot), nullptr, slot);
        material->SetMacro("LIGHT_MAP_ENABLE", "FALSE");
        for (const char* macro : {"RNM_ENABLE", "NORMAL_MAP_ENABLE"}) {
            // These two are set only where declared, and the techniques are then rebuilt without
            // comparing old values.
            if (material->HasMacro(macro))
                material->SetMacro(macro, "FALSE");
        }
        material->RebuildTechniques();
    }
    Hold(lightmapTextures[0], nullptr);
    Hold(secondLightmap, nullptr);
    Refresh();
}

// Applies the remembered lightmap again, then the scene's settings and the automatic shadow. A
// fake lightmap leaves slot 0 empty, so it is not set again here.
void Model::RefreshLighting() {
    if (render::ITexture* texture = lightmapTextures[0]) {
        render::ITexture* second = secondLightmap;
        // SetLightmapTexture can empty the slots that own these textures, so extra references keep
        // them alive until it returns.
        texture->AddRef();
        if (second != nullptr)
            second->AddRef();
        SetLightmapTexture(
            texture, lightmapUv,
            {static_cast<float>(lightmapKind), lightmapParameters[0], lightmapParameters[1], lightmapParameters[2]},
            second);
        texture->Release();
        if (second != nullptr)
            second->Release();
    }
    ISpaceNode* node = GetSpaceNode();
    INodeScene* scene = node != nullptr ? node->GetScene() : nullptr;
    if (scene != nullptr)
        ApplySceneSettings(scene);
    // The scene may be null; UpdateAutoShadow then returns without a change.
    UpdateAutoShadow(scene);
}

void Model::UpdateAutoShadow(INodeScene* scene) {
    IModelSceneServices* services = scene != nullptr ? scene->GetModelSceneServices() : nullptr;
    ISpaceNode* node = GetSpaceNode();
    if (!autoShadow || services == nullptr || node == nullptr)
        return;
    const ModelSceneSettings settings = services->GetModelSceneSettings();
    // Without a reference point, or with a negative distance, the shadow flag stays as it was.
    if (!settings.hasShadowReference || settings.shadowDistance < 0.0f)
        return;
    // The limit itself is outside: with a distance of 30, a node 29.9 away casts and one exactly
    // 30 away does not.
    const bool casts = (node->GetWorldPosition() - settings.shadowReference).Length() < settings.shadowDistance;
    // Only the shadow bit changes; the node's other scene flags are kept.
    node->SetSceneFlag(casts ? node->GetSceneFlag() | kCastsShadowsFlag : node->GetSceneFlag() & ~kCastsShadowsFlag);
}

// The parameters come without the kind, so they are elements 1 to 3 of what SetLightmapTexture was
// given.
void Model::GetLightmapParams(int32_t& kind, std::array<float, 3>& parameters) const {
    kind = lightmapKind;
    parameters = lightmapParameters;
}

}  // namespace zubo::world
