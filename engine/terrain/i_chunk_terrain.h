#pragma once

#include <cstdint>

namespace zubo::terrain {

class ChunkLod;

// What a chunk asks of the terrain that owns it.
class IChunkTerrain {
public:
    // The loaded chunk at (x, y); null when none is.
    virtual ChunkLod* FindChunk(int32_t x, int32_t y) = 0;

protected:
    ~IChunkTerrain() = default;
};

}  // namespace zubo::terrain
