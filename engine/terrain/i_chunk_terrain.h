#pragma once

#include <cstdint>

namespace zubo::terrain {

class ChunkLod;
class ChunkVertexPool;
class TerrainMaterials;

// What a chunk asks of the terrain that owns it.
class IChunkTerrain {
public:
    // The loaded chunk at (x, y); null when none is.
    virtual ChunkLod* FindChunk(int32_t x, int32_t y) = 0;
    // The materials and shared buffers chunks draw with; null while the terrain has none.
    virtual const TerrainMaterials* GetMaterials() const = 0;
    // The merged terrain's vertex pool; null when chunks keep buffers of their own.
    virtual ChunkVertexPool* GetVertexPool() = 0;

protected:
    ~IChunkTerrain() = default;
};

}  // namespace zubo::terrain
