/*
 * Checks ComputeChunkBatchKey against the keys recorded in the included fixtures. InputsOf turns a
 * recorded case into the function's inputs, and the other tests start from the first case and
 * change its inputs to see the key become 0, differ or stay the same.
 */
#include "engine/terrain/chunk_batch_key.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "batch_key_fixtures.inc"

namespace zubo::terrain {
namespace {

ChunkBatchInputs InputsOf(const BatchKeyCase& c) {
    ChunkBatchInputs inputs;
    inputs.blendMode = 1;
    inputs.singlePass = true;
    inputs.combinedTexture = true;
    inputs.baked = c.baked;
    inputs.layerCount = c.layers;
    std::copy(std::begin(c.textures), std::end(c.textures), inputs.layerTextures);
    inputs.samplerBlock = c.sampler;
    inputs.layerMatrices = kBatchLayerMatrices;
    inputs.bakedDiffuse = c.bakedDiffuse;
    std::copy(std::begin(c.dyeing), std::end(c.dyeing), inputs.dyeing);
    inputs.atlas = c.atlas;
    inputs.technique = c.technique;
    return inputs;
}

TEST(ChunkBatchKeyTest, KeysEqualZlibsCrc32OfTheSameBytes) {
    for (const BatchKeyCase& c : kBatchKeyCases)
        EXPECT_EQ(ComputeChunkBatchKey(InputsOf(c)), c.key) << c.name;
}

TEST(ChunkBatchKeyTest, OnlyCombinedSinglePassBlendMapsGetAKey) {
    struct Case {
        int32_t blendMode;
        bool singlePass;
        bool combined;
    };
    // Each row breaks one of the three conditions InputsOf sets up and keeps the other two, so
    // every condition is shown to be needed. 0 stands for no key.
    for (const Case& c : {Case{0, true, true}, Case{2, true, true}, Case{1, false, true}, Case{1, true, false}}) {
        ChunkBatchInputs inputs = InputsOf(kBatchKeyCases[0]);
        inputs.blendMode = c.blendMode;
        inputs.singlePass = c.singlePass;
        inputs.combinedTexture = c.combined;
        EXPECT_EQ(ComputeChunkBatchKey(inputs), 0u) << c.blendMode << c.singlePass << c.combined;
    }
}

TEST(ChunkBatchKeyTest, ChunksDifferingInADrawnInputGetDifferentKeys) {
    const ChunkBatchInputs base = InputsOf(kBatchKeyCases[0]);
    ChunkBatchInputs other = base;
    // Layer 2 must count and layer 5 must not, so the first case needs three to five layers for
    // both checks to hold.
    other.layerTextures[2] = 0x4444;
    EXPECT_NE(ComputeChunkBatchKey(other), ComputeChunkBatchKey(base));
    other = base;
    other.dyeing[1] = 0.75f;
    EXPECT_NE(ComputeChunkBatchKey(other), ComputeChunkBatchKey(base));
    // Layers past the count take no part.
    other = base;
    other.layerTextures[5] = 0x5555;
    EXPECT_EQ(ComputeChunkBatchKey(other), ComputeChunkBatchKey(base));
}

}  // namespace
}  // namespace zubo::terrain
