// Terrain chunks drawing on llvmpipe with the sample's terrain and water effects, against numpy's pictures
// (flat_block_reference.py): a block whose far chunks draw the terrain's baked texture over their bake
// coordinates, a light-mapped chunk as its layer times its atlas rectangle, water blended over a chunk by the
// simple water's colour (also where the advanced water falls back to it), merged chunks reading their
// weights from the terrain's blend atlas as unmerged ones read their own, and the geometry-only draw of a chunk
// without its water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ext/ext_technique_registry.h"
#include "engine/render/i_ext_technique.h"
#include "engine/render/i_render_effect.h"
#include "engine/render/scene_context.h"
#include "engine/render/water/advanced_water_technique.h"
#include "tests/engine/terrain/block_texels.h"
#include "tests/engine/terrain/gl/chunk_block_fixture.h"

namespace zubo::terrain {
namespace {

using testing::ChunkPixelsTest;
using testing::kBackground;
using testing::kGrid;
using world::kHeight;
using world::kWidth;

// The block texture's colours in another arrangement, so baked chunks read apart from layered ones.
std::vector<uint8_t> OtherBlockTexels(int side) {
    std::vector<uint8_t> texels = testing::BlockTexels(side);
    for (size_t i = 0; i < texels.size(); i += 4)
        std::swap(texels[i], texels[i + 2]);
    return texels;
}

// The raw file of RGBA texels, for the reference's input lines.
std::string RawFile(const std::string& name, const std::vector<uint8_t>& texels) {
    const std::string path = zubo::testing::TempPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
    return path;
}

class ChunkDrawingPixelsTest : public ChunkPixelsTest {
protected:
    static void ExpectPicture(const std::vector<uint8_t>& pixels, const std::vector<float>& reference, int covered) {
        const testing::BlockComparison result = Compare(pixels, reference);
        EXPECT_GT(result.compared, kWidth * kHeight / 2);
        EXPECT_GT(result.covered, covered);
        EXPECT_EQ(result.wrong, 0);
    }
};

TEST_F(ChunkDrawingPixelsTest, TheFarChunksOfABlockDrawTheBakedTextureOverTheirBakeCoordinates) {
    blockWorld.bake = true;
    Restart();
    const std::string bake = world::ServeTexture(*res, "terrain/bake.png", OtherBlockTexels(testing::kTextureSide),
                                                 testing::kTextureSide, testing::kTextureSide, "");
    ASSERT_FALSE(bake.empty());
    terrain.bake[0] = Load("terrain/bake.png");
    ASSERT_NE(terrain.bake[0], nullptr);
    ASSERT_NE(terrain.materials.Get(TerrainMaterial::PlainTechnique), nullptr) << "the sample's terrain technique";
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x)
            Add(x, y, 0, kBakedChunk, sizeof(kBakedChunk));
    }
    // A viewer just above the middle chunk: the ring lies 8 units (half a chunk) and more from it.
    const float viewer[3] = {16.0f, 1.0f, 16.0f};
    for (auto& [at, chunk] : terrain.chunks)
        chunk->UpdateLod(viewer, nullptr, 0);
    int baked = 0;
    for (auto& [at, chunk] : terrain.chunks) {
        baked += chunk->IsBaked() ? 1 : 0;
        if (chunk->IsBaked()) {
            EXPECT_EQ(chunk->GetMaterial(), terrain.materials.Get(TerrainMaterial::PlainTechnique));
        }
    }
    EXPECT_EQ(baked, 8);
    EXPECT_FALSE(terrain.chunks.at({1, 1})->IsBaked());
    const std::vector<uint8_t> pixels = LoadedFrame();
    std::ostringstream extra;
    extra << "bake " << testing::kTextureSide << ' ' << testing::kTextureSide << ' '
          << RawFile("terrain_bake.rgba", OtherBlockTexels(testing::kTextureSide)) << '\n';
    ExpectPicture(pixels, Reference("terrain_baked", false, extra.str()), kWidth * kHeight / 4);
}

TEST_F(ChunkDrawingPixelsTest, ALightMappedChunkIsItsLayerTimesItsAtlasTexel) {
    ServeLayers();
    ASSERT_FALSE(world::ServeTexture(*res, "terrain/atlas.png", testing::BlockTexels(testing::kTextureSide),
                                     testing::kTextureSide, testing::kTextureSide, "")
                     .empty());
    ChunkLod* chunk = Add(1, 1, 0, kLightMappedChunk, sizeof(kLightMappedChunk));
    ASSERT_NE(chunk->GetMaterial(), nullptr);
    EXPECT_STREQ(chunk->GetMaterial()->GetMacro("LIGHT_MAP_ENABLE"), "TRUE");
    chunk->UpdateIndices();
    layered = false;
    const std::vector<uint8_t> pixels = LoadedFrame();
    std::ostringstream extra;
    extra << "lightmap " << testing::kTextureSide << ' ' << testing::kTextureSide << ' '
          << RawFile("terrain_atlas.rgba", testing::BlockTexels(testing::kTextureSide));
    for (float value : kAtlasRect)
        extra << ' ' << value;
    extra << '\n';
    // The layer's solid colour, one block of texels, stands for the block texture.
    texturePath = RawFile("terrain_layer0.rgba", Solid(0, 16));
    textureSide = 16;
    ExpectPicture(pixels, Reference("terrain_light_map", false, extra.str()), 1500);
}

TEST_F(ChunkDrawingPixelsTest, WaterOverAChunkBlendsTheSimpleWatersColourAlsoWhereTheAdvancedWaterFallsBack) {
    ChunkLod* chunk = Add(1, 1, 0, kWaterChunk, sizeof(kWaterChunk));
    ASSERT_NE(chunk->GetWaterEffect(), nullptr);
    EXPECT_EQ(chunk->GetWaterEffect()->GetKind(), render::kExtTechSimpleWater);
    chunk->UpdateIndices();
    ASSERT_FALSE(chunk->GetWaterIndices().empty());
    const std::vector<uint8_t> pixels = LoadedFrame();
    std::ostringstream extra;
    const float colour[5] = {kWaterLevel, static_cast<float>((kWaterColour >> 16) & 0xFF),
                             static_cast<float>((kWaterColour >> 8) & 0xFF), static_cast<float>(kWaterColour & 0xFF),
                             static_cast<float>(kWaterColour >> 24)};
    extra << world::Line("water", colour, 5);
    testing::WriteWaterTriangles(extra, *chunk, chunk->GetOrigin(), 1.0f);
    const std::vector<float> reference = Reference("terrain_water", false, extra.str());
    ExpectPicture(pixels, reference, 1000);

    // The advanced water: the GL device has no user clip planes, so the renderer's effect falls back to the
    // simple water, which draws the same picture; the advanced kind has loaded the sample's effect all the same.
    world::ServeSampleFiles(*res, "common/shader",
                            {"Water.zfx", "water_gl.vs", "water_gl.ps", "WaterRefraction.zfx", "water_refraction_gl.vs",
                             "water_refraction_gl.ps"});
    world::ServeSampleFiles(*res, "common/textures",
                            {"WaterNormalMap1.tga", "WaterNormalMap2.tga", "WaterDetails.tga"});
    chunk->SetWaterTechType(render::kExtTechAdvancedWater);
    ASSERT_NE(chunk->GetWaterEffect(), nullptr);
    EXPECT_EQ(chunk->GetWaterEffect()->GetKind(), render::kExtTechSimpleWater);
    EXPECT_TRUE(render::AdvancedWaterTechnique::Instance().IsInitialised());
    ExpectPicture(LoadedFrame(), reference, 1000);
}

TEST_F(ChunkDrawingPixelsTest, MergedChunksReadingTheAtlasDrawTheBlockAsUnmergedOnesReadingTheirOwnWeights) {
    ServeLayers();
    AddBlock();
    const std::vector<uint8_t> alone = LoadedFrame();
    // The atlas holds the chunks' weights in its lower right quarter, their edge texels repeated to its left and
    // above it: the blend textures are filtered and clamped at their edges, and the atlas reads alike there.
    const std::vector<uint8_t> weights = WeightTexels();
    const int side = 2 * kLayeredBlendSide;
    std::vector<uint8_t> atlas(size_t{4} * side * side, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int wx = std::max(x - kLayeredBlendSide, 0);
            const int wy = std::max(y - kLayeredBlendSide, 0);
            std::copy_n(&weights[size_t{4} * (wy * kLayeredBlendSide + wx)], 4, &atlas[size_t{4} * (y * side + x)]);
        }
    }
    ASSERT_FALSE(world::ServeTexture(*res, "terrain/land_blend_altas.png", atlas, side, side, "").empty());
    blockWorld.merge = true;
    Restart();
    MergeChunks();
    terrain.atlas = Load("terrain/land_blend_altas.png");
    ASSERT_NE(terrain.atlas, nullptr);
    terrain.placement = {0.5f, 0.5f, 0.5f};
    AddBlock();
    const ChunkLod& first = *terrain.chunks.at({0, 0});
    EXPECT_STREQ(first.GetMaterial()->GetMacro("MERGE_TERRAIN"), "TRUE");
    const std::vector<uint8_t> merged = LoadedFrame();
    EXPECT_EQ(terrain.pool->GetDrawListSize(), 0u);
    int differ = 0, ground = 0;
    for (size_t i = 0; i < alone.size(); i += 4) {
        ground += std::abs(alone[i + 2] - kBackground[2]) > 8 ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            differ += std::abs(alone[i + c] - merged[i + c]) > 2 ? 1 : 0;
    }
    EXPECT_GT(ground, kWidth * kHeight / 5);
    EXPECT_EQ(differ, 0) << "merged and alone the block reads back the same, within the filtering's rounding";
}

// A chunk with water, not in the scene, draws its ground alone into the scene's queue: the frame is numpy's
// picture of its triangles, with no water over them.
class GeometryOnlyPixelsTest : public ChunkPixelsTest {
protected:
    void DrawAfterScene() override {
        if (alone != nullptr)
            alone->RenderGeometryOnly(*scene->GetSceneContext());
    }
    ChunkLod* alone = nullptr;
};

TEST_F(GeometryOnlyPixelsTest, TheGeometryOnlyDrawIsTheGroundOfItsTrianglesWithoutItsWater) {
    auto data = std::make_unique<ChunkData>(1, 1);
    ASSERT_TRUE(data->LoadBytes({kWaterChunk, sizeof(kWaterChunk)}, false));
    alone = new ChunkLod(1, 1, std::move(data));
    alone->SetTerrain(&terrain);
    world::SpaceNode* node = world::SpaceNode::Create("alone");
    node->AttachObject(alone);
    ASSERT_TRUE(alone->InitRendering());
    ASSERT_NE(alone->GetWaterEffect(), nullptr);
    const float viewer[3] = {0.0f, 0.0f, 0.0f};
    alone->UpdateLod(viewer, nullptr, 0);
    alone->UpdateIndices();
    ASSERT_FALSE(alone->GetWaterIndices().empty());
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    const std::vector<uint8_t> pixels = Frame();
    terrain.chunks[{1, 1}] = alone;
    const std::vector<float> reference = Reference("terrain_geometry_only");
    terrain.chunks.clear();
    const testing::BlockComparison result = Compare(pixels, reference);
    EXPECT_GT(result.compared, kWidth * kHeight / 2);
    EXPECT_GT(result.covered, 1000);
    EXPECT_EQ(result.wrong, 0);
    alone = nullptr;
    node->Release();
}

}  // namespace
}  // namespace zubo::terrain
