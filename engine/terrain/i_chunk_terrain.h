#pragma once

#include <cstdint>

namespace zubo::terrain {

class ChunkLod;
class TerrainMaterials;

// What a chunk asks of the terrain that owns it.
class IChunkTerrain {
public:
    // The loaded chunk at (x, y); null when none is.
    virtual ChunkLod* FindChunk(int32_t x, int32_t y) = 0;
    // The materials and shared buffers chunks draw with; null while the terrain has none.
    virtual const TerrainMaterials* GetMaterials() const = 0;

protected:
    ~IChunkTerrain() = default;
};

}  // namespace zubo::terrain
