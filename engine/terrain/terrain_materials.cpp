/*
 * Creates and owns the materials and vertex buffers that the chunks of a terrain share. Each slot
 * in materials holds one reference of its own, even when several slots point to the same material,
 * and Set and Release rely on that. InitTechniques fills the simple slots and then calls
 * InitTerrainTech, which can also run alone to rebuild the terrain technique's slots. The texture
 * coordinates and the water grid are built separately and are sized by the terrain's dimension.
 */
#include "engine/terrain/terrain_materials.h"

#include <vector>

#include "engine/device/zubo_device.h"
#include "engine/render/i_material.h"
#include "engine/render/i_technique.h"
#include "engine/render/shader_macro.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "engine/terrain/terrain_macros.h"

namespace zubo::terrain {
namespace {

// The simple technique in world positions: the texture times the vertex colour, or a constant colour.
constexpr int32_t kWorldPositions = 0;
constexpr int32_t kTextureTimesColour = 4;
constexpr int32_t kConstantColour = 0;

// Returns a material whose reference passes to the caller, or null. The technique is released here
// in either case.
render::IMaterial* SimpleMaterial(render::IRenderer& renderer, int32_t blendMode) {
    render::ITechnique* technique = renderer.CreateSimpleTechnique(kWorldPositions, blendMode);
    if (technique == nullptr)
        return nullptr;
    render::IMaterial* material = renderer.CreateMaterialFromTechnique(technique);
    technique->Release();
    if (material != nullptr)
        material->SetFlagBit2(false);
    return material;
}

// The macros are declared before the technique is created, because they are passed to its creation
// as a set. Null when the set, the technique or the material cannot be made.
render::IMaterial* TerrainTechniqueMaterial(render::IRenderer& renderer, const char* effect, const MacroList& macros) {
    const render::ShaderMacroPtr set(render::ShaderMacro::Create());
    if (set == nullptr)
        return nullptr;
    for (const auto& [name, value] : macros)
        set->DeclareMacro(name.c_str(), value.c_str());
    render::ITechnique* technique =
        renderer.CreateTechnique(effect, TerrainMaterials::kTerrainTechnique, set.get(), false, nullptr);
    if (technique == nullptr)
        return nullptr;
    render::IMaterial* material = renderer.CreateMaterialFromTechnique(technique);
    technique->Release();
    return material;
}

}  // namespace

// Takes over the caller's reference and drops the one the slot held; null empties the slot. A
// material that is also kept elsewhere needs an AddRef first.
void TerrainMaterials::Set(TerrainMaterial which, render::IMaterial* material) {
    render::IMaterial*& slot = materials[static_cast<size_t>(which)];
    if (slot != nullptr)
        slot->Release();
    slot = material;
}

bool TerrainMaterials::InitTechniques(render::IRenderer& renderer, bool singlePassMultiLayer, int32_t fogMode,
                                      bool weather) {
    render::IMaterial* single = SimpleMaterial(renderer, kTextureTimesColour);
    render::IMaterial* untextured = SimpleMaterial(renderer, kConstantColour);
    // Stored before the null check, so that if only one of the two was made, its slot owns it and
    // Release frees it.
    Set(TerrainMaterial::SingleLayer, single);
    Set(TerrainMaterial::NoTexture, untextured);
    if (single == nullptr || untextured == nullptr)
        return false;
    // Without single-pass layers every count draws the single layer.
    auto shared = [&](TerrainMaterial which) {
        // One more reference for each extra slot: with sharing, the single-layer material fills
        // five slots and is released five times.
        single->AddRef();
        Set(which, single);
    };
    if (singlePassMultiLayer)
        Set(TerrainMaterial::VertexColour, SimpleMaterial(renderer, kTextureTimesColour));
    else
        shared(TerrainMaterial::VertexColour);
    for (TerrainMaterial which : {TerrainMaterial::Layers2, TerrainMaterial::Layers3, TerrainMaterial::Layers4}) {
        if (singlePassMultiLayer)
            Set(which, SimpleMaterial(renderer, kTextureTimesColour));
        else
            shared(which);
    }
    for (TerrainMaterial which : {TerrainMaterial::VertexColour, TerrainMaterial::Layers2, TerrainMaterial::Layers3,
                                  TerrainMaterial::Layers4}) {
        // Leaves before the terrain techniques are built, so look is not updated on this path.
        if (Get(which) == nullptr)
            return false;
    }
    return InitTerrainTech(renderer, fogMode, weather);
}

bool TerrainMaterials::InitTerrainTech(render::IRenderer& renderer, int32_t fogMode, bool weather) {
    // The same test as in TerrainTechniqueMacros, so the chunks' own materials agree with these
    // three about fog.
    look.fog = fogMode != 1;
    look.fogMode = fogMode;
    look.weather = weather;
    // Replacing a slot drops the old material's reference, so a pointer fetched earlier through
    // Get should not be kept across this call.
    Set(TerrainMaterial::PlainTechnique,
        TerrainTechniqueMaterial(renderer, kTerrainEffect, TerrainTechniqueMacros(fogMode, weather, false)));
    Set(TerrainMaterial::LitTechnique,
        TerrainTechniqueMaterial(renderer, kTerrainEffect, TerrainTechniqueMacros(fogMode, weather, true)));
    Set(TerrainMaterial::PbrTechnique,
        TerrainTechniqueMaterial(renderer, kTerrainPbrEffect, TerrainTechniqueMacros(fogMode, weather, true)));
    return true;
}

bool TerrainMaterials::InitSharedBuffers(device::ZuboDevice& device, int32_t dimension, const float* layerScales,
                                         bool merged, bool halfFloats, uint8_t uvLayout) {
    // Reads eight scales whatever the number of layers in use, so layerScales must point to at
    // least that many. The matrices are needed in merged mode too, hence their place before the
    // early return.
    for (int32_t i = 0; i < kLayerMatrices; ++i)
        LayerMatrix(dimension, layerScales[i], layerMatrices[i]);
    if (merged)
        return true;
    const uint32_t stride = ChunkVertexPool::SizesFor(halfFloats, false).texCoord;
    // Vertices sit on cell corners, one more than the cells on each side: dimension 32 gives 33 *
    // 33 = 1089.
    const auto vertices = static_cast<uint32_t>((dimension + 1) * (dimension + 1));
    std::vector<uint8_t> bytes(size_t{stride} * vertices);
    FillGridTexCoords(bytes.data(), dimension, uvLayout, halfFloats);
    texCoords = RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(static_cast<unsigned>(bytes.size()), 0));
    if (!texCoords)
        return false;
    texCoords->Init(bytes.data());
    return true;
}

bool TerrainMaterials::BuildWaterGrid(device::ZuboDevice& device, int32_t dimension, float unit, float step) {
    // Five floats a vertex, so dimension 32 takes 5445 floats, or 21780 bytes once multiplied by 4
    // below.
    std::vector<float> vertices(size_t{5} * static_cast<size_t>((dimension + 1) * (dimension + 1)));
    FillWaterGrid(vertices.data(), dimension, unit, step);
    waterGrid =
        RefPtr<device::DeviceVertexBuffer>(device.CreateVertexBuffer(static_cast<unsigned>(vertices.size() * 4), 0));
    if (!waterGrid)
        return false;
    waterGrid->Init(vertices.data());
    // Set only once the buffer exists, so the size describes the grid actually held.
    waterGridSize = dimension;
    return true;
}

// Clears every slot and buffer, so a second call, such as the destructor's, finds nothing left to
// release. The layer matrices and look are kept.
void TerrainMaterials::Release() {
    for (render::IMaterial*& material : materials) {
        if (material != nullptr)
            material->Release();
        material = nullptr;
    }
    texCoords.Reset();
    waterGrid.Reset();
}

// Can be null when the choice falls on a terrain technique slot whose effect was not loaded, so
// the caller has to check.
render::IMaterial* TerrainMaterials::GetMaterial(const MaterialChoice& choice) const {
    return Get(ChooseMaterial(choice));
}

}  // namespace zubo::terrain
