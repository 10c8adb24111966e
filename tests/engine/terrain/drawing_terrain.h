#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/math3d/bounding_box.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/i_chunk_terrain.h"
#include "engine/terrain/terrain_materials.h"
#include "tests/support/null_world.h"

namespace zubo::terrain::testing {

// The world's merge and bake switches as a test sets them.
class SwitchedWorld final : public zubo::testing::NullWorld {
public:
    bool GetMergeTerrain() override { return merge; }
    bool GetUseTerrainBakeTexture() override { return bake; }
    bool merge = false;
    bool bake = false;
};

// A terrain's chunks and drawing inputs as a test sets them: the chunks' shared materials and buffers,
// the merged pool when set, the layer replacements, blend atlas, bake textures and water material.
class DrawingTerrain final : public IChunkTerrain {
public:
    ChunkLod* FindChunk(int32_t x, int32_t y) override {
        const auto found = chunks.find({x, y});
        return found != chunks.end() ? found->second : nullptr;
    }
    const TerrainMaterials* GetMaterials() const override { return &materials; }
    ChunkVertexPool* GetVertexPool() override { return pool.get(); }
    render::ITexture* GetGlobalTexture(int32_t layer) const override { return globals[layer & 3]; }
    render::ITexture* GetBlendAtlas() const override { return atlas; }
    // A chunk's own placement, else the one every chunk has.
    void GetBlendAtlasPlacement(int32_t x, int32_t y, float out[3]) const override {
        const auto found = placements.find({x, y});
        const std::array<float, 3>& chosen = found != placements.end() ? found->second : placement;
        std::copy(chosen.begin(), chosen.end(), out);
    }
    render::ITexture* GetBakeTexture(int32_t slot) const override { return bake[slot & 1]; }
    // Loaded when the test says so or gave the diffuse bake.
    bool IsBakeLoaded() const override { return bakeLoaded || bake[0] != nullptr; }
    bool IsWeatherOn() const override { return weather; }
    render::IMaterial* GetWaterMaterial() const override { return water; }
    bool GetLoadedBounds(math3d::BoundingBox& out) override {
        out = bounds;
        return bounds.valid != 0;
    }

    std::map<std::pair<int32_t, int32_t>, ChunkLod*> chunks;
    TerrainMaterials materials;
    // Set: the chunks draw from the merged pool.
    std::unique_ptr<ChunkVertexPool> pool;
    render::ITexture* globals[4] = {};
    render::ITexture* atlas = nullptr;
    std::array<float, 3> placement{0.0f, 0.0f, 1.0f};
    std::map<std::pair<int32_t, int32_t>, std::array<float, 3>> placements;
    render::ITexture* bake[2] = {};
    bool bakeLoaded = false;
    bool weather = false;
    render::IMaterial* water = nullptr;
    math3d::BoundingBox bounds;
};

}  // namespace zubo::terrain::testing
