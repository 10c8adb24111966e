// A terrain read from Python's files (tests/fixtures/terrain/make_terrain_folder.py) by the terrain system for a
// world scene on llvmpipe: its chunks stream in around viewer 0 and the scene's frame draws them as numpy
// pictures the triangles they list (flat_block_reference.py); its water material's document, saved by the
// real material, passes xmllint and reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/game/async_loader.h"
#include "engine/render/i_material.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain.h"
#include "engine/terrain/terrain_system.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/terrain/gl/flat_block_picture.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/support/command_output.h"

namespace zubo::terrain {
namespace {
namespace object_pixels {

using world::kHeight;
using world::kWidth;
using world::Line;

// Chunks of 4 cells of 4 units: few triangles for numpy to picture.
constexpr int32_t kGrid = 4;
// Numpy is told this cell size and kGrid in the "chunk" line, so both must match the --unit and
// --dimension the terrain is made with. One chunk is 4 x 4 = 16 units wide.
constexpr int32_t kCell = 4;
// Red, green and blue of the scene's background as SetUp sets it: 0xFF102030 is opaque 16, 32, 48.
// The two must change together, as covered pixels are told from the rest by their difference from
// this colour.
constexpr float kBackground[3] = {0x10, 0x20, 0x30};
constexpr int kTextureSide = 64;

// A water technique that draws in one colour.
constexpr char kWaterEffect[] = R"(matrix4 WorldViewProjection : WorldViewProjection;
technique WaterTech {
    pass Water {
        CullMode = CullNone;
        EnableAlphaBlend = false;
        VertexShader = "test_water.vs" vs_3_0 VSMain;
        PixelShader = "test_water.ps" ps_3_0 PSMain;
    }
})";
// The effect asks for test_water.vs, but the source is stored as test_water_gl.vs, the same naming
// the simple technique's files follow.
constexpr char kWaterVertex[] = R"(POSITION in vec3 corner;
uniform mat4 WorldViewProjection;
void VSMain() { gl_Position = WorldViewProjection * vec4(corner, 1.0); })";
constexpr char kWaterPixel[] = R"(precision mediump float;
void PSMain() { gl_FragColor = vec4(0.2, 0.4, 0.8, 1.0); })";

// A scene fixture with a running loader and the terrain system around it. A test loads a terrain,
// streams frames until nothing is pending, and only then asks for the reference, which is built
// from the chunks loaded at that moment.
class TerrainPixelsTest : public world::ScenePixelsTest {
protected:
    // Runs within the base SetUp: texturePath is already checked right after that call.
    void ServeFiles() override {
        texturePath = testing::ServeGroundFiles(*res, kTextureSide);
        res->Write("shader/test_water.zfx", kWaterEffect, 0);
        res->Write("shader/test_water_gl.vs", kWaterVertex, 0);
        res->Write("shader/test_water_gl.ps", kWaterPixel, 0);
    }
    void SetUp() override {
        ScenePixelsTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the scene and camera are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_FALSE(texturePath.empty());
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        SetEngineInterface(EngineInterface::kD3DDevice, registry.GetInterface("ID3DDevice_1.2"));
        SetEngineInterface(EngineInterface::kAsyncLoader, static_cast<game::IAsyncLoader*>(&loader));
        loader.Start(nullptr);
        // The system is one instance for the whole process, so it is reset at both ends of a test
        // and no terrain state passes from one test to the next.
        TerrainSystem::Instance().Reset();
        scene->GetEnvironment().backgroundColor = 0xFF102030;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 200.0f);
        // The camera looks at the origin: from (0, 40, -30) along (0, -1, 0.75), 40 steps down
        // bring y to 0 and z to -30 + 30 = 0. That is 50 units away, well inside the 1 to 200 clip
        // range.
        static_cast<world::SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 40.0f, -30.0f}, Vector3{0.0f, -1.0f, 0.75f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void TearDown() override {
        // Null when SetUp stopped early or a load failed. The terrain goes first, while the loader
        // still runs and the scene it was loaded for still exists; the base takes the scene down
        // last.
        if (terrain != nullptr)
            terrain->Release();
        terrain = nullptr;
        loader.Stop();
        TerrainSystem::Instance().Reset();
        ScenePixelsTest::TearDown();
    }

    // Python's terrain in the resource folder, read for the scene.
    Terrain* LoadTerrain(const std::string& options) {
        const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_TERRAIN_FOLDER_SCRIPT " " +
                                    res->folder.path + " terrain/land " + options;
        // A function that returns a value cannot use ASSERT, so a failed script is only noted here
        // and the callers stop on a null terrain.
        EXPECT_EQ(std::system(command.c_str()), 0);
        terrain = static_cast<Terrain*>(TerrainSystem::Instance().LoadTerrain("terrain/land.ter", *scene));
        return terrain;
    }
    // Frames until the terrain's loads have arrived and its textures loaded.
    std::vector<uint8_t> StreamedFrame() {
        // Each turn draws a frame and then sleeps, giving pending loads time to finish. The bound
        // turns a load that never arrives into a failed expectation after at least two seconds
        // instead of a hang.
        for (int frame = 0; frame < 2000 && !terrain->GetLoadingTasks().empty(); ++frame) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(terrain->GetLoadingTasks().empty());
        // An empty task list speaks for the terrain's own loads only; these frames are thrown away
        // so that textures first asked for while drawing can arrive before the frame that is
        // compared.
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        return Frame();
    }
    // numpy's picture of the triangles the loaded chunks list, textured once across each chunk.
    std::vector<float> Reference() {
        // The matrices come from the camera that drew the frame, so it must not move between the
        // frame and this call.
        render::ICameraBase& view = *camera->GetRenderCamera();
        const std::string inputs = zubo::testing::TempPath("terrain_object_inputs.txt");
        const float size[2] = {kWidth, kHeight};
        std::ofstream out(inputs);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2) << Line("background", kBackground, 3) << "chunk " << kGrid << ' ' << kCell << "\n"
            << "texture " << kTextureSide << ' ' << kTextureSide << ' ' << texturePath << "\n";
        for (const auto& [key, chunk] : terrain->GetLoadedChunks())
            testing::WriteChunkTriangles(out, *chunk, chunk->GetPlacement());
        // The script is another process: without closing, the last buffered lines might not be in
        // the file when it reads them.
        out.close();
        return testing::RunFlatBlockReference(inputs, zubo::testing::TempPath("terrain_object_expected.bin"));
    }

    std::string texturePath;
    game::AsyncLoader loader;
    Terrain* terrain = nullptr;
};

TEST_F(TerrainPixelsTest, TheStreamedChunksDrawInTheScenesFrameAsNumpysPicture) {
    ASSERT_NE(LoadTerrain("--flat --dimension 4 --unit 4 --radius 2 --texture terrain/ground.png"), nullptr);
    EXPECT_EQ(scene->GetSceneTerrain(), static_cast<world::ISceneTerrain*>(terrain));
    // Viewer 0 keeps the 3 x 3 chunks around the origin.
    ASSERT_TRUE(terrain->SetViewerDistance(0, 20.0f));
    terrain->SetViewerPosition(0, {0.0f, 0.0f, 0.0f});
    const std::vector<uint8_t> pixels = StreamedFrame();
    // Fatal, because the next line dereferences chunk (0, 0).
    ASSERT_EQ(terrain->GetCount(), 9);
    const ChunkLod& middle = *terrain->GetChunk(0, 0);
    // As many cells per side as the grid has, so the chunk is drawn at full detail.
    EXPECT_EQ(middle.GetLevels().own, kGrid) << "within the first distance";
    ASSERT_NE(middle.GetRenderContext(), nullptr);
    const testing::BlockComparison result = testing::CompareWithBlockPicture(pixels, Reference(), kBackground);
    // Without these two floors the last check could pass on nothing: pixels numpy is unsure of are
    // skipped, and a frame of bare background would have no wrong channels against an equally bare
    // picture.
    EXPECT_GT(result.compared, kWidth * kHeight / 2);
    EXPECT_GT(result.covered, kWidth * kHeight / 4);
    EXPECT_EQ(result.wrong, 0);
}

TEST_F(TerrainPixelsTest, TheWaterMaterialsDocumentPassesXmllintAndReadsBack) {
    ASSERT_NE(LoadTerrain("--flat --radius 0 --texture terrain/ground.png --water 0.5 "
                          "--water-effect shader/test_water.zfx"),
              nullptr);
    render::IMaterial* water = terrain->GetWaterMaterial();
    ASSERT_NE(water, nullptr);
    // A value to recognise after the round trip; it has to be set before Save to reach the
    // document.
    water->SetAlphaRef(77);
    // Inside the resource folder, so that the saved terrain can be loaded again by the resource
    // name "saved/land".
    const std::filesystem::path saved = std::filesystem::path(res->folder.path) / "saved" / "land";
    std::filesystem::create_directories(saved.parent_path());
    terrain->Save(saved.string().c_str());
    // Save takes a base path without extension and the water document's name is that path plus
    // "_water.mtg".
    const std::string document = saved.string() + "_water.mtg";
    ASSERT_TRUE(std::filesystem::exists(document));
    EXPECT_EQ(std::system((std::string(ZUBO_XMLLINT) + " --noout " + document).c_str()), 0);
    const std::string text = zubo::testing::CommandOutput("cat " + document);
    EXPECT_NE(text.find("<ZuboWater"), std::string::npos) << text;
    EXPECT_NE(text.find("test_water.zfx::WaterTech"), std::string::npos) << text;
    // The first terrain is released before its pointer is overwritten; TearDown then releases the
    // reloaded one, or nothing if the reload gave null.
    terrain->Release();
    terrain = static_cast<Terrain*>(TerrainSystem::Instance().LoadTerrain("saved/land", *scene));
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(terrain->GetWaterMaterial(), nullptr);
    EXPECT_EQ(terrain->GetWaterMaterial()->GetAlphaRef(), 77) << "the document's settings";
}

}  // namespace object_pixels
}  // namespace
}  // namespace zubo::terrain
