// A chunk's material and what it binds: the layer textures (the terrain's replacements first), blend maps,
// light map and surface parameters, the baked textures far away, and its merged pool slot's parameters.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/terrain/chunk_batch_key.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/chunk_material.h"
#include "engine/terrain/chunk_surface_params.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::terrain {
namespace {

constexpr uint32_t kLayerSamplers = 0;
constexpr uint32_t kBlendSamplers = 1;
// Stage of the combined blend texture (or the merged terrain's atlas), and of normal map i at 5 + i.
constexpr uint32_t kBlendStage = 2;
constexpr uint32_t kNormalStage = 5;
// Stages of the baked textures.
constexpr uint32_t kBakedDiffuseStage = 0;
constexpr uint32_t kBakedLightMapStage = 1;
// The material's built-in slots of the light map.
constexpr uint32_t kLightMapSlot = 5;
constexpr uint32_t kIndirectionSlot = 8;
constexpr uint32_t kLightMapTransformSlot = 9;
constexpr uint32_t kLightMapScaleSlot = 10;
constexpr uint32_t kLightMapInfoSlot = 12;
// Baked material kinds: the plain or lit terrain technique, and the physically based one.
constexpr int32_t kBakedKind = 3;
constexpr int32_t kBakedPbrKind = 4;
// Layers 0 to 3 have terrain-wide replacements.
constexpr int32_t kReplacedLayers = 4;
constexpr const char* kPbrTechnique = "shader\\terrain_pbr.fx::TerrainTech";

bool HasParam(render::IMaterial& material, const char* name) {
    return material.GetVarType(common::HashString(name)) != 0;
}

void SetNamedTexture(render::IMaterial& material, const std::string& name, render::ITexture* texture) {
    material.SetTexture(common::HashString(name.c_str()), texture, name.c_str());
}

// Technique names compared as the resource names they are: either slash, any case.
std::string Comparable(const char* name) {
    std::string out = name != nullptr ? name : "";
    // The cast to unsigned char matters, since std::tolower is undefined for a negative char.
    for (char& c : out)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Decides by technique name, whichever material object carries it. No material or no technique
// counts as false.
bool DrawsPbrTechnique(render::IMaterial* material) {
    render::ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
    return technique != nullptr && Comparable(technique->GetName()) == Comparable(kPbrTechnique);
}

}  // namespace

// Asks the terrain first and the chunk's data second, so a replacement that is not set falls
// through to the chunk's own texture. A layer at or above kMaxLayers gives null instead of
// reaching the data.
render::ITexture* ChunkLod::LayerTexture(int32_t layer) const {
    if (terrain != nullptr && layer < kReplacedLayers) {
        if (render::ITexture* replacement = terrain->GetGlobalTexture(layer))
            return replacement;
    }
    return layer < ChunkData::kMaxLayers ? data->GetLayerTexture(layer).Get() : nullptr;
}

// Picks the material afresh: the chunk's own one if the data names a material and it can be
// created, otherwise a shared one from the terrain. It binds no textures, so RefreshMaterial
// follows it with the parameter updates.
void ChunkLod::SetupMaterial() {
    if (context == nullptr || terrain == nullptr)
        return;
    if (ownMaterial != nullptr)
        ownMaterial->Release();
    ownMaterial = nullptr;
    // The choice below starts over from the chunk's blend mode, so the baked state ends here until
    // SwitchBaked sets it again.
    baked = false;
    const int32_t blendMode = data->GetBlendMode();
    if (!data->GetMaterialName().empty()) {
        if (blendMode == 0 || blendMode == 2)
            common::LogMessage(
                -20, "single texture for full chunk and vertex alpha for texture blending are not supported!");
        else
            ownMaterial = CreateChunkMaterial(
                *data, terrain->GetMaterials() != nullptr ? terrain->GetMaterials()->GetLook() : ChunkMaterialLook{});
    }
    // chosenMaterial is remembered apart from the context's material, so that SwitchBaked can
    // return to it after drawing baked.
    if (ownMaterial != nullptr) {
        chosenMaterial = ownMaterial;
    } else {
        MaterialChoice choice;
        choice.kind = blendMode;
        choice.layerCount = data->GetLayerCount();
        choice.bakeEnabled = TerrainSystem::Instance().IsBakeTexture();
        choice.bakeLoaded = terrain->IsBakeLoaded();
        choice.weather = terrain->IsWeatherOn();
        const TerrainMaterials* shared = terrain->GetMaterials();
        chosenMaterial = shared != nullptr ? shared->GetMaterial(choice) : nullptr;
    }
    context->SetMaterial(chosenMaterial);
}

// The distance comes in squared, so half the width is squared too: 16 cells of size 2 give half =
// 16, and the baked texture starts beyond 256. UpdateLod passes 0 for a viewer inside the box,
// which never passes the test.
bool ChunkLod::UseBakedTexture(float distanceSquared) const {
    if (!TerrainSystem::Instance().IsBakeTexture() || terrain == nullptr || !terrain->IsBakeLoaded())
        return false;
    // Half a chunk's width.
    const float half = data->GetCellSize() * static_cast<float>(data->GetGridSize()) * 0.5f;
    return distanceSquared > half * half;
}

// UpdateLod calls this on each update that holes or a fixed level do not cut short, so a material
// already in place ends it early, without rebinding anything.
void ChunkLod::SwitchBaked(bool on) {
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (context == nullptr || shared == nullptr)
        return;
    // This local hides the member of the same name, which holds the chunk's levels.
    render::IMaterial* wanted = chosenMaterial;
    if (on) {
        MaterialChoice choice;
        // The test reads chosenMaterial and not the context's material, which may already be a
        // baked one.
        choice.kind = DrawsPbrTechnique(chosenMaterial) ? kBakedPbrKind : kBakedKind;
        choice.layerCount = data->GetLayerCount();
        choice.bakeEnabled = true;
        choice.bakeLoaded = true;
        choice.weather = terrain->IsWeatherOn();
        wanted = shared->GetMaterial(choice);
    }
    // A terrain whose baked technique did not load keeps drawing the chunk's layers.
    if (wanted == nullptr)
        return;
    if (wanted == context->GetMaterial()) {
        baked = on;
        return;
    }
    context->SetMaterial(wanted);
    baked = on;
    if (on)
        UpdateBakedParams();
    else
        UpdateRenderParams();
    UpdateBatchKey();
}

// Binds by stage through the texture set. A null matrix leaves the stage's matrix as it was. The
// set and the context are used unchecked, so both have to exist before the call.
void ChunkLod::BindTexture(uint32_t stage, render::ITexture* texture, const float* matrix, uint32_t samplerBlock) {
    textureSet->SetTexture(stage, texture);
    if (matrix != nullptr)
        textureSet->SetMatrix(stage, matrix);
    context->SetSamplerStates(stage, TerrainSystem::Instance().GetSamplerStates(samplerBlock));
}

// Binds through the material's named parameter and leaves the texture set alone; the stage only
// says where the sampler states go.
void ChunkLod::BindNamed(render::IMaterial& material, const std::string& parameter, render::ITexture* texture,
                         uint32_t stage, uint32_t samplerBlock) {
    SetNamedTexture(material, parameter, texture);
    // Techniques sample their named textures on the stages the stage binding uses, with its samplers.
    context->SetSamplerStates(stage, TerrainSystem::Instance().GetSamplerStates(samplerBlock));
}

// While baked, the layer parameters are left alone, because UpdateRenderParams could bind layer 0
// over the baked texture on stage 0. SwitchBaked binds them again when it returns to the layers.
void ChunkLod::SetTexture(uint32_t index, render::ITexture* texture) {
    if (context == nullptr || textureSet == nullptr)
        return;
    textureSet->SetTexture(index, texture);
    context->GetDrawInputs().textures = textureSet->GetTextures();
    // A layer bound by name takes the replacement through the parameters.
    if (!baked)
        UpdateRenderParams();
    UpdateBatchKey();
}

// Binds what the layered material reads. Layer 0 sits on stage 0 and layer i on 2 * i - 1; its
// weights are on 2 * i, or all weights together on stage 2, and normal map i is on 5 + i.
void ChunkLod::UpdateRenderParams() {
    render::IMaterial* material = GetMaterial();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (material == nullptr || shared == nullptr || textureSet == nullptr)
        return;
    const TerrainSystem& system = TerrainSystem::Instance();
    const int32_t layers = data->GetLayerCount();
    // One name stands for the whole technique: if it is present, layer 0, the normal maps and the
    // layers of the combined blend path are bound by name, otherwise by stage.
    const bool byName = HasParam(*material, "Tex_terrain_color0");
    float uv[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Only the first component is worked out: a layer UV of 8 and a matrix entry of 0.5 give 4,
    // while the other three stay 1.
    uv[0] = data->GetLayerUV()[0] * shared->GetLayerMatrix(0)[0];

    render::ITexture* layer0 = layers > 0 ? LayerTexture(0) : nullptr;
    if (byName)
        BindNamed(*material, "Tex_terrain_color0", layer0, 0, kLayerSamplers);
    else
        BindTexture(0, layer0, shared->GetLayerMatrix(0), kLayerSamplers);
    if (data->HasNormalMaps() && layers > 0) {
        for (int32_t i = 0; i < layers; ++i) {
            render::ITexture* normal = data->GetNormalTexture(i).Get();
            if (normal == nullptr)
                continue;
            if (byName)
                BindNamed(*material, "Tex_terrain_normal" + std::to_string(i), normal,
                          kNormalStage + static_cast<uint32_t>(i), kLayerSamplers);
            else
                BindTexture(kNormalStage + static_cast<uint32_t>(i), normal, nullptr, kLayerSamplers);
        }
    }
    const int32_t blendMode = data->GetBlendMode();
    if (system.IsSinglePassMultiLayer() && blendMode == ChunkData::kBlendVertexAlpha && layers > 1) {
        BindTexture(1, LayerTexture(1), shared->GetLayerMatrix(1), kLayerSamplers);
    } else if (system.IsSinglePassMultiLayer() && blendMode == ChunkData::kBlendMaps) {
        if (!system.UsesCombinedBlendMaps()) {
            for (int32_t i = 1; i < layers; ++i) {
                const auto stage = static_cast<uint32_t>(2 * i);
                BindTexture(stage - 1, LayerTexture(i), shared->GetLayerMatrix(i), kLayerSamplers);
                BindTexture(stage, GetAlphaTexture(i), nullptr, kBlendSamplers);
            }
        } else {
            // Merged chunks read their weights from the terrain's atlas at the place their slot gives.
            render::ITexture* blend = pool != nullptr ? terrain->GetBlendAtlas() : GetBlendTexture();
            if (byName && pool == nullptr)
                BindNamed(*material, "Tex_blend_all", blend, kBlendStage, kBlendSamplers);
            else
                BindTexture(kBlendStage, blend, nullptr, kBlendSamplers);
            for (int32_t i = 1; i < layers; ++i) {
                render::ITexture* texture = LayerTexture(i);
                if (byName)
                    BindNamed(*material, "Tex_terrain_color" + std::to_string(i), texture,
                              static_cast<uint32_t>(2 * i - 1), kLayerSamplers);
                else
                    BindTexture(static_cast<uint32_t>(2 * i - 1), texture, shared->GetLayerMatrix(i), kLayerSamplers);
            }
        }
    }
    // The draw item samples the set's textures by stage.
    context->GetDrawInputs().textures = textureSet->GetTextures();
    material->SetFloatArray(common::HashString("uv_transform"), uv, 4, "uv_transform");
    material->SetFloatArray(common::HashString("DyeingColor"), data->GetDyeingColour(), 3, "DyeingColor");
    if (data->GetLightMapAtlas().Get() != nullptr)
        UpdateLightMapParams(*material);
    UpdateSurfaceParams(*material);
}

// Sets the light map's built-ins in order and stops at the first checked call that returns false.
// The atlas must not be null, as its size is read near the end; UpdateRenderParams tests that
// before the call.
void ChunkLod::UpdateLightMapParams(render::IMaterial& material) {
    if (render::ITexture* indirection = data->GetIndirectionTexture().Get())
        material.SetBuiltinTexture(kIndirectionSlot, indirection);
    render::ITexture* atlas = data->GetLightMapAtlas().Get();
    if (!material.SetBuiltinTexture(kLightMapSlot, atlas))
        return;
    // The chunk's rectangle (u min, v min, u max, v max) of the atlas, for row vectors (u, v, 1, 0).
    const float* rect = data->GetAtlasRect();
    // Maps (u, v) to the minimum corner plus (u, v) times the rectangle's size. With the rectangle
    // (0.25, 0.5, 0.5, 0.75), the point (1, 0.5) lands on (0.5, 0.625).
    const float transform[16] = {
        rect[2] - rect[0], 0, 0, 0, 0, rect[3] - rect[1], 0, 0, rect[0], rect[1], 1, 0, 0, 0, 0, 1};
    if (!material.SetBuiltinMatrix(kLightMapTransformSlot, transform))
        return;
    const float* value = data->GetLightMapVector();
    // The word is converted by value, so 3 arrives as 3.0 and not as its bit pattern.
    const float scale[4] = {static_cast<float>(data->GetLightMapWord()), value[0], value[1], value[2]};
    if (!material.SetBuiltinVector(kLightMapScaleSlot, scale))
        return;
    uint32_t width = 0;
    uint32_t height = 0;
    atlas->GetSize(&width, &height);
    // The last component is the aspect ratio, 2 for 1024 by 512, and 0 when the height is 0, which
    // avoids the division.
    const float info[4] = {static_cast<float>(width), static_cast<float>(height), 0.0f,
                           height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f};
    material.SetBuiltinVector(kLightMapInfoSlot, info);
}

void ChunkLod::UpdateSurfaceParams(render::IMaterial& material) {
    math3d::BoundingBox loaded;
    float radius = 0.0f;
    const bool ranged = terrain != nullptr && terrain->GetLoadedBounds(loaded);
    if (ranged)
        radius = EnvironmentRadius(loaded);
    ApplyChunkSurfaceParams(*data, material, ranged ? &radius : nullptr);
}

// Binds the terrain's baked textures on stages 0 and 1, which the layers also use, so switching
// back needs UpdateRenderParams to bind the layers again.
void ChunkLod::UpdateBakedParams() {
    render::IMaterial* material = GetMaterial();
    if (context == nullptr || textureSet == nullptr || terrain == nullptr)
        return;
    BindTexture(kBakedDiffuseStage, terrain->GetBakeTexture(0), nullptr, kLayerSamplers);
    if (terrain->IsWeatherOn()) {
        BindTexture(kBakedLightMapStage, terrain->GetBakeTexture(1), nullptr, kLayerSamplers);
        const float* value = data->GetLightMapVector();
        const float scale[4] = {static_cast<float>(data->GetLightMapWord()), value[0], value[1], value[2]};
        if (material != nullptr)
            material->SetBuiltinVector(kLightMapScaleSlot, scale);
    }
    context->GetDrawInputs().textures = textureSet->GetTextures();
}

// Writes the chunk's place in the blend atlas and its light map rectangle into its slot of the
// shared page. UpdateIndices hands the page to the material once the pool's change counter
// differs.
void ChunkLod::UpdateMergedParams() {
    // A chunk the pool refused a slot has none to write.
    if (pool == nullptr || slot.slot < 0 || terrain == nullptr)
        return;
    float placement[3] = {0.0f, 0.0f, 1.0f};
    terrain->GetBlendAtlasPlacement(x, y, placement);
    pool->SetSlotPlacement(slot.pageKey, slot.slot, placement[0], placement[1], placement[2]);
    const float* rect = data->GetAtlasRect();
    // The slot takes a corner and a size where the data holds two corners: (0.25, 0.5, 0.5, 0.75)
    // becomes (0.25, 0.5, 0.25, 0.25).
    const float extent[4] = {rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]};
    pool->SetSlotRect(slot.pageKey, slot.slot, extent);
    UpdateBatchKey();
}

void ChunkLod::SetLightMap(const char* atlas, const float rect[4], uint32_t word, const float value[3]) {
    if (context == nullptr)
        return;
    data->SetLightMap(atlas, rect, word, value);
    // Without an atlas UpdateRenderParams skips the light map, so the old texture has to be taken
    // off the material here.
    if ((atlas == nullptr || atlas[0] == '\0') && GetMaterial() != nullptr)
        GetMaterial()->SetBuiltinTexture(kLightMapSlot, nullptr);
    RefreshMaterial();
}

// The order matters: the parameters are meant for the material SetupMaterial has just chosen.
// UpdateMergedParams computes the batch key itself, so only a chunk without a pool does it here.
void ChunkLod::RefreshMaterial() {
    SetupMaterial();
    UpdateRenderParams();
    if (pool != nullptr)
        UpdateMergedParams();
    else
        UpdateBatchKey();
}

// The key is a stored snapshot of the inputs below, so a change to the technique, textures, dyeing
// colour or baked flag has to be followed by this call.
void ChunkLod::UpdateBatchKey() {
    render::IMaterial* material = GetMaterial();
    const TerrainMaterials* shared = terrain != nullptr ? terrain->GetMaterials() : nullptr;
    if (shared == nullptr)
        return;
    const TerrainSystem& system = TerrainSystem::Instance();
    ChunkBatchInputs inputs;
    inputs.blendMode = data->GetBlendMode();
    inputs.singlePass = system.IsSinglePassMultiLayer();
    inputs.combinedTexture = system.UsesCombinedBlendMaps();
    inputs.baked = baked;
    inputs.layerCount = std::min(data->GetLayerCount(), ChunkData::kMaxLayers);
    for (int32_t i = 0; i < inputs.layerCount; ++i)
        inputs.layerTextures[i] = FoldIdentity(LayerTexture(i));
    inputs.samplerBlock = FoldIdentity(system.GetSamplerStates(kLayerSamplers).get());
    inputs.layerMatrices = shared->GetLayerMatrices();
    // The terrain needs no test of its own, because shared is non-null only when the terrain is.
    inputs.bakedDiffuse = FoldIdentity(terrain->GetBakeTexture(0));
    for (int32_t i = 0; i < 3; ++i)
        inputs.dyeing[i] = data->GetDyeingColour()[i];
    inputs.atlas = FoldIdentity(data->GetLightMapAtlas().Get());
    // The technique enters the key and not the material, so materials that share one do not differ
    // by this input.
    inputs.technique = FoldIdentity(material != nullptr ? material->GetTechnique() : nullptr);
    batchKey = ComputeChunkBatchKey(inputs);
}

}  // namespace zubo::terrain
