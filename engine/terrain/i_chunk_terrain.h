#pragma once

#include <cstdint>

#include "engine/math3d/bounding_box.h"

namespace zubo::render {
class IMaterial;
class ITexture;
}  // namespace zubo::render

namespace zubo::terrain {

class ChunkLod;
class ChunkVertexPool;
class TerrainMaterials;

// What a chunk asks of the terrain that owns it. The drawing inputs beyond the materials answer as a
// terrain without them would: no replacement textures, atlas, bake textures or water material.
class IChunkTerrain {
public:
    // The loaded chunk at (x, y); null when none is.
    virtual ChunkLod* FindChunk(int32_t x, int32_t y) = 0;
    // The materials and shared buffers chunks draw with; null while the terrain has none.
    virtual const TerrainMaterials* GetMaterials() const = 0;
    // The merged terrain's vertex pool; null when chunks keep buffers of their own.
    virtual ChunkVertexPool* GetVertexPool() = 0;

    // The texture that replaces layer 0 to 3 of every chunk; null: each chunk's own.
    virtual render::ITexture* GetGlobalTexture(int32_t) const { return nullptr; }
    // The merged terrain's blend atlas, and the place of chunk (x, y) in it: (u, v, scale).
    virtual render::ITexture* GetBlendAtlas() const { return nullptr; }
    virtual void GetBlendAtlasPlacement(int32_t, int32_t, float out[3]) const {
        out[0] = out[1] = 0.0f;
        out[2] = 1.0f;
    }
    // 0: the baked diffuse (or only) texture, 1: the baked light map; null when not loaded.
    virtual render::ITexture* GetBakeTexture(int32_t) const { return nullptr; }
    virtual bool IsBakeLoaded() const { return false; }
    // The scene's weather switch as the terrain took it.
    virtual bool IsWeatherOn() const { return false; }
    virtual render::IMaterial* GetWaterMaterial() const { return nullptr; }
    // The loaded chunks' world boxes united; false when no chunk is loaded.
    virtual bool GetLoadedBounds(math3d::BoundingBox&) { return false; }

protected:
    ~IChunkTerrain() = default;
};

}  // namespace zubo::terrain
