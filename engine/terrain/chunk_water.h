#pragma once

#include <cstdint>
#include <vector>

#include "engine/terrain/chunk_texture.h"

namespace zubo::terrain {

// The water surface of a chunk: a level over a grid of w x w cells, of which a cell mask may leave
// some dry, with colours and optional flow vectors a vertex.
struct ChunkWater {
    static constexpr size_t kMaskBytes = 4096;

    int32_t gridSize = 0;
    float level = 0.0f;
    // Nonzero: the water covers only the cells whose mask byte is 0.
    uint16_t maskPresent = 0;
    uint8_t mask[kMaskBytes] = {};
    ChunkTexture texture;
    // (w + 1)^2 of each, colours in the device's colour order.
    std::vector<uint32_t> colours;
    // Three words a vertex as the file packs them; empty without flow.
    std::vector<uint16_t> packedFlow;
    std::vector<float> flow;

    size_t VertexCount() const { return static_cast<size_t>(gridSize + 1) * static_cast<size_t>(gridSize + 1); }
};

}  // namespace zubo::terrain
