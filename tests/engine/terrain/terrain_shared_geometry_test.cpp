/*
 * Checks the terrain's shared geometry helpers and its material choice by exact value, with no
 * renderer or loaded terrain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/terrain/terrain_shared_geometry.h"

namespace zubo::terrain {
namespace {

TEST(TerrainSharedGeometryTest, TheWaterGridsFirstAndLastVertex) {
    // 32 cells need 33 vertices a side, at five floats each.
    std::vector<float> grid(5 * 33 * 33);
    FillWaterGrid(grid.data(), 32, 20.0f, 0.25f);
    // The grid is centred: 32 cells of 20 span 640, so corners lie at -320 and 320. The last two
    // floats run from 0 to 32 * 0.25 = 8.
    EXPECT_EQ((std::vector<float>(grid.begin(), grid.begin() + 5)), (std::vector<float>{-320, 0, -320, 0, 0}));
    EXPECT_EQ((std::vector<float>(grid.end() - 5, grid.end())), (std::vector<float>{320, 0, 320, 8, 8}));
}

TEST(TerrainSharedGeometryTest, LayerMatricesRepeatTheTextureAcrossTheChunk) {
    float matrix[16];
    LayerMatrix(32, 0.5f, matrix);
    // The scale is 32 * 0.5 = 16 on the first two axes only.
    EXPECT_EQ((std::vector<float>(matrix, matrix + 16)),
              (std::vector<float>{16, 0, 0, 0, 0, 16, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(TerrainSharedGeometryTest, MaterialsByKindLayersAndBakedTextures) {
    using M = TerrainMaterial;
    struct Case {
        MaterialChoice choice;
        M material;
    };
    // Seven layers of kind 1 still give Layers4, and kind 4 falls back to SingleLayer once its
    // second flag is off.
    const Case cases[] = {
        {{0, 0}, M::NoTexture},
        {{0, 1}, M::SingleLayer},
        {{0, 3}, M::VertexColour},
        {{1, 2}, M::Layers2},
        {{1, 4}, M::Layers4},
        {{1, 7}, M::Layers4},
        {{2, 3}, M::SingleLayer},
        {{3, 3, true, true, false}, M::PlainTechnique},
        {{3, 3, true, true, true}, M::LitTechnique},
        {{4, 3, true, true, false}, M::PbrTechnique},
        {{4, 3, true, false, false}, M::SingleLayer},
        {{3, 0, false, true, true}, M::NoTexture},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseMaterial(c.choice), c.material) << c.choice.kind << " " << c.choice.layerCount;
}

}  // namespace
}  // namespace zubo::terrain
