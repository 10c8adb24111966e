#include <gtest/gtest.h>

#include <vector>

#include "chunk_fixtures.inc"
#include "engine/collision/bullet/col_system.h"
#include "engine/collision/interface/i_col_object.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_height_field.h"
#include "engine/terrain/terrain_module_values.h"
#include "tests/engine/terrain/collision_scope.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

using testing::CollisionScope;

TEST(ChunkCollisionTest, ALoadedChunkGetsATriangleMeshFromTheCollisionSystem) {
    testing::NamedTextureScope textures;
    CollisionScope scope(&collision::ColSystem::Instance());
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, true));
    ASSERT_NE(chunk.GetCollisionObject(), nullptr);
    // Building again gives the old object back first.
    chunk.CreateCollision(chunk.GetPositions().data());
    EXPECT_NE(chunk.GetCollisionObject(), nullptr);

    ChunkData bare(0, 0);
    ASSERT_TRUE(bare.LoadBytes({kHeaderAndLayersChunk, sizeof(kHeaderAndLayersChunk)}, true));
    EXPECT_EQ(bare.GetCollisionObject(), nullptr) << "no geometry, no collision";
}

TEST(ChunkCollisionTest, WithoutTheCollisionModuleChunksHaveNoCollision) {
    testing::NamedTextureScope textures;
    ChunkData chunk(0, 0);
    ASSERT_TRUE(chunk.LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, true));
    EXPECT_EQ(chunk.GetCollisionObject(), nullptr);
}

TEST(ChunkCollisionTest, CollisionIndicesSkipHoles) {
    ChunkData chunk(0, 0);
    chunk.InitFlat(2, 1.0f, 0, 0, 4, "");
    std::vector<uint32_t> indices(6 * 4);
    uint32_t count = 0;
    chunk.BuildCollisionIndices(indices.data(), count);
    ASSERT_EQ(count, 24u);
    EXPECT_EQ((std::vector<uint32_t>(indices.begin(), indices.begin() + 6)), (std::vector<uint32_t>{0, 1, 3, 1, 4, 3}));
}

TEST(HeightFieldTest, RowsAreReversedAndTheLastRowAndColumnCarryNoHole) {
    const int32_t b = 2;
    const std::vector<float> heights = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    HoleMap holes;
    holes.words[0] = 0b01;  // cell (0, 0)
    holes.words[2] = 0b10;  // cell (1, 1)
    const HeightFieldSamples samples = BuildHeightFieldSamples(heights, b, holes);
    EXPECT_EQ(samples.heights, (std::vector<float>{6, 7, 8, 3, 4, 5, 0, 1, 2}));
    // Sample (c, r) carries the hole of cell (c, b - r): (1, 1) at r = 1, (0, 0) at r = 2; row 0 stands for
    // vertex row b, beyond the cells, and column b likewise.
    EXPECT_EQ(samples.holes, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(samples.minimum, 0.0f);
    EXPECT_EQ(samples.maximum, 8.0f);
}

}  // namespace
}  // namespace zubo::terrain
