#pragma once

#include <cstdint>

namespace zubo::terrain {

// What merged chunks are grouped by: equal keys draw in one call. Identities are 32-bit values that
// need only be stable within the process.
struct ChunkBatchInputs {
    int32_t blendMode = 0;
    // The terrain system's single-pass and combined-texture flags.
    bool singlePass = false;
    bool combinedTexture = false;
    bool baked = false;
    int32_t layerCount = 0;
    uint32_t layerTextures[8] = {};
    uint32_t samplerBlock = 0;
    // The terrain's layer texture matrices, eight of them.
    const float (*layerMatrices)[16] = nullptr;
    uint32_t bakedDiffuse = 0;
    float dyeing[3] = {1.0f, 1.0f, 1.0f};
    // 0 when the chunk has no light-map atlas.
    uint32_t atlas = 0;
    uint32_t technique = 0;
};

// CRC-32 (zlib's) over the inputs in their fixed order; 0 unless blend maps are drawn in one pass
// from the combined texture.
uint32_t ComputeChunkBatchKey(const ChunkBatchInputs& inputs);

// A pointer folded to the 32 bits a batch key takes.
uint32_t FoldIdentity(const void* object);

}  // namespace zubo::terrain
