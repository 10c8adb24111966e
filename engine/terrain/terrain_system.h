#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_state_cache.h"
#include "engine/terrain/terrain_vertex_formats.h"
#include "engine/world/space/i_terrain_module.h"

namespace zubo::terrain {

// A terrain the system keeps in its list: it hands the water technique type on to its chunks.
class Terrain;

class ISystemTerrain {
public:
    virtual void SetWaterTechType(int32_t type) = 0;

protected:
    ~ISystemTerrain() = default;
};

// The process-wide terrain system ("Terrain_2.5"): it loads the terrains of scenes, keeps the live
// ones, owns the two sampler blocks every chunk draws with, probes the device once for single-pass
// layer texturing and hands the water technique type to every terrain. Main thread.
class TerrainSystem final : public world::ITerrainModule {
public:
    static TerrainSystem& Instance();

    // The terrain of "<name>.ter" (a name that ends in ".ter" is taken without it) for the scene, which it
    // joins; null when it cannot be read.
    world::ISceneTerrain* LoadTerrain(const char* file, world::Scene& scene) override;
    // An empty terrain of that many cells a chunk side, cell size and layer scale, with its materials and
    // shared buffers; null (logged for a size that cannot be) when they cannot be made.
    Terrain* CreateTerrain(int32_t dimension, float unit, float layerScale, world::Scene* scene,
                           int32_t blendTexelsPerCell);
    void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) override;
    void SetWaterTechType(int32_t type) override;

    void AddTerrain(ISystemTerrain* terrain);
    void RemoveTerrain(ISystemTerrain* terrain);

    // Reads the world's switches and the device's capabilities; once.
    void EnsureInit();
    bool IsSinglePassMultiLayer() const { return singlePassMultiLayer; }
    bool UsesCombinedBlendMaps() const { return combinedBlendMaps; }
    bool UsesHalfFloatVertices() const { return halfFloatVertices; }
    bool IsMergeTerrain() const { return mergeTerrain; }
    bool IsBakeTexture() const { return bakeTexture; }
    int32_t GetWaterTechType() const { return waterTechType; }
    // Block 0 for layer textures, block 1 for blend maps.
    const render::StatesPtr& GetSamplerStates(uint32_t index) const { return samplers[index & 1]; }
    void ReleaseSamplerStates();

    void GetTerrainVertexFormat(TerrainVertexFormat& out, bool withTangents) const;
    void GetWaterVertexFormat(TerrainVertexFormat& out) const;

    // Forgets the device probe and the terrains, for a process that starts the module again.
    void Reset();

private:
    TerrainSystem() = default;

    bool singlePassMultiLayer = false;
    bool combinedBlendMaps = false;
    bool halfFloatVertices = false;
    bool mergeTerrain = false;
    bool bakeTexture = false;
    int32_t waterTechType = 8;
    render::StatesPtr samplers[2];
    std::vector<ISystemTerrain*> terrains;
    bool initialised = false;
};

}  // namespace zubo::terrain
