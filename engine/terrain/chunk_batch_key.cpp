/*
 * Hashes what a chunk is drawn with into a batch key, leaving out what its drawing mode does not
 * use. The order and length of each Update call are part of the key, so changing either changes
 * every key.
 */
#include "engine/terrain/chunk_batch_key.h"

#include <algorithm>
#include <cstdint>

#include "engine/terrain/chunk_data.h"
#include "engine/utils/crc32.h"

namespace zubo::terrain {

uint32_t ComputeChunkBatchKey(const ChunkBatchInputs& inputs) {
    if (inputs.blendMode != ChunkData::kBlendMaps || !inputs.singlePass || !inputs.combinedTexture)
        return 0;
    common::Crc32 crc;
    const auto add = [&crc](const void* bytes, size_t length) { crc.Update(bytes, length); };
    if (!inputs.baked) {
        add(&inputs.layerTextures[0], 4);
        add(&inputs.samplerBlock, 4);
        // The count is capped at the eight entries that the input arrays hold.
        const int32_t layers = std::min(inputs.layerCount, ChunkData::kMaxLayers);
        for (int32_t i = 1; i < layers; ++i) {
            add(inputs.layerMatrices[i], 64);
            add(&inputs.layerTextures[i], 4);
        }
        // Layer 0 adds only the first 16 bytes of its matrix, four floats, where the other layers
        // add all 64.
        add(inputs.layerMatrices[0], 16);
    } else {
        add(&inputs.bakedDiffuse, 4);
        add(&inputs.samplerBlock, 4);
    }
    add(inputs.dyeing, 12);
    if (!inputs.baked && inputs.atlas != 0)
        add(&inputs.atlas, 4);
    add(&inputs.technique, 4);
    return ~crc.value;
}

uint32_t FoldIdentity(const void* object) {
    const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits.
    // 0x112345678 folds to 0x12345678 ^ 1 = 0x12345679.
    return static_cast<uint32_t>(value ^ (value >> 32));
}

}  // namespace zubo::terrain
