// The terrain pass over a 7 x 7 block of 16-cell chunks drawn by a world scene through the render module on
// llvmpipe, merged into the vertex pool with the ring beyond the middle chunk baked, against a plain GL loop on a
// context of its own drawing the same index lists, one call a chunk. Each reports its draw calls a frame; both
// wait for the frame's drawing to finish. Run pinned to one core (taskset -c N), with
// --benchmark_enable_random_interleaving=true to alternate them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/render_module_window.h"
#include "engine/device/zubo_device.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/file_system.h"
#include "engine/game/res_file_system.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/draw_statistics.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/terrain/drawing_terrain.h"

namespace {

using namespace zubo;
using namespace zubo::gl;

constexpr int kSize = 256;
constexpr int32_t kGrid = 16;
// Chunks on either side of the middle one: 2 x 3 + 1 = 7 a side, 49 in all.
constexpr int32_t kRadius = 3;
// BMP rows are padded to a multiple of 4 bytes. 64 x 3 = 192 already is one, so BlockPicture
// writes no padding; another width might need it.
constexpr int kTextureSide = 64;

// A 64 x 64 texture of 16-texel blocks, as a 24-bit BMP (rows bottom-up, blue first) the image library reads.
std::string BlockPicture() {
    const uint32_t pixels = kTextureSide * kTextureSide * 3;
    // The 14-byte file header and the 40-byte picture header. Fields not set below stay zero,
    // which for the compression field means plain pixels.
    std::string bmp(54, '\0');
    // Writes a number low byte first, as BMP stores it: the file size, 54 + 12,288 = 12,342 or
    // 0x3036, becomes 36 30 00 00.
    const auto put = [&bmp](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, 54 + pixels, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kTextureSide, 4);
    put(22, kTextureSide, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixels, 4);
    // A positive height in the header means that the bottom row comes first, so y counts down.
    for (int y = kTextureSide - 1; y >= 0; --y) {
        // Blue alternates like a chessboard, green follows the block's row and red its column. The
        // texel at x 20, y 40 is in column 1, row 2: an odd sum, so blue 40, green 180, red 120.
        // The largest value is 60 + 60 x 3 = 240, which fits a byte.
        for (int x = 0; x < kTextureSide; ++x)
            bmp += {static_cast<char>((x / 16 + y / 16) % 2 == 0 ? 220 : 40), static_cast<char>(60 + 60 * (y / 16)),
                    static_cast<char>(60 + 60 * (x / 16))};
    }
    return bmp;
}

// The sample's shaders and the block texture in a resource folder of its own.
std::string ResourceFolder() {
    // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
    // literal. An empty path is returned when the folder can't be made.
    char pattern[] = "/tmp/bench-terrain-draw-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return {};
    const std::filesystem::path folder(pattern), sample(ZUBO_SAMPLE_RES);
    for (const char* file :
         {"common/shader/simpletech.zfx", "common/shader/simpletech_sp.zfx", "common/shader/simpletech_gl.vs",
          "common/shader/simpletech_gl.ps", "common/shader/macro_const.xml", "shader/terrain_simple.zfx",
          "shader/terrain_simple_gl.vs", "shader/terrain_simple_gl.ps"}) {
        // Several files share a folder; this does nothing when it is already there.
        std::filesystem::create_directories((folder / file).parent_path());
        std::filesystem::copy_file(sample / file, folder / file);
    }
    std::filesystem::create_directories(folder / "terrain");
    // The stream is a temporary, closed at the end of this statement, so the picture is complete
    // before the path is handed out.
    std::ofstream(folder / "terrain" / "ground.bmp", std::ios::binary) << BlockPicture();
    return folder.string();
}

// The render module's renderer on a window of its own over the resource folder, a world scene and its camera
// high over the block.
struct TerrainScene {
    // Sets things up in order of need: the resource files, the window that reads through them, the
    // interfaces, then the scene, camera and block. If the window isn't ready it returns early
    // with ready false and no scene; no chunks exist then, so the destructor's loop never uses the
    // null scene.
    TerrainScene() {
        folder = ResourceFolder();
        game::FileSystem::Res().Renew()->Init("", {{"os", "discrete", folder, 0}});
        resFiles = std::make_unique<game::ResFileSystem>(game::FileSystem::Res());
        resFiles->SetCacheEnabled(false);
        SetEngineInterface(EngineInterface::kResFileSystem, resFiles.get());
        view = std::make_unique<bench::RenderModuleWindow>(kSize, kSize, "bench-terrain-draw", resFiles.get());
        if (!view->Ready())
            return;
        renderer = &view->Renderer();
        worldSwitches.merge = worldSwitches.bake = true;
        SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&worldSwitches));
        render::TextureMgr::Instance().SetEngineServices(resFiles.get(), nullptr, nullptr);
        scene = std::make_unique<world::Scene>(1, 2, 3);
        camera = scene->CreateCamera(true);
        camera->SetPerspective(60.0f, 1.0f, 1.0f, 500.0f);
        // The view line from height 70 and depth -60 falls 1 for each 0.8 forward, so it meets the
        // ground at depth -60 + 56 = -4, close to the middle of the block.
        static_cast<world::SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 70.0f, -60.0f}, Vector3{0.0f, -1.0f, 0.8f}.Normalized(), {0.0f, 1.0f, 0.0f});
        ready = MakeBlock();
    }
    // Takes things down from the users to what they use: the chunks, then the pool, materials and
    // texture they share, then the scene, and then the window that owns the renderer. The folder
    // goes last.
    ~TerrainScene() {
        for (auto& [at, chunk] : terrain.chunks) {
            scene->RemoveObject(chunk);
            chunk->Release();
        }
        terrain.pool.reset();
        terrain.materials.Release();
        // Null when MakeBlock stopped before loading the texture or was never reached.
        if (terrain.bake[0] != nullptr)
            terrain.bake[0]->Release();
        terrain::TerrainSystem::Instance().Reset();
        scene.reset();
        view.reset();
        // The registered interfaces are plain pointers to members of this struct, so they are
        // cleared before those members are destroyed.
        ClearEngineInterfaces();
        game::FileSystem::Res().Renew();
        std::filesystem::remove_all(folder);
    }

    // Builds the shared terrain state first and then the 49 chunks that draw with it. Stops with
    // false at the first step that fails; the destructor clears up whatever was made by then.
    bool MakeBlock() {
        terrain::TerrainSystem& system = terrain::TerrainSystem::Instance();
        system.Reset();
        system.EnsureInit();
        device::ZuboDevice* device = device::ZuboDevice::GetInstance();
        const float scales[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        if (!terrain.materials.InitTechniques(*renderer, system.IsSinglePassMultiLayer(), 1, false) ||
            !terrain.materials.InitSharedBuffers(*device, kGrid, scales, true, system.UsesHalfFloatVertices(), 0))
            return false;
        // Gets the same grid size and half-float switch as the shared buffers above; keep the two
        // in step.
        terrain.pool = std::make_unique<terrain::ChunkVertexPool>(device, system.UsesHalfFloatVertices(), true);
        terrain.pool->SetParams(kGrid, 0);
        terrain.bake[0] = renderer->LoadTexture("terrain/ground.bmp", -3, 0, 0, nullptr, 0);
        // The viewer over the middle chunk: the ring beyond half a chunk draws baked.
        const float viewer[3] = {0.0f, 1.0f, 0.0f};
        for (int32_t y = -kRadius; y <= kRadius; ++y) {
            for (int32_t x = -kRadius; x <= kRadius; ++x) {
                auto data = std::make_unique<terrain::ChunkData>(x, y);
                data->InitFlat(kGrid, 1.0f, x, y, 4, "terrain/ground.bmp");
                auto* chunk = new terrain::ChunkLod(x, y, std::move(data));
                chunk->SetTerrain(&terrain);
                // Recorded before the steps that can fail, so that the destructor also releases a
                // chunk that stops the set-up.
                terrain.chunks[{x, y}] = chunk;
                if (!scene->AddObject(chunk) || !chunk->InitRendering())
                    return false;
                chunk->UpdateLod(viewer, nullptr, 0);
            }
        }
        // Checks that the block has the mix to be measured: the neighbour at (1, 0) baked, the
        // middle chunk not. Otherwise ready stays false and both benchmarks are skipped instead of
        // timing something else. Both places are within the radius, so at() finds them.
        return terrain.chunks.at({1, 0})->IsBaked() && !terrain.chunks.at({0, 0})->IsBaked();
    }

    // One frame of the scene, its drawing finished; the frame's draw calls.
    uint32_t Frame() {
        // The chunks' index updates come before the scene's update and drawing, and count in the
        // measured frame; the plain loop builds its lists before its timing.
        for (auto& [at, chunk] : terrain.chunks)
            chunk->UpdateIndices();
        scene->Update();
        uint32_t draws = 0;
        // Both callbacks capture locals by reference, which is sound as long as they run before
        // Frame returns. The count is 0 if the second one isn't run.
        view->Frame([&] { scene->Render(0, 0, 0, 1.0f); }, [&] { draws = render::GetFrameDrawStatistics().drawCalls; });
        return draws;
    }

    std::string folder;
    std::unique_ptr<game::ResFileSystem> resFiles;
    std::unique_ptr<bench::RenderModuleWindow> view;
    // Borrowed from the window, which owns it; null until the window is ready.
    render::Renderer* renderer = nullptr;
    terrain::testing::SwitchedWorld worldSwitches;
    std::unique_ptr<world::Scene> scene;
    world::ICamera* camera = nullptr;
    terrain::testing::DrawingTerrain terrain;
    bool ready = false;
};

// Made by the first benchmark and torn down in main, while the engine's own singletons still live.
std::unique_ptr<TerrainScene> sharedScene;

// Built on first use, so a run whose filter leaves out both benchmarks opens no window. A scene
// that failed to set up is kept as well: its ready flag makes each benchmark skip, and the set-up
// isn't tried again.
TerrainScene& SharedScene() {
    if (sharedScene == nullptr)
        sharedScene = std::make_unique<TerrainScene>();
    return *sharedScene;
}

void BM_TerrainPassMergedAndBaked(benchmark::State& state) {
    TerrainScene& scene = SharedScene();
    if (!scene.ready) {
        state.SkipWithError("no renderer or no terrain block");
        return;
    }
    uint32_t draws = 0;
    // Each frame overwrites the count, so the counter reports the last frame's draw calls, not a
    // sum.
    for (auto _ : state)
        draws = scene.Frame();
    state.counters["draw_calls"] = draws;
}
BENCHMARK(BM_TerrainPassMergedAndBaked)->Unit(benchmark::kMillisecond);

// The two attribute names must match those bound to locations 0 and 1 before the program is
// linked.
constexpr const char* kRawVertex = R"(#version 120
attribute vec3 position;
attribute vec2 texcoord;
uniform mat4 transform;
varying vec2 uv;
void main() { gl_Position = transform * vec4(position, 1.0); uv = texcoord; })";
constexpr const char* kRawPixel = R"(#version 120
uniform sampler2D ground;
varying vec2 uv;
void main() { gl_FragColor = texture2D(ground, uv); })";

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = GL.glCreateShader(kind);
    GL.glShaderSource(shader, 1, &source, nullptr);
    GL.glCompileShader(shader);
    return shader;
}

// The same chunks' lists on a context of its own: one vertex buffer and one index buffer a chunk, the block
// texture, one draw call a chunk.
void BM_PlainGLChunkLoop(benchmark::State& state) {
    // Reads its geometry, levels and camera from the shared scene, so both benchmarks draw the
    // same ground from the same view.
    TerrainScene& scene = SharedScene();
    if (!scene.ready) {
        state.SkipWithError("no renderer or no terrain block");
        return;
    }
    GLContextMgr& contexts = GLContextMgr::Instance();
    // The library may call this function several times to settle on an iteration count. Being
    // static, the context is made once and used again; the program, buffers and texture are made
    // and deleted in each call.
    static const uint32_t own = contexts.CreateContext(contexts.GetMainContextId());
    if (own == 0 || !contexts.MakeCurrent(own)) {
        state.SkipWithError("no second context");
        return;
    }
    const GLuint program = GL.glCreateProgram();
    GL.glAttachShader(program, Compile(GL_VERTEX_SHADER, kRawVertex));
    GL.glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kRawPixel));
    // Attribute locations take effect at linking, so both are bound before glLinkProgram.
    GL.glBindAttribLocation(program, 0, "position");
    GL.glBindAttribLocation(program, 1, "texcoord");
    GL.glLinkProgram(program);
    struct Chunk {
        GLuint vertices;
        GLuint indices;
        GLsizei count;
    };
    std::vector<Chunk> chunks;
    for (auto& [at, lod] : scene.terrain.chunks) {
        const std::vector<float>& positions = lod->GetData().GetPositions();
        std::vector<float> vertices;
        for (size_t i = 0; i < positions.size() / 3; ++i) {
            // Vertices run row by row, 17 to a row: vertex 20 is column 3, row 1, with texture
            // coordinates 3/16 = 0.1875 and 1/16 = 0.0625.
            const int32_t col = static_cast<int32_t>(i) % (kGrid + 1), row = static_cast<int32_t>(i) / (kGrid + 1);
            // Adds the chunk's origin to x and z, so the vertices are in world space and one
            // transform, set once, serves all the chunks. Five floats make the 20-byte stride used
            // when drawing.
            vertices.insert(vertices.end(), {positions[3 * i] + lod->GetOrigin().x, positions[3 * i + 1],
                                             positions[3 * i + 2] + lod->GetOrigin().z, static_cast<float>(col) / kGrid,
                                             static_cast<float>(row) / kGrid});
        }
        // The chunk's own list at its level, without the merged pool's page offset.
        std::vector<uint16_t> list;
        terrain::BuildLodIndices(kGrid, lod->GetLevels(), 0, list);
        Chunk made{0, 0, static_cast<GLsizei>(list.size())};
        GL.glGenBuffers(1, &made.vertices);
        GL.glBindBuffer(GL_ARRAY_BUFFER, made.vertices);
        GL.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
        GL.glGenBuffers(1, &made.indices);
        GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.indices);
        GL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * 2), list.data(), GL_STATIC_DRAW);
        chunks.push_back(made);
    }
    // 64 x 64 x 4 = 16,384 bytes, all 200: an even grey of the same size as the terrain's picture.
    std::vector<uint8_t> texels(size_t{4} * kTextureSide * kTextureSide, 200);
    GLuint texture = 0;
    GL.glGenTextures(1, &texture);
    GL.glBindTexture(GL_TEXTURE_2D, texture);
    // The default filter expects mipmaps. Only level 0 is uploaded, so without this the texture
    // would be incomplete and sample as black.
    GL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // View first, then projection, for points multiplied from the left. Uploaded below without
    // transposing, the matrix's rows are read as GLSL columns, which suits the shader's transform
    // * vec4.
    const Matrix transform =
        scene.camera->GetRenderCamera()->GetViewMatrix() * scene.camera->GetRenderCamera()->GetProjection(false);
    // glUniformMatrix4fv writes to the program in use, so this comes first. The sampler is left at
    // its initial 0, the texture unit the texture is bound to.
    GL.glUseProgram(program);
    GL.glUniformMatrix4fv(GL.glGetUniformLocation(program, "transform"), 1, 0, transform.Data());
    GL.glEnable(GL_DEPTH_TEST);
    GL.glViewport(0, 0, kSize, kSize);
    for (auto _ : state) {
        GL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Chunk& chunk : chunks) {
            // glVertexAttribPointer records the buffer bound at the time of the call, so each
            // chunk binds its own first and then sets both pointers again.
            GL.glBindBuffer(GL_ARRAY_BUFFER, chunk.vertices);
            GL.glEnableVertexAttribArray(0);
            GL.glEnableVertexAttribArray(1);
            GL.glVertexAttribPointer(0, 3, GL_FLOAT, 0, 20, nullptr);
            // The texture coordinates start 12 bytes in, after the three floats of the position.
            GL.glVertexAttribPointer(1, 2, GL_FLOAT, 0, 20, reinterpret_cast<const void*>(12));
            GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunk.indices);
            GL.glDrawElements(GL_TRIANGLES, chunk.count, GL_UNSIGNED_SHORT, nullptr);
        }
        // Waits until the drawing is done; otherwise the loop would time little more than handing
        // over the commands.
        GL.glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(chunks.size());
    // Deleted while this context is still current, since the names were made in it.
    for (const Chunk& chunk : chunks) {
        GL.glDeleteBuffers(1, &chunk.vertices);
        GL.glDeleteBuffers(1, &chunk.indices);
    }
    GL.glDeleteTextures(1, &texture);
    GL.glDeleteProgram(program);
    // Makes the main context current again for the scene's next frame, which may follow directly
    // when the benchmarks are interleaved.
    contexts.MakeCurrent(contexts.GetMainContextId());
}
BENCHMARK(BM_PlainGLChunkLoop)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out in place of BENCHMARK_MAIN to leave room for the reset after the run. Left to static
// destruction, the scene could go after singletons that its destructor calls.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Stops on an unknown option before any benchmark runs, so no scene exists yet that would need
    // taking down.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does nothing if neither terrain benchmark ran and no scene was made.
    sharedScene.reset();
    return 0;
}
