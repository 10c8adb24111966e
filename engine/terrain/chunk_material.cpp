/*
 * Builds a chunk's material in two passes over the same effect. The terrain technique is first
 * created without macros, only to copy the macro set it comes with; the chunk's macros are then
 * added to that copy and the technique is created again with it. The second technique becomes the
 * material, and both techniques are released on the way. A null at a checked step ends the build
 * with a null result.
 */
#include "engine/terrain/chunk_material.h"

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"

namespace zubo::terrain {

render::IMaterial* CreateChunkMaterial(const ChunkData& chunk, const ChunkMaterialLook& look) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    if (renderer == nullptr || chunk.GetMaterialName().empty())
        return nullptr;
    const char* effect = chunk.GetMaterialName().c_str();
    render::ITechnique* plain =
        renderer->CreateTechnique(effect, TerrainMaterials::kTerrainTechnique, nullptr, false, nullptr);
    if (plain == nullptr)
        return nullptr;
    render::ShaderMacro* own = plain->GetMacros();
    // Taken before plain is released, since the set is reached through that technique. Working on
    // a clone also keeps the chunk's macros out of the technique's own set.
    const render::ShaderMacroPtr macros(own != nullptr ? own->Clone() : render::ShaderMacro::Create());
    plain->Release();
    if (macros == nullptr)
        return nullptr;
    // Declared ahead of the selection below, so that its lookup already finds these names.
    for (const auto& [name, value] : look.extraMacros)
        macros->DeclareMacro(name.c_str(), value.c_str());
    ChunkMaterialInputs inputs;
    inputs.layerCount = chunk.GetLayerCount();
    // True only with a texture actually held; a name whose texture did not load counts as no light
    // map.
    inputs.lightMap = chunk.GetLightMapAtlas().Get() != nullptr;
    for (int i = 0; i < 3; ++i)
        inputs.dyeing[i] = chunk.GetDyeingColour()[i];
    // The shadow maps' switches as they stand when the chunk's material is made.
    const render::IShadowMapMgr* shadowMaps = render::GetShadowMapMgr();
    inputs.shadows = shadowMaps != nullptr && shadowMaps->IsEnabled();
    inputs.softShadows = shadowMaps != nullptr && shadowMaps->IsSoft();
    inputs.fog = look.fog;
    inputs.fogMode = look.fogMode;
    inputs.lit = look.lit;
    inputs.merged = TerrainSystem::Instance().IsMergeTerrain();
    inputs.weather = look.weather;
    const MacroList chosen =
        ChunkMaterialMacros(inputs, [&](const char* name) { return macros->GetMacro(name) != nullptr; });
    for (const auto& [name, value] : chosen)
        macros->DeclareMacro(name.c_str(), value.c_str());
    render::ITechnique* technique =
        renderer->CreateTechnique(effect, TerrainMaterials::kTerrainTechnique, macros.get(), false, nullptr);
    if (technique == nullptr)
        return nullptr;
    render::IMaterial* material = renderer->CreateMaterialFromTechnique(technique);
    technique->Release();
    return material;
}

}  // namespace zubo::terrain
