/*
 * Creates or loads terrains and keeps plain pointers to them, so that a change of water technique
 * reaches each listed one. Both ways of making a terrain first run EnsureInit, which copies the
 * world's switches and the device's abilities into flags. Those flags later decide the vertex
 * layouts, and the sampler blocks are rebuilt whenever the filter changes.
 */
#include "engine/terrain/terrain_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/device/device_caps.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_res_file_system.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_module_values.h"
#include "engine/utils/log_front.h"
#include "engine/world/interface/i_world.h"

namespace zubo::terrain {
namespace {

constexpr uint32_t kSinglePassTextureUnits = 8;

// The layer and blend-map sampler descriptions, kept between filter changes.
render::SamplerDesc& SamplerDescription(uint32_t index) {
    // Static, so entries that SetSamplerFilter doesn't write keep these starting values.
    static render::SamplerDesc descriptions[2] = {{1, 1, 1, 0, 1, 1, 0, 0}, {1, 1, 1, 0, 1, 1, 0, 0}};
    return descriptions[index];
}

// The declaration counts only on the first call for a slot; later calls get the stored layout. The
// device flags must therefore be settled by EnsureInit before the first request.
std::shared_ptr<const device::VertexLayout> KeptLayout(int which, const device::VertexDeclaration& declaration) {
    static std::shared_ptr<const device::VertexLayout> layouts[3];
    if (layouts[which] == nullptr)
        layouts[which] = std::make_shared<const device::VertexLayout>(declaration);
    return layouts[which];
}

}  // namespace

TerrainSystem& TerrainSystem::Instance() {
    static TerrainSystem system;
    return system;
}

world::ISceneTerrain* TerrainSystem::LoadTerrain(const char* file, world::Scene& scene) {
    // Comes before the terrain is constructed, so that it finds the flags and samplers ready.
    EnsureInit();
    if (file == nullptr)
        return nullptr;
    std::string base = file;
    // The size test leaves a bare ".ter" whole instead of making an empty name; "a.ter" becomes
    // "a".
    if (base.size() > 4 && base.ends_with(".ter"))
        base.resize(base.size() - 4);
    if (auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem)) {
        std::string normalised;
        files->NormalizePath(normalised, base.c_str());
        // An empty result keeps the name as it was given.
        if (!normalised.empty())
            base = normalised;
    }
    auto* terrain = new Terrain(&scene);
    if (!terrain->ReadTerFile(base.c_str())) {
        // A terrain joins the list only after it was read, so a failed one is released without
        // having to be removed.
        terrain->Release();
        return nullptr;
    }
    terrains.push_back(terrain);
    return terrain;
}

Terrain* TerrainSystem::CreateTerrain(int32_t dimension, float unit, float layerScale, world::Scene* scene,
                                      int32_t blendTexelsPerCell) {
    EnsureInit();
    // Checked before construction. The finite test turns away NaN and infinity, the second one
    // zero and negative cell sizes.
    if (dimension < 1 || dimension > TerrainFileData::kMaxDimension || !std::isfinite(unit) || !(unit > 0.0f) ||
        blendTexelsPerCell < 1) {
        common::LogError("Invalid terrain: %d cells of %f a chunk side, %d blend texels a cell", dimension, unit,
                         blendTexelsPerCell);
        return nullptr;
    }
    auto* terrain = new Terrain(dimension, unit, layerScale, scene, blendTexelsPerCell);
    if (!terrain->InitMaterials()) {
        terrain->Release();
        return nullptr;
    }
    terrains.push_back(terrain);
    return terrain;
}

void TerrainSystem::EnsureInit() {
    if (initialised)
        return;
    if (auto* world = GetEngineInterface<world::IWorld>(EngineInterface::kWorld)) {
        mergeTerrain = world->GetMergeTerrain();
        bakeTexture = world->GetUseTerrainBakeTexture();
    }
    // Without a device the flags keep their defaults, and initialised is still set below, so the
    // probe isn't repeated until Reset.
    if (device::ZuboDevice* device = GetTerrainDevice()) {
        const device::DeviceCaps& caps = device->GetCaps();
        // Both limits must reach 8: a device with 16 texture units but 4 blend stages takes the
        // multi-pass way.
        if (caps.maxTextureUnits < kSinglePassTextureUnits || caps.maxTextureBlendStages < kSinglePassTextureUnits) {
            singlePassMultiLayer = false;
            common::LogMessage(-20, "Terrain: using multi-pass for multi layer");
        } else {
            singlePassMultiLayer = true;
            combinedBlendMaps = true;
        }
        halfFloatVertices = caps.FurtherFlag(device::kCapHalfFloatVertices);
    }
    SetSamplerFilter(1, 1);
    initialised = true;
}

void TerrainSystem::SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) {
    render::SamplerDesc& layers = SamplerDescription(0);
    render::SamplerDesc& blend = SamplerDescription(1);
    // Only the blend description has these two entries zeroed; the layer description keeps the 1
    // it starts with.
    blend[4] = 0;
    blend[5] = 0;
    for (render::SamplerDesc* description : {&layers, &blend}) {
        (*description)[0] = filter;
        (*description)[1] = filter;
        (*description)[7] = maxAnisotropy;
    }
    // The cache is asked again after the descriptions change; assigning the result drops the block
    // held before.
    for (uint32_t i = 0; i < 2; ++i)
        samplers[i] = render::RenderStateCache::Instance().GetSamplerStates(SamplerDescription(i));
}

void TerrainSystem::SetWaterTechType(int32_t type) {
    if (type == waterTechType)
        return;
    // The field changes after the loop, so a terrain that asks the system during its call still
    // sees the old type. An unchanged type reaches no terrain.
    for (ISystemTerrain* terrain : terrains)
        terrain->SetWaterTechType(type);
    waterTechType = type;
}

void TerrainSystem::AddTerrain(ISystemTerrain* terrain) { terrains.push_back(terrain); }

// A terrain that isn't listed is ignored. Only the pointer is erased; the terrain itself isn't
// released.
void TerrainSystem::RemoveTerrain(ISystemTerrain* terrain) {
    const auto found = std::find(terrains.begin(), terrains.end(), terrain);
    if (found != terrains.end())
        terrains.erase(found);
}

void TerrainSystem::ReleaseSamplerStates() {
    samplers[0].reset();
    samplers[1].reset();
}

void TerrainSystem::GetTerrainVertexFormat(TerrainVertexFormat& out, bool withTangents) const {
    // Slots 0 and 1 keep the layouts without and with tangents apart; water has slot 2.
    out.layout =
        KeptLayout(withTangents ? 1 : 0, TerrainVertexDeclaration(halfFloatVertices, withTangents, bakeTexture));
    out.valid = true;
}

void TerrainSystem::GetWaterVertexFormat(TerrainVertexFormat& out) const {
    out.layout = KeptLayout(2, WaterVertexDeclaration());
    out.valid = true;
}

void TerrainSystem::Reset() {
    ReleaseSamplerStates();
    // Forgets the pointers without releasing the terrains.
    terrains.clear();
    singlePassMultiLayer = combinedBlendMaps = halfFloatVertices = mergeTerrain = bakeTexture = false;
    waterTechType = 8;
    // Lets the next EnsureInit probe the world and device again.
    initialised = false;
}

}  // namespace zubo::terrain
