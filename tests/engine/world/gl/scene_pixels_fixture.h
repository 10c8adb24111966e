// The scene pixel suites' fixture: a window on llvmpipe, the render module's renderer over a resource folder
// of our own, a world scene and its camera, and one frame read back top row first.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/renderer.h"
#include "engine/render/module/render_module.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/scene/scene.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/material/res_folder.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using namespace gl;

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// Flat faces lit by the scene's directional light (its record's colour row 1 and direction row 3) over the
// scene's ambient colour; depth-tested so that only the faces towards the camera show.
constexpr char kEffect[] = R"(matrix4 World : World;
matrix4 WorldViewProjection : WorldViewProjection;
float4 Ambient : Ambient;
float4 DirLightAttr[5] : DirLightAttr;
technique Main {
    pass Lit {
        EnableZTest = true;
        EnableZWritable = true;
        CullMode = CullNone;
        EnableAlphaBlend = false;
        VertexShader = "cube.vs" vs_3_0 VSMain;
        PixelShader = "cube.ps" ps_3_0 PSMain;
    }
})";
constexpr char kVertexShader[] = R"(POSITION in vec3 position;
NORMAL in vec3 normal;
uniform mat4 World;
uniform mat4 WorldViewProjection;
varying vec3 worldNormal;
void VSMain() {
    gl_Position = WorldViewProjection * vec4(position, 1.0);
    worldNormal = (World * vec4(normal, 0.0)).xyz;
})";
constexpr char kPixelShader[] = R"(precision highp float;
uniform vec4 Ambient;
uniform vec4 DirLightAttr[5];
varying vec3 worldNormal;
void PSMain() {
    float lit = max(dot(normalize(worldNormal), -DirLightAttr[3].xyz), 0.0);
    gl_FragColor = vec4(clamp(Ambient.rgb + DirLightAttr[1].rgb * lit, 0.0, 1.0), 1.0);
})";

std::string Line(const char* name, const float* values, size_t count) {
    std::ostringstream line;
    line.precision(9);
    line << name;
    for (size_t i = 0; i < count; ++i)
        line << ' ' << values[i];
    return line.str() + "\n";
}

// A 4 x 4 uncompressed DDS of one colour (B8G8R8A8 texels).
inline std::string SolidDds(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint32_t header[32] = {};
    header[0] = 0x20534444;  // "DDS "
    header[1] = 124;
    header[2] = 0x100F;
    header[3] = 4;
    header[4] = 4;
    header[5] = 16;
    header[19] = 32;
    header[20] = 0x41;
    header[22] = 32;
    header[23] = 0x00FF0000;
    header[24] = 0x0000FF00;
    header[25] = 0x000000FF;
    header[26] = 0xFF000000;
    header[27] = 0x1000;
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    for (int i = 0; i < 16; ++i)
        bytes += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
    return bytes;
}

// The scene's fog switched on (mode 2) of the type (4 linear, 2 exponential, 3 squared) from start to end,
// in the colour (ARGB).
inline FogInfo& SetSceneFog(Scene& scene, int32_t type, uint32_t color, float start, float end) {
    FogInfo& fog = scene.GetEnvironment().fog;
    fog.type = type;
    fog.mode = 2;
    fog.SetColor(color);
    fog.SetStart(start);
    fog.end = end;
    return fog;
}

// The sample's files of the names in a folder of its resources, served in the same folder, and the
// game's macro values among them, which the render module reads before our files are served: every
// switch of the simple technique reaches its shaders as 0 or 1.
inline void ServeSampleFiles(render::material_test::ResFolder& res, const std::string& folder,
                             std::initializer_list<const char*> names) {
    for (const std::string name : names) {
        std::ifstream in(std::string(ZUBO_SAMPLE_RES) + "/" + folder + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        res.Write(folder + "/" + name, text.str(), 0);
        if (name == "macro_const.xml")
            render::MacroConstTable::Instance().LoadFromBuffer(text.str().data(), text.str().size());
    }
}

// Files of this suite's fixtures folder served in the folder; a shader stage's "name.vs" or "name.ps" as
// the OpenGL stage "name_gl.vs" or "name_gl.ps" that its effect's stage names lead to.
inline void ServeFixtureFiles(render::material_test::ResFolder& res, const std::string& folder,
                              std::initializer_list<const char*> names) {
    for (const std::string name : names) {
        std::ifstream in(std::string(ZUBO_WORLD_GL_TESTS) + "/fixtures/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        std::string stored = folder + "/" + name;
        if (stored.ends_with(".vs") || stored.ends_with(".ps"))
            stored.insert(stored.size() - 3, "_gl");
        res.Write(stored, text.str(), 0);
    }
}

// The texels (RGBA, top row first) as a raw file for numpy, and as the picture ImageMagick's convert writes
// of them with the options (its kind following the name's extension), served under the name; the raw
// file's path, empty on failure.
inline std::string ServeTexture(render::material_test::ResFolder& res, const std::string& name,
                                const std::vector<uint8_t>& texels, int width, int height, const std::string& options) {
    const std::filesystem::path path(name);
    const std::string raw = zubo::testing::TempPath(path.stem().string() + "_texels.rgba");
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(texels.data()), static_cast<std::streamsize>(texels.size()));
    const std::string picture = zubo::testing::TempPath(path.filename().string());
    const std::string command = std::string(ZUBO_CONVERT) + " -size " + std::to_string(width) + "x" +
                                std::to_string(height) + " -depth 8 rgba:" + raw + " " + options + picture;
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream file(picture, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    res.Write(name, bytes.str(), 0);
    return raw;
}

// The picture a numpy script of this folder composes from the inputs file: float32 RGBA per pixel of the
// window, top row first (empty values, and a failure, when the script fails).
inline std::vector<float> RunPictureReference(const char* script, const std::string& inputs,
                                              const std::string& expected) {
    const std::string command =
        std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_WORLD_GL_TESTS "/" + script + " " + inputs + " " + expected;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<float> reference(size_t{4} * kWidth * kHeight);
    std::ifstream in(expected, std::ios::binary);
    in.read(reinterpret_cast<char*>(reference.data()), static_cast<std::streamsize>(reference.size() * sizeof(float)));
    EXPECT_TRUE(in.good());
    return reference;
}

// How a frame compares with lit_cube_reference.py's picture: the pixels compared (away from the faces'
// edges), those on the cube, and the channels more than a level off (the background colour off the cube).
struct LitCubeComparison {
    int compared = 0;
    int covered = 0;
    int wrong = 0;
};

inline LitCubeComparison CountAgainstLitCube(const std::vector<uint8_t>& pixels, const std::vector<float>& reference,
                                             const float (&background)[3]) {
    LitCubeComparison result;
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++result.compared;
        const bool onCube = reference[i] + reference[i + 1] + reference[i + 2] > 0.0f;
        result.covered += onCube ? 1 : 0;
        for (int c = 0; c < 3; ++c) {
            const float want = onCube ? reference[i + c] : background[c];
            result.wrong += std::abs(static_cast<float>(pixels[i + c]) - want) > 1.0f ? 1 : 0;
        }
    }
    return result;
}

// The frame against lit_cube_reference.py's picture: within a level on the cube, the background colour off it.
inline void ExpectTheLitCube(const std::vector<uint8_t>& pixels, const std::vector<float>& reference,
                             const float (&background)[3]) {
    const LitCubeComparison result = CountAgainstLitCube(pixels, reference, background);
    EXPECT_GT(result.compared, kWidth * kHeight * 9 / 10);
    EXPECT_GT(result.covered, 500);
    EXPECT_EQ(result.wrong, 0);
}

// The frame against decal_reference.py's picture over the background: within six levels, the falloff's
// middle well darkened.
inline void ExpectTheQuadDecal(const std::vector<uint8_t>& pixels, const std::vector<float>& reference,
                               const float (&background)[3]) {
    int compared = 0, darkened = 0, wrong = 0;
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++compared;
        darkened += reference[i] < background[0] - 20.0f ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 6.0f ? 1 : 0;
    }
    EXPECT_GT(compared, kWidth * kHeight * 9 / 10);
    EXPECT_GT(darkened, 800);
    EXPECT_EQ(wrong, 0);
}

// Where world segments fall through the camera, with numpy (line_reference.py): per pixel, top row first, the
// distance of its centre to the nearest projected segment, and how many pixels one-pixel lines along the
// segments cover at the least.
struct SegmentProjection {
    std::vector<float> distance;
    int least = 0;
};
inline SegmentProjection ProjectSegments(render::ICameraBase& view,
                                         const std::vector<std::array<Vector3, 2>>& segments) {
    const float size[2] = {kWidth, kHeight};
    const std::string inputs = zubo::testing::TempPath("line_inputs.txt");
    const std::string distances = zubo::testing::TempPath("line_distances.bin");
    const std::string least = zubo::testing::TempPath("line_least.txt");
    std::ofstream out(inputs);
    out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
        << Line("size", size, 2);
    for (const auto& [a, b] : segments) {
        const float ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        out << Line("segment", ends, 6);
    }
    out.close();
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_WORLD_GL_TESTS "/line_reference.py " +
                                inputs + " " + distances + " " + least;
    SegmentProjection projection;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(distances, std::ios::binary);
    projection.distance.resize(size_t{kWidth} * kHeight);
    in.read(reinterpret_cast<char*>(projection.distance.data()),
            static_cast<std::streamsize>(projection.distance.size() * sizeof(float)));
    EXPECT_TRUE(in.good());
    std::ifstream(least) >> projection.least;
    return projection;
}

// Of the frame's bright pixels (all three channels above half), how many there are and how many lie more than
// a pixel from every projected segment.
struct SegmentCoverage {
    int lit = 0;
    int stray = 0;
};
inline SegmentCoverage CountAlongSegments(const std::vector<uint8_t>& pixels, const SegmentProjection& expected) {
    SegmentCoverage coverage;
    for (size_t i = 0; i < expected.distance.size(); ++i) {
        if (pixels[4 * i] + pixels[4 * i + 1] + pixels[4 * i + 2] < 3 * 128)
            continue;
        ++coverage.lit;
        coverage.stray += expected.distance[i] > 1.0f ? 1 : 0;
    }
    return coverage;
}

class ScenePixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "scene-pixels");
        res = std::make_unique<render::material_test::ResFolder>();
        ServeFiles();
        constexpr char kConfig[] = "<zubo/>";
        ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
        registry.RegisterInterface("Config", &config);
        module = static_cast<render::RenderModule*>(render::GetRenderModule());
        ASSERT_TRUE(module->Init(&registry));
        render::RenderMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        // The game's mode names its back buffer too, which screen-space draw items are placed in.
        mode.backBufferWidth = kWidth;
        mode.backBufferHeight = kHeight;
        mode.colorDepth = 32;
        renderer = module->GetRenderer();
        // The module fetched the registry's services, which has no resource files: ours serve.
        SetEngineInterface(EngineInterface::kResFileSystem, &res->resFiles);
        ASSERT_TRUE(renderer->Init(reinterpret_cast<void*>(window->handle()), mode));
        SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(renderer));
        res->Write("fx/cube.zfx", kEffect, 0);
        res->Write("fx/cube_gl.vs", kVertexShader, 0);
        res->Write("fx/cube_gl.ps", kPixelShader, 0);
        scene = std::make_unique<Scene>(1, 2, 3);
        camera = scene->CreateCamera(true);
        ASSERT_NE(camera, nullptr);
    }
    // Files the renderer's own parts load as they start (the text drawer's technique among them).
    virtual void ServeFiles() {}
    // Draw items a test hands the scene's context after the scene's own pass.
    virtual void DrawAfterScene() {}
    void TearDown() override {
        scene.reset();
        res.reset();
        if (module != nullptr) {
            module->Prerelease();
            module->Release();
        }
        ClearEngineInterfaces();
        window.reset();
    }

    // One frame of the scene into the back buffer, read back top row first as RGBA.
    std::vector<uint8_t> Frame() {
        scene->Update();
        renderer->Update();
        EXPECT_TRUE(renderer->BeginFrame());
        scene->Render(0, 0, 0, 1.0f);
        DrawAfterScene();
        // As the game's display does: the frame's queued texts are drawn after the world.
        renderer->PostProcess();
        renderer->FlipFrameIndex();
        EXPECT_TRUE(renderer->RenderFrame());
        std::vector<uint8_t> rgba(size_t{4} * kWidth * kHeight);
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        renderer->EndFrame();
        renderer->Present();
        std::vector<uint8_t> top(rgba.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&rgba[size_t{4} * kWidth * (kHeight - 1 - y)], 4 * kWidth, &top[size_t{4} * kWidth * y]);
        return top;
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    render::RenderModule* module = nullptr;
    render::Renderer* renderer = nullptr;
    std::unique_ptr<render::material_test::ResFolder> res;
    std::unique_ptr<Scene> scene;
    ICamera* camera = nullptr;
};

}  // namespace
}  // namespace zubo::world
