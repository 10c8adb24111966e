#pragma once

#include <array>
#include <cstdint>

#include "engine/device/device_buffers.h"
#include "engine/terrain/chunk_material.h"
#include "engine/terrain/terrain_shared_geometry.h"
#include "engine/utils/ref_ptr.h"

namespace zubo::device {
class ZuboDevice;
}
namespace zubo::render {
class IMaterial;
class IRenderer;
}  // namespace zubo::render

namespace zubo::terrain {

// The materials and geometry every chunk of one terrain draws with: the simple technique's single-layer,
// vertex-colour, untextured and per-layer-count materials, the terrain technique's plain, lit and
// physically based materials, one grid of texture coordinates, the flat water grid and the layers'
// texture matrices. Main thread.
class TerrainMaterials {
public:
    static constexpr int32_t kLayerMatrices = 8;
    static constexpr const char* kTerrainEffect = "shader\\terrain_simple.zfx";
    static constexpr const char* kTerrainPbrEffect = "shader\\terrain_simple_pbr.zfx";
    static constexpr const char* kTerrainTechnique = "TerrainTech";

    TerrainMaterials() = default;
    TerrainMaterials(const TerrainMaterials&) = delete;
    TerrainMaterials& operator=(const TerrainMaterials&) = delete;
    ~TerrainMaterials() { Release(); }

    // The simple technique's materials, then the terrain techniques; false when a simple material is not made.
    bool InitTechniques(render::IRenderer& renderer, bool singlePassMultiLayer, int32_t fogMode, bool weather);
    // The terrain technique's three materials again for the scene's fog and weather; a missing effect leaves
    // its material empty.
    bool InitTerrainTech(render::IRenderer& renderer, int32_t fogMode, bool weather);
    // The texture-coordinate grid (unless the merged pool carries its own) and the layer matrices.
    bool InitSharedBuffers(device::ZuboDevice& device, int32_t dimension, const float* layerScales, bool merged,
                           bool halfFloats, uint8_t uvLayout);
    bool BuildWaterGrid(device::ZuboDevice& device, int32_t dimension, float unit, float step);
    void Release();

    // No reference is added.
    render::IMaterial* GetMaterial(const MaterialChoice& choice) const;
    render::IMaterial* Get(TerrainMaterial which) const { return materials[static_cast<size_t>(which)]; }
    const float* GetLayerMatrix(int32_t index) const { return layerMatrices[index & 7]; }
    using LayerMatrices = float[kLayerMatrices][16];
    const LayerMatrices& GetLayerMatrices() const { return layerMatrices; }
    device::DeviceVertexBuffer* GetTexCoordBuffer() const { return texCoords.Get(); }
    device::DeviceVertexBuffer* GetWaterGrid() const { return waterGrid.Get(); }
    // Cells a side of the water grid; 0 before it is built.
    int32_t GetWaterGridSize() const { return waterGrid ? waterGridSize : 0; }
    // The scene's fog and weather as the last InitTechniques took them, for the chunks' own materials.
    const ChunkMaterialLook& GetLook() const { return look; }
    ChunkMaterialLook& GetLook() { return look; }

private:
    void Set(TerrainMaterial which, render::IMaterial* material);

    std::array<render::IMaterial*, static_cast<size_t>(TerrainMaterial::PbrTechnique) + 1> materials{};
    LayerMatrices layerMatrices{};
    RefPtr<device::DeviceVertexBuffer> texCoords;
    RefPtr<device::DeviceVertexBuffer> waterGrid;
    int32_t waterGridSize = 0;
    ChunkMaterialLook look;
};

}  // namespace zubo::terrain
