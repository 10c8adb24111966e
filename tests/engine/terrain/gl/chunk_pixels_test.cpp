// A 3 x 3 block of terrain chunks at mixed levels, drawn by a world scene on llvmpipe, alone and from the
// merged pool, with the terrain's single-layer material or the game's chunk technique blending three
// layers by the chunk's weights: the frame equals numpy's picture of the ground the chunks' index lists cover,
// textured by the layer texture over the shared texture-coordinate grid, so no background shows through a
// stitched seam.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/zubo_device.h"
#include "layered_chunk_fixture.inc"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/render_context.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/terrain/gl/flat_block_picture.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"

namespace zubo::terrain {
namespace {

using world::kHeight;
using world::kWidth;
using world::Line;

constexpr int32_t kGrid = 16;
constexpr float kBackground[3] = {0x10, 0x20, 0x30};
constexpr int kTextureSide = 64;

// The chunks of the block; the shared materials and buffers are the terrain's.
class BlockTerrain final : public IChunkTerrain {
public:
    ChunkLod* FindChunk(int32_t x, int32_t y) override {
        const auto found = chunks.find({x, y});
        return found != chunks.end() ? found->second : nullptr;
    }
    const TerrainMaterials* GetMaterials() const override { return &materials; }
    ChunkVertexPool* GetVertexPool() override { return pool.get(); }

    std::map<std::pair<int32_t, int32_t>, ChunkLod*> chunks;
    TerrainMaterials materials;
    // Set: the chunks draw from the merged pool.
    std::unique_ptr<ChunkVertexPool> pool;
};

class ChunkPixelsTest : public world::ScenePixelsTest {
protected:
    void ServeFiles() override { texturePath = testing::ServeGroundFiles(*res, kTextureSide); }
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(texturePath.empty());
        // The module took the registry's resource files, which has none, when it started: ours serve.
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        TerrainSystem::Instance().Reset();
        TerrainSystem::Instance().EnsureInit();
        const TerrainSystem& system = TerrainSystem::Instance();
        ASSERT_TRUE(terrain.materials.InitTechniques(*renderer, system.IsSinglePassMultiLayer(), 1, false));
        const float scales[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(terrain.materials.InitSharedBuffers(*device::ZuboDevice::GetInstance(), kGrid, scales, false,
                                                        system.UsesHalfFloatVertices(), 0));
        scene->GetEnvironment().backgroundColor = 0xFF102030;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 200.0f);
        static_cast<world::SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({16.0f, 40.0f, -14.0f}, Vector3{0.0f, -1.0f, 0.75f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void TearDown() override {
        RemoveChunks();
        terrain.pool.reset();
        terrain.materials.Release();
        TerrainSystem::Instance().Reset();
        ScenePixelsTest::TearDown();
    }

    void RemoveChunks() {
        for (auto& [key, chunk] : terrain.chunks) {
            scene->RemoveObject(chunk);
            chunk->Release();
        }
        terrain.chunks.clear();
    }
    void MergeChunks() {
        terrain.pool = std::make_unique<ChunkVertexPool>(device::ZuboDevice::GetInstance(),
                                                         TerrainSystem::Instance().UsesHalfFloatVertices(), false);
        terrain.pool->SetParams(kGrid, 0);
    }
    // Levels 16, 8 and 4 in a pattern that puts every pair beside each other.
    void AddBlock() {
        const int32_t halvings[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 3; ++x)
                Add(x, y, halvings[y][x]);
        }
        for (auto& [key, chunk] : terrain.chunks)
            chunk->UpdateIndices();
    }
    // The frame once the layer texture has loaded (over the first frames).
    std::vector<uint8_t> LoadedFrame() {
        for (int frame = 0; frame < 3; ++frame)
            NextFrame();
        return NextFrame();
    }
    // The chunks list their indices again for the next frame, as the terrain does every frame.
    std::vector<uint8_t> NextFrame() {
        for (auto& [key, chunk] : terrain.chunks)
            chunk->UpdateIndices();
        return Frame();
    }

    // A flat chunk of the block at its level (b halved once per threshold the viewer is beyond).
    ChunkLod* Add(int32_t x, int32_t y, int32_t halvings) {
        auto data = std::make_unique<ChunkData>(x, y);
        if (layered) {
            EXPECT_TRUE(data->LoadBytes({kLayeredChunk, sizeof(kLayeredChunk)}, false));
        } else {
            data->InitFlat(kGrid, 1.0f, x, y, 4, "terrain/ground.png");
        }
        EXPECT_NE(data->GetLayerTexture(0).Get(), nullptr) << "the layer texture loads";
        auto* chunk = new ChunkLod(x, y, std::move(data));
        chunk->SetTerrain(&terrain);
        terrain.chunks[{x, y}] = chunk;
        EXPECT_TRUE(scene->AddObject(chunk));
        EXPECT_TRUE(chunk->InitRendering());
        const std::vector<float> thresholds(static_cast<size_t>(halvings), 0.0f);
        const float viewer[3] = {0.0f, 0.0f, 0.0f};
        chunk->UpdateLod(viewer, thresholds.data(), halvings);
        return chunk;
    }

    // numpy's picture of the ground the chunks' emitted triangles cover (flat_block_reference.py); with
    // wholeSquares, of every chunk's whole square, which the emitted triangles must cover too.
    std::vector<float> Reference(const std::string& name, bool wholeSquares = false) {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const std::string inputs = zubo::testing::TempPath(name + "_inputs.txt");
        const float size[2] = {kWidth, kHeight};
        std::ofstream out(inputs);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2) << Line("background", kBackground, 3) << "chunk " << kGrid << " 1\n";
        if (layered)
            out << Line("colours", &kLayerColours[0][0], 9) << "texture " << kLayeredBlendSide << ' '
                << kLayeredBlendSide << ' ' << WeightsFile() << "\n";
        else
            out << "texture " << kTextureSide << ' ' << kTextureSide << ' ' << texturePath << "\n";
        for (const auto& [key, chunk] : terrain.chunks) {
            const Vector3& origin = chunk->GetOrigin();
            if (wholeSquares) {
                const float h = kGrid / 2.0f;
                const float corners[2][9] = {
                    {origin.x - h, 0, origin.z - h, origin.x + h, 0, origin.z - h, origin.x + h, 0, origin.z + h},
                    {origin.x - h, 0, origin.z - h, origin.x + h, 0, origin.z + h, origin.x - h, 0, origin.z + h}};
                out << Line("triangle", corners[0], 9) << Line("triangle", corners[1], 9);
                continue;
            }
            testing::WriteChunkTriangles(out, *chunk, origin);
        }
        out.close();
        return testing::RunFlatBlockReference(inputs, zubo::testing::TempPath(name + "_expected.bin"));
    }

    static testing::BlockComparison Compare(const std::vector<uint8_t>& pixels, const std::vector<float>& reference) {
        return testing::CompareWithBlockPicture(pixels, reference, kBackground);
    }

    // The layered chunk's three solid layers, and its weight maps as texels for the reference (layer 1 in
    // red, layer 2 in green).
    static constexpr float kLayerColours[3][3] = {{200, 40, 40}, {40, 180, 60}, {50, 70, 230}};
    void ServeLayers() {
        for (int i = 0; i < 3; ++i) {
            std::vector<uint8_t> texels(4 * 4 * 4);
            for (size_t t = 0; t < texels.size(); t += 4) {
                for (int c = 0; c < 3; ++c)
                    texels[t + c] = static_cast<uint8_t>(kLayerColours[i][c]);
                texels[t + 3] = 255;
            }
            ASSERT_FALSE(
                world::ServeTexture(*res, "terrain/layer" + std::to_string(i) + ".png", texels, 4, 4, "").empty());
        }
        layered = true;
    }
    std::string WeightsFile() {
        const ChunkData& data = terrain.chunks.begin()->second->GetData();
        std::vector<uint8_t> texels(size_t{4} * kLayeredBlendSide * kLayeredBlendSide, 0);
        for (size_t i = 0; i < texels.size() / 4; ++i) {
            texels[4 * i] = data.GetBlendBuffer(1)[i];
            texels[4 * i + 1] = data.GetBlendBuffer(2)[i];
        }
        const std::string path = zubo::testing::TempPath("terrain_weights.rgba");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
        return path;
    }

    BlockTerrain terrain;
    std::string texturePath;
    bool layered = false;
};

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
    world::ServeSampleFiles(*res, "shader", {"terrain_simple.zfx", "terrain_simple_gl.vs", "terrain_simple_gl.ps"});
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
