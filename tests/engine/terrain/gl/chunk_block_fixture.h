// The chunk pixel suites' fixture: terrain chunks in a world scene on llvmpipe, owned by a terrain whose drawing
// inputs (bake textures, blend atlas, water material) a test sets, and numpy's picture of what they list.
#pragma once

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
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_material.h"
#include "engine/render/i_texture.h"
#include "engine/render/render_context.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/space_node.h"
#include "layered_chunk_fixture.inc"
#include "tests/engine/terrain/drawing_terrain.h"
#include "tests/engine/terrain/gl/flat_block_picture.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/support/null_world.h"

namespace zubo::terrain::testing {

using world::kHeight;
using world::kWidth;
using world::Line;

constexpr int32_t kGrid = 16;
constexpr float kBackground[3] = {0x10, 0x20, 0x30};
constexpr int kTextureSide = 64;

class ChunkPixelsTest : public world::ScenePixelsTest {
protected:
    void ServeFiles() override {
        texturePath = ServeGroundFiles(*res, kTextureSide);
        world::ServeSampleFiles(*res, "shader",
                                {"terrain_simple.zfx", "terrain_simple_gl.vs", "terrain_simple_gl.ps",
                                 "terrain_simple_pbr.zfx", "terrain_simple_pbr_gl.ps"});
    }
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(texturePath.empty());
        // The module took the registry's resource files, which has none, when it started: ours serve.
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&blockWorld));
        Restart();
        scene->GetEnvironment().backgroundColor = 0xFF102030;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 200.0f);
        static_cast<world::SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({16.0f, 40.0f, -14.0f}, Vector3{0.0f, -1.0f, 0.75f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void TearDown() override {
        RemoveChunks();
        terrain.pool.reset();
        terrain.materials.Release();
        for (render::ITexture* texture : loaded)
            texture->Release();
        TerrainSystem::Instance().Reset();
        SetEngineInterface(EngineInterface::kWorld, nullptr);
        ScenePixelsTest::TearDown();
    }

    // The terrain system and the terrain's materials again, after the world's switches.
    void Restart() {
        RemoveChunks();
        terrain.materials.Release();
        TerrainSystem::Instance().Reset();
        TerrainSystem::Instance().EnsureInit();
        const TerrainSystem& system = TerrainSystem::Instance();
        ASSERT_TRUE(terrain.materials.InitTechniques(*renderer, system.IsSinglePassMultiLayer(), 1, false));
        const float scales[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(terrain.materials.InitSharedBuffers(*device::ZuboDevice::GetInstance(), kGrid, scales, false,
                                                        system.UsesHalfFloatVertices(), 0));
        ASSERT_TRUE(terrain.materials.BuildWaterGrid(*device::ZuboDevice::GetInstance(), kGrid, 1.0f, 0.25f));
    }
    void RemoveChunks() {
        for (auto& [key, chunk] : terrain.chunks) {
            scene->RemoveObject(chunk);
            chunk->Release();
        }
        terrain.chunks.clear();
    }
    void MergeChunks() {
        terrain.pool = std::make_unique<ChunkVertexPool>(
            device::ZuboDevice::GetInstance(), TerrainSystem::Instance().UsesHalfFloatVertices(), blockWorld.bake);
        terrain.pool->SetParams(kGrid, 0);
    }
    // A texture of the resource folder, released with the fixture.
    render::ITexture* Load(const char* name) {
        render::ITexture* texture = renderer->LoadTexture(name, -3, 0, 0, nullptr, 0);
        if (texture != nullptr)
            loaded.push_back(texture);
        return texture;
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

    // A flat chunk of the block at its level (b halved once per threshold the viewer is beyond): the fixture's
    // bytes, the layered chunk's when the layers are served, else a flat chunk of the block texture.
    ChunkLod* Add(int32_t x, int32_t y, int32_t halvings, const uint8_t* bytes = nullptr, size_t size = 0) {
        auto data = std::make_unique<ChunkData>(x, y);
        if (bytes != nullptr) {
            EXPECT_TRUE(data->LoadBytes({bytes, size}, false));
        } else if (layered) {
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
    // wholeSquares, of every chunk's whole square, which the emitted triangles must cover too. `extra` adds
    // input lines (the bake texture, a light map, water).
    std::vector<float> Reference(const std::string& name, bool wholeSquares = false, const std::string& extra = "") {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const std::string inputs = zubo::testing::TempPath(name + "_inputs.txt");
        const float size[2] = {kWidth, kHeight};
        std::ofstream out(inputs);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2) << Line("background", kBackground, 3) << "chunk " << kGrid << " 1\n"
            << extra;
        if (layered)
            out << Line("colours", &kLayerColours[0][0], 9) << "texture " << kLayeredBlendSide << ' '
                << kLayeredBlendSide << ' ' << WeightsFile() << "\n";
        else
            out << "texture " << textureSide << ' ' << textureSide << ' ' << texturePath << "\n";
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
            WriteChunkTriangles(out, *chunk, origin, chunk->IsBaked() ? " 1" : "");
        }
        out.close();
        return RunFlatBlockReference(inputs, zubo::testing::TempPath(name + "_expected.bin"));
    }

    static BlockComparison Compare(const std::vector<uint8_t>& pixels, const std::vector<float>& reference) {
        return CompareWithBlockPicture(pixels, reference, kBackground);
    }

    // The layered chunk's three solid layers, and its weight maps as texels for the reference (layer 1 in
    // red, layer 2 in green).
    static constexpr float kLayerColours[3][3] = {{200, 40, 40}, {40, 180, 60}, {50, 70, 230}};
    void ServeLayers() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(
                world::ServeTexture(*res, "terrain/layer" + std::to_string(i) + ".png", Solid(i), 4, 4, "").empty());
        }
        layered = true;
    }
    static std::vector<uint8_t> Solid(int layer, int side = 4) {
        std::vector<uint8_t> texels(size_t{4} * side * side);
        for (size_t t = 0; t < texels.size(); t += 4) {
            for (int c = 0; c < 3; ++c)
                texels[t + c] = static_cast<uint8_t>(kLayerColours[layer][c]);
            texels[t + 3] = 255;
        }
        return texels;
    }
    // The layered chunk's weights as the combined blend texture holds them.
    std::vector<uint8_t> WeightTexels() const {
        const ChunkData& data = terrain.chunks.begin()->second->GetData();
        std::vector<uint8_t> texels(size_t{4} * kLayeredBlendSide * kLayeredBlendSide, 0);
        for (size_t i = 0; i < texels.size() / 4; ++i) {
            texels[4 * i] = data.GetBlendBuffer(1)[i];
            texels[4 * i + 1] = data.GetBlendBuffer(2)[i];
            texels[4 * i + 3] = 255;
        }
        return texels;
    }
    std::string WeightsFile() {
        const std::vector<uint8_t> texels = WeightTexels();
        const std::string path = zubo::testing::TempPath("terrain_weights.rgba");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
        return path;
    }

    SwitchedWorld blockWorld;
    DrawingTerrain terrain;
    // The raw texels the reference stretches over each layered chunk, and their side.
    std::string texturePath;
    int textureSide = kTextureSide;
    bool layered = false;
    std::vector<render::ITexture*> loaded;
};

}  // namespace zubo::terrain::testing
