// A 3 x 3 block of terrain chunks at mixed levels, drawn by a world scene on llvmpipe, alone and from the
// merged pool, with the terrain's single-layer material or the game's chunk technique blending three
// layers by the chunk's weights: the frame equals numpy's picture of the ground the chunks' index lists cover,
// textured by the layer texture over the shared texture-coordinate grid, so no background shows through a
// stitched seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/i_shadow_map.h"
#include "tests/engine/terrain/gl/chunk_block_fixture.h"

namespace zubo::terrain {
namespace {

using testing::ChunkPixelsTest;
using testing::kBackground;
using testing::kGrid;
using world::kHeight;
using world::kWidth;

TEST_F(ChunkPixelsTest, ABlockAtMixedLevelsEqualsNumpysPictureOfItsTriangles) {
    AddBlock();
    const ChunkLod& middle = *terrain.chunks.at({1, 1});
    EXPECT_EQ(middle.GetLevels().own, 16);
    EXPECT_EQ(terrain.chunks.at({2, 0})->GetLevels().own, 4);
    EXPECT_EQ(terrain.chunks.at({2, 0})->GetLevels().sides[3], 8) << "its side towards (1, 0) is stitched to 8";
    ASSERT_NE(middle.GetRenderContext(), nullptr);
    EXPECT_EQ(middle.GetMaterial(), terrain.materials.Get(TerrainMaterial::SingleLayer));
    EXPECT_EQ(middle.GetRenderContext()->GetGeometry().GetRanges().at(0)[1], middle.GetTriangleCount());

    const std::vector<uint8_t> pixels = LoadedFrame();
    const testing::BlockComparison result = Compare(pixels, Reference("terrain_block"));
    EXPECT_GT(result.compared, kWidth * kHeight * 6 / 10);
    EXPECT_GT(result.covered, kWidth * kHeight / 4);
    EXPECT_EQ(result.wrong, 0);
    // No seam leaves a gap: the frame is also the picture of the nine whole squares.
    const testing::BlockComparison whole = Compare(pixels, Reference("terrain_squares", true));
    EXPECT_GT(whole.covered, kWidth * kHeight / 4);
    EXPECT_EQ(whole.wrong, 0);
}

TEST_F(ChunkPixelsTest, AHiddenChunkOrOneWithoutTrianglesIsNotDrawn) {
    ChunkLod* chunk = Add(1, 1, 0);
    chunk->UpdateIndices();
    const std::vector<uint8_t> shown = LoadedFrame();
    EXPECT_GT(Compare(shown, Reference("terrain_one")).covered, 1000);
    chunk->SetVisible(false, false, false);
    const std::vector<uint8_t> hidden = Frame();
    int ground = 0;
    for (size_t i = 0; i < hidden.size(); i += 4)
        ground += std::abs(hidden[i] - kBackground[0]) + std::abs(hidden[i + 2] - kBackground[2]) > 8 ? 1 : 0;
    EXPECT_EQ(ground, 0);
}

TEST_F(ChunkPixelsTest, TheChunkTechniqueBlendsTheLayersByTheChunksWeights) {
    ServeLayers();
    AddBlock();
    const ChunkLod& middle = *terrain.chunks.at({1, 1});
    ASSERT_NE(middle.GetMaterial(), nullptr) << "the chunk's technique loads";
    EXPECT_NE(middle.GetMaterial(), terrain.materials.Get(TerrainMaterial::SingleLayer));
    EXPECT_STREQ(middle.GetMaterial()->GetMacro("TERRAIN_TECH_TYPE"), "TERRAIN_ALPHAMAP_3");
    for (const char* name : {"Tex_blend_all", "Tex_terrain_color0", "Tex_terrain_color1", "Tex_terrain_color2"})
        EXPECT_NE(middle.GetMaterial()->GetTexture(common::HashString(name)), nullptr) << name << " is bound by name";
    const std::vector<uint8_t> pixels = LoadedFrame();
    const testing::BlockComparison result = Compare(pixels, Reference("terrain_layers"));
    EXPECT_GT(result.compared, kWidth * kHeight / 2);
    EXPECT_GT(result.covered, kWidth * kHeight / 5);
    EXPECT_EQ(result.wrong, 0);
}

// The shadow-map manager's switches as a chunk's material is made; maps are never drawn.
class SwitchedShadowMaps final : public render::IShadowMapMgr {
public:
    void Start(bool, bool, bool) override {}
    render::IShadowMap* CreateShadowMap(uint32_t, render::LightBase*) override { return nullptr; }
    void RenderShadowMaps() override {}
    void SetRenderSkip(bool) override {}
    void EnableShadowMap(bool, bool, bool) override {}
    bool IsEnabled() const override { return enabled; }
    bool IsSoft() const override { return soft; }
    bool enabled = false;
    bool soft = false;
};

// A chunk technique declaring SHADOW_MAP_ENABLE (here through the scene's macros, which the chunk materials take
// first): a chunk's material has it on while the shadow maps are on (with the soft switch beside it), off while
// they are off or there is no manager.
TEST_F(ChunkPixelsTest, AChunkMaterialTakesTheShadowMapsSwitches) {
    render::IShadowMapMgr* installed = render::GetShadowMapMgr();
    SwitchedShadowMaps maps;
    ServeLayers();
    terrain.materials.GetLook().extraMacros = {{"SHADOW_MAP_ENABLE", "FALSE"}};
    struct Case {
        render::IShadowMapMgr* manager;
        bool enabled, soft;
        const char* shadow;
        const char* softShadow;
    };
    for (const Case& c : {Case{&maps, true, true, "TRUE", "TRUE"}, Case{&maps, true, false, "TRUE", "FALSE"},
                          Case{&maps, false, true, "FALSE", nullptr}, Case{nullptr, false, false, "FALSE", nullptr}}) {
        maps.enabled = c.enabled;
        maps.soft = c.soft;
        render::SetShadowMapMgr(c.manager);
        const ChunkLod* chunk = Add(1, 1, 0);
        ASSERT_NE(chunk->GetMaterial(), nullptr);
        EXPECT_STREQ(chunk->GetMaterial()->GetMacro("SHADOW_MAP_ENABLE"), c.shadow);
        const char* soft = chunk->GetMaterial()->GetMacro("SHADOW_MAP_ENABLE_SOFT");
        if (c.softShadow != nullptr)
            EXPECT_STREQ(soft, c.softShadow);
        else
            EXPECT_TRUE(soft == nullptr || std::string(soft) == "FALSE") << soft;
        RemoveChunks();
    }
    render::SetShadowMapMgr(installed);
    terrain.materials.GetLook().extraMacros.clear();
}

TEST_F(ChunkPixelsTest, MergedChunksDrawTheSameBlockInOneCallAndLeaveAHiddenOneOut) {
    AddBlock();
    const std::vector<uint8_t> alone = LoadedFrame();
    RemoveChunks();

    MergeChunks();
    AddBlock();
    const ChunkLod& first = *terrain.chunks.at({0, 0});
    EXPECT_EQ(first.GetPoolSlot(), 0);
    EXPECT_EQ(first.GetTriangleCount(), 2u * kGrid * kGrid) << "merged lists are padded to 2 b^2";
    EXPECT_EQ(terrain.pool->GetPageCount(), 1u);
    EXPECT_EQ(terrain.pool->GetDrawListSize(), 9u);
    const uint32_t key = first.GetBatchKey();
    for (const auto& [at, chunk] : terrain.chunks)
        EXPECT_EQ(chunk->GetBatchKey(), key) << "like chunks share their key";
    const std::vector<uint8_t> merged = LoadedFrame();
    EXPECT_EQ(terrain.pool->GetDrawListSize(), 0u) << "the first chunk drew the list";
    const std::vector<render::DrawRange>& ranges = first.GetRenderContext()->GetGeometry().GetRanges();
    ASSERT_EQ(ranges.size(), 1u) << "nine consecutive slots make one range";
    EXPECT_EQ(ranges[0][1], 9u * 2 * kGrid * kGrid);
    EXPECT_EQ(ranges[0][4], 0u);
    int differ = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        differ += std::abs(alone[i] - merged[i]) > 1 ? 1 : 0;
    EXPECT_EQ(differ, 0) << "merged and alone the block reads back the same";

    // The middle chunk hidden: the batch splits around its slot and its square shows the background.
    ChunkLod& middle = *terrain.chunks.at({1, 1});
    middle.SetVisible(false, false, false);
    const std::vector<uint8_t> holed = NextFrame();
    ASSERT_EQ(first.GetRenderContext()->GetGeometry().GetRanges().size(), 2u);
    terrain.chunks.erase({1, 1});
    const testing::BlockComparison result = Compare(holed, Reference("terrain_holed", true));
    terrain.chunks[{1, 1}] = &middle;
    EXPECT_GT(result.covered, kWidth * kHeight / 5);
    EXPECT_EQ(result.wrong, 0);
}

}  // namespace
}  // namespace zubo::terrain
