/*
 * Checks the byte layout of the vertex streams and blend texels written from a chunk. The writers
 * fill buffers sized by the caller, so the tests allocate them, often with a marker value, and
 * then read fields back at known offsets. Expected values come from the fixture's tables or the
 * chunk's own arrays. The tests share one loaded chunk and only read it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/math3d/packed_half.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_streams.h"
#include "engine/terrain/chunk_vertex_pool.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

const ChunkData& FixtureChunk() {
    // Loaded on the first call and kept for the whole run, so a failed load is reported only in
    // the test that asks first.
    static const std::unique_ptr<ChunkData> chunk = [] {
        testing::NamedTextureScope textures;
        auto loaded = std::make_unique<ChunkData>(1, 2);
        EXPECT_TRUE(loaded->LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, false));
        return loaded;
    }();
    return *chunk;
}

TEST(ChunkStreamsTest, HalfPositionsAndBakeCoordinatesEqualNumpysFloat16) {
    const ChunkData& chunk = FixtureChunk();
    const ChunkVertexPool::StreamSizes sizes = ChunkVertexPool::SizesFor(true, true);
    // 0xAB marks the bytes the writer leaves alone, so an untouched 16-bit slot reads 0xABAB.
    std::vector<uint8_t> stream(sizes.position * chunk.VertexCount(), 0xAB);
    WritePositionStream(chunk, true, nullptr, 0, stream.data());
    for (size_t i = 0; i < chunk.VertexCount(); ++i) {
        uint16_t position[4];
        std::memcpy(position, &stream[i * sizes.position], sizeof(position));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(position[axis], kFixturePositionHalves[3 * i + axis]) << i << " " << axis;
        EXPECT_EQ(position[3], 0xABAB) << "the fourth slot is left as it was";
    }
    // Two halves per vertex with no gap between vertices, so the whole vector can be compared at
    // once.
    std::vector<uint16_t> bake(2 * chunk.VertexCount());
    ASSERT_TRUE(WriteBakeStream(chunk, true, reinterpret_cast<uint8_t*>(bake.data())));
    EXPECT_EQ(bake, (std::vector<uint16_t>(std::begin(kFixtureBakeHalves), std::end(kFixtureBakeHalves))));
}

TEST(ChunkStreamsTest, MergedPositionsAreWorldPositionsWithTheSlotInTheNormalsLength) {
    const ChunkData& chunk = FixtureChunk();
    // The translation is in elements 12 to 14 and the rest is the identity, so x moves by 8 and z
    // by 16.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 8, 0, 16, 1};
    const uint32_t stride = ChunkVertexPool::SizesFor(false, true).position;
    std::vector<uint8_t> stream(stride * chunk.VertexCount());
    WritePositionStream(chunk, false, world, 2, stream.data());
    float first[9];
    std::memcpy(first, stream.data(), sizeof(first));
    EXPECT_EQ(first[0], chunk.GetPositions()[0] + 8.0f);
    EXPECT_EQ(first[2], chunk.GetPositions()[2] + 16.0f);
    // The length is the slot plus one, here 2 + 1 = 3. A length of zero for slot 0 would lose the
    // normal's direction.
    EXPECT_NEAR(std::sqrt(first[3] * first[3] + first[4] * first[4] + first[5] * first[5]), 3.0f, 1e-5f);
}

TEST(ChunkStreamsTest, ColoursAreWhiteForAChunkWithout) {
    ChunkData bare(0, 0);
    ASSERT_TRUE(bare.LoadBytes({kLegacyChunk, sizeof(kLegacyChunk)}, false));
    // The filler is not white, so a skipped vertex would show. The writer is not told the buffer's
    // size, and the vector can be used again below because both chunks have equally many vertices.
    std::vector<uint32_t> colours(bare.VertexCount(), 0x12345678);
    WriteColourStream(bare, colours.data());
    EXPECT_EQ(colours, std::vector<uint32_t>(bare.VertexCount(), 0xFFFFFFFFu));
    WriteColourStream(FixtureChunk(), colours.data());
    EXPECT_EQ(colours, FixtureChunk().GetColours());
}

TEST(ChunkStreamsTest, WaterVerticesCarryFlowHeightAndColour) {
    const ChunkData& chunk = FixtureChunk();
    const ChunkWater& water = *chunk.GetWater();
    // A water vertex takes 20 bytes: four floats, then the colour at offset 16.
    std::vector<uint8_t> vertices(20 * water.VertexCount());
    ASSERT_TRUE(WriteWaterVertices(chunk, vertices.data()));
    float record[4];
    uint32_t colour = 0;
    std::memcpy(record, &vertices[20 * 7], sizeof(record));
    std::memcpy(&colour, &vertices[20 * 7 + 16], sizeof(colour));
    // Flow has three floats per vertex, so vertex 7 starts at 3 * 7 = 21.
    EXPECT_EQ(record[0], water.flow[21]);
    EXPECT_EQ(record[3], kFixtureHeights[7]);
    EXPECT_EQ(colour, water.colours[7]);
}

TEST(ChunkStreamsTest, BlendTexelsAlphaAndCombined) {
    const ChunkData& chunk = FixtureChunk();
    const int32_t side = chunk.GetGridSize() * chunk.GetBlendScale();
    const uint32_t pitch = 4 * static_cast<uint32_t>(side);
    std::vector<uint8_t> texels(pitch * side, 0x55);
    WriteAlphaTexels(chunk.GetBlendBuffer(1), side, texels.data(), pitch);
    EXPECT_EQ(texels[3], kFixtureBlend1[0]);
    // Row 5, column 3: five pitches, three texels of four bytes, then 3 for the alpha byte.
    EXPECT_EQ(texels[pitch * 5 + 4 * 3 + 3], kFixtureBlend1[5 * side + 3]);
    EXPECT_EQ(texels[0], 0x55) << "only alpha is written";
    // The same buffer is written again. Byte 2 now holds layer 1 and byte 1 layer 2, while byte 0
    // is kept for a fourth layer and alpha becomes 0.
    ASSERT_TRUE(WriteCombinedTexels(chunk, texels.data(), pitch)) << "three layers";
    EXPECT_EQ(texels[pitch * 5 + 4 * 3 + 2], kFixtureBlend1[5 * side + 3]);
    EXPECT_EQ(texels[1], 7) << "layer 2 in green";
    EXPECT_EQ(texels[0], 0) << "no fourth layer";
    EXPECT_EQ(texels[3], 0);

    ChunkData five(0, 0);
    five.InitFlat(4, 1.0f, 0, 0, 4, "");
    {
        testing::NamedTextureScope textures;
        for (uint32_t layer = 0; layer < 5; ++layer)
            five.SetLayerTexture(layer, "layer.dds");
    }
    ASSERT_EQ(five.GetLayerCount(), 5);
    // Five layers do not fit in a texel, so the writer must return false without changing a byte
    // of these sixteen rows.
    std::vector<uint8_t> untouched(64 * 16, 0x55);
    EXPECT_FALSE(WriteCombinedTexels(five, untouched.data(), 64));
    EXPECT_EQ(untouched, std::vector<uint8_t>(64 * 16, 0x55)) << "five layers leave the texture as created";
}

}  // namespace
}  // namespace zubo::terrain
