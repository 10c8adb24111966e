// A world scene drawn by the renderer the render module builds, on llvmpipe: its scene step clears the back
// buffer to the scene's background colour, and a cube whose effect reads the light semantics lies where
// numpy projects it through the scene's camera, shaded as numpy computes from the scene's directional light
// and ambient colour (tests/engine/world/gl/lit_cube_reference.py); models of the factory drawn by the
// scene's model pass lie as numpy projects and rasterises them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/client/render_system_fonts.h"
#include "engine/device/device_buffers.h"
#include "engine/device/vertex_declaration.h"
#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/i_material.h"
#include "engine/render/i_camera_base.h"
#include "engine/render/i_geometry_renderer.h"
#include "engine/render/i_light_base.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/decal/i_decal.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/i_system_fonts.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_technique.h"
#include "engine/render/macro_const_table.h"
#include "engine/render/module/render_module.h"
#include "engine/render/render_context.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "engine/utils/ref_ptr.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/camera.h"
#include "engine/world/objects/road_mgr.h"
#include "engine/world/space/world_services.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/effects/lighting_fx.h"
#include "engine/world/effects/model_fx.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/effects/sfx_kind_registry.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/lighting/light.h"
#include "engine/world/objects/sky_box.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/mesh_segment.h"
#include "engine/world/model/mesh_vertex_data.h"
#include "engine/world/sfx/model_fx_data.h"
#include "engine/world/sfx/sfx_data_mgr.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model/sub_mesh.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/object_group.h"
#include "engine/world/objects/sim_ui_object.h"
#include "engine/world/objects/sim_ui_unit.h"
#include "engine/world/objects/space_lines.h"
#include "engine/world/objects/space_lines_unit.h"
#include "engine/world/space/space_node.h"
#include "engine/world/objects/text_object.h"
#include "tests/engine/game/recording_async_loader.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/world/gl/lit_cube.h"
#include "tests/engine/world/gl/model_scene_fixture.h"
#include "tests/engine/world/gl/scene_pixels_fixture.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/render/numpy_reference.h"
#include "tests/engine/render/text/gl/composed_text.h"
#include "tests/engine/world/sfx/recording_sfx_settings.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::world {
namespace {

using namespace gl;

struct CameraCase {
    const char* name;
    bool orthographic;
};

// A frame against numpy's lit cube (lit_cube_reference.py) for the cube's world matrix, the camera, the
// light line (direction the light shines along, colour) and the ambient colour. Off the cube the step's
// clear colour 0x405060 shows.
LitCubeComparison CompareWithLitCube(const std::vector<uint8_t>& pixels, const Matrix& world, ICamera& camera,
                                     const float (&light)[6], const float (&ambient)[3]) {
    render::ICameraBase& view = *camera.GetRenderCamera();
    const float size[2] = {kWidth, kHeight};
    const std::string inputs = zubo::testing::TempPath("lit_cube_inputs.txt");
    std::ofstream(inputs) << Line("world", world.Data(), 16) << Line("view", view.GetViewMatrix().Data(), 16)
                          << Line("projection", view.GetProjection(false).Data(), 16) << Line("size", size, 2)
                          << Line("light", light, 6) << Line("ambient", ambient, 3);
    const std::vector<float> reference =
        RunPictureReference("lit_cube_reference.py", inputs, zubo::testing::TempPath("lit_cube_expected.bin"));
    return CountAgainstLitCube(pixels, reference, {0x40, 0x50, 0x60});
}

TEST_F(ScenePixelsTest, TheSceneStepClearsToTheBackgroundColour) {
    scene->GetEnvironment().backgroundColor = 0xFF3366CC;
    const std::vector<uint8_t> pixels = Frame();
    int other = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        other += pixels[i] != 0x33 || pixels[i + 1] != 0x66 || pixels[i + 2] != 0xCC ? 1 : 0;
    EXPECT_EQ(other, 0);
}

class LitCubePixelsTest : public ScenePixelsTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(LitCubePixelsTest, ALitCubeLiesAndShadesAsNumpyComputes) {
    render::ITechnique* technique = renderer->CreateTechnique("fx/cube.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    ASSERT_FALSE(technique->IsPlaceholder());
    scene->GetEnvironment().backgroundColor = 0xFF405060;
    scene->GetEnvironment().ambientColor = 0xFF202830;
    Light* sun = scene->CreateLight(ILight::kDirectional);
    ASSERT_NE(sun, nullptr);
    sun->SetDirection(Vector3{0.3f, -0.8f, 0.5f});
    sun->SetDiffuse(ColorF(0.9f, 0.7f, 0.5f, 1.0f), 0.0f);
    auto* cube = new LitCube(technique, *device::ZuboDevice::GetInstance());
    ASSERT_TRUE(scene->AddObject(cube));
    cube->GetSpaceNode()->SetPosition({0.3f, -0.2f, 0.5f});
    cube->GetSpaceNode()->RotateY(0.6f);
    cube->GetSpaceNode()->RotateX(0.3f);

    SpaceNode& eye = *static_cast<SpaceNode*>(camera->GetSpaceNode());
    if (GetParam().orthographic)
        camera->SetOrtho(8.0f, 6.0f, 1.0f, 50.0f);
    else
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
    eye.SetPlacement({2.0f, 1.5f, -7.0f}, Vector3{-0.25f, -0.2f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    Frame();
    const std::vector<uint8_t> pixels = Frame();

    const render::LightVec3& direction = sun->GetRenderLight()->GetDirection();
    const float light[6] = {direction[0], direction[1], direction[2], 0.9f, 0.7f, 0.5f};
    const float ambient[3] = {0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f};
    const LitCubeComparison result =
        CompareWithLitCube(pixels, cube->GetSpaceNode()->GetWorldMatrix(), *camera, light, ambient);
    EXPECT_GT(result.compared, kWidth * kHeight * 9 / 10);
    EXPECT_GT(result.covered, 500);
    EXPECT_EQ(result.wrong, 0);
    technique->Release();
}

// The cube flat-lit per face by the first point light, from the light's position towards the cube's
// origin, over the scene's ambient colour: numpy's lit cube with the direction from the light to the cube.
// The fixture's effect with the point lights' records and this pixel shader.
std::string PointLitEffect() {
    std::string effect = kEffect;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"DirLightAttr", "PointLightAttrs"},
                                   std::pair<std::string, std::string>{"\"cube.ps\"", "\"point_cube.ps\""}}) {
        for (size_t at = effect.find(from); at != std::string::npos; at = effect.find(from, at + to.size()))
            effect.replace(at, from.size(), to);
    }
    return effect;
}
constexpr char kPointPixelShader[] = R"(precision highp float;
uniform mat4 World;
uniform vec4 Ambient;
uniform vec4 PointLightAttrs[5];
varying vec3 worldNormal;
void PSMain() {
    vec3 towards = normalize(PointLightAttrs[3].xyz - (World * vec4(0.0, 0.0, 0.0, 1.0)).xyz);
    float lit = max(dot(normalize(worldNormal), towards), 0.0);
    gl_FragColor = vec4(clamp(Ambient.rgb + PointLightAttrs[1].rgb * lit, 0.0, 1.0), 1.0);
})";

// An effect file's lighting member hangs its light on its node: a cube lit by it shows the light's colour
// curve, from red to blue, as numpy shades the cube for the light's place, at two times of the effect.
TEST_F(ScenePixelsTest, ALightingEffectLightsACubeAsNumpyShadesIt) {
    res->Write("fx/point_cube.zfx", PointLitEffect(), 0);
    res->Write("fx/point_cube_gl.ps", kPointPixelShader, 0);
    // An empty "Intensity" curve gives 0, which the renderer multiplies into the colour: the curve holds 1.
    res->Write("fx/glow.sfx",
               "<Effect Name=\"root\" FxLifeSpan=\"2\"><LightingFx Name=\"glow\" FxLifeSpan=\"2\">"
               "<LightColor><Key Time=\"0\" Value=\"255,255,0,0\"/><Key Time=\"1\" Value=\"255,0,0,255\"/></LightColor>"
               "<LightRange><Key Time=\"0\" Value=\"100\"/></LightRange>"
               "<Intensity><Key Time=\"0\" Value=\"1\"/></Intensity></LightingFx></Effect>",
               0);
    render::ITechnique* technique = renderer->CreateTechnique("fx/point_cube.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    ASSERT_FALSE(technique->IsPlaceholder());
    scene->GetEnvironment().backgroundColor = 0xFF405060;
    scene->GetEnvironment().ambientColor = 0xFF202830;
    auto* cube = new LitCube(technique, *device::ZuboDevice::GetInstance());
    ASSERT_TRUE(scene->AddObject(cube));
    cube->GetSpaceNode()->SetPosition({0.3f, -0.2f, 0.5f});
    cube->GetSpaceNode()->RotateY(0.6f);
    cube->GetSpaceNode()->RotateX(0.3f);
    cube->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter({}, {1.0f, 1.0f, 1.0f}), kLocalSpace);
    camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
    static_cast<SpaceNode*>(camera->GetSpaceNode())
        ->SetPlacement({2.0f, 1.5f, -7.0f}, Vector3{-0.25f, -0.2f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});

    zubo::world::testing::RecordingSfxSettings settings;
    settings.frameTimeMs = 0.0f;
    RegisterSfxCreators();
    auto* group = dynamic_cast<FxGroup*>(SfxFactory::Instance().CreateSfx("fx/glow.sfx", false, 0));
    ASSERT_NE(group, nullptr);
    auto* effect = dynamic_cast<LightingFx*>(group->GetSubFx(0));
    ASSERT_NE(effect, nullptr) << "kind 9 from the \"LightingFx\" element";
    ASSERT_TRUE(scene->AddObject(group));
    const Vector3 place{-1.5f, 3.0f, -4.0f};
    group->GetSpaceNode()->SetPosition(place);
    ILight* light = effect->GetLight();
    ASSERT_NE(light, nullptr) << "made as the effect entered the scene";

    struct Moment {
        float time;
        float red, blue;
    };
    // The colour at time / life span: red fades into blue.
    for (const Moment moment : {Moment{0.5f, 0.75f, 0.25f}, Moment{1.5f, 0.25f, 0.75f}}) {
        group->SetActive(true);
        group->Update();
        group->SetCurTimeDirectly(moment.time);
        effect->Update();
        Frame();
        const std::vector<uint8_t> pixels = Frame();

        render::ILightBase& lamp = *light->GetRenderLight();
        const render::LightVec4& colour = lamp.GetDiffuse();
        EXPECT_NEAR(colour[0], moment.red, 1.0f / 255.0f);
        EXPECT_NEAR(colour[2], moment.blue, 1.0f / 255.0f);
        const render::LightVec3& position = lamp.GetPosition();
        EXPECT_NEAR(position[0], place.x, 1e-4f);
        EXPECT_NEAR(position[1], place.y, 1e-4f);
        EXPECT_NEAR(position[2], place.z, 1e-4f);
        const Matrix& world = cube->GetSpaceNode()->GetWorldMatrix();
        const Vector3 towards = (world.GetTranslation() - Vector3{position[0], position[1], position[2]}).Normalized();
        const float lightLine[6] = {towards.x, towards.y, towards.z, colour[0], colour[1], colour[2]};
        const float ambient[3] = {0x20 / 255.0f, 0x28 / 255.0f, 0x30 / 255.0f};
        const LitCubeComparison result = CompareWithLitCube(pixels, world, *camera, lightLine, ambient);
        EXPECT_GT(result.covered, 500) << "at " << moment.time;
        EXPECT_EQ(result.wrong, 0) << "at " << moment.time;
    }
    ASSERT_TRUE(scene->RemoveObject(group));
    SfxFactory::Instance().DestroyAll();
    SfxDataMgr::Instance().DeleteAll();
    technique->Release();
}

// A script may destroy the scene after the world queued its step, before the renderer runs it.
TEST_F(ScenePixelsTest, ASceneDestroyedBeforeItsStepRanLeavesTheStepNothingToDraw) {
    render::ITechnique* technique = renderer->CreateTechnique("fx/cube.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    scene->CreateLight(ILight::kDirectional);
    auto* cube = new LitCube(technique, *device::ZuboDevice::GetInstance());
    ASSERT_TRUE(scene->AddObject(cube));
    cube->GetSpaceNode()->SetPosition({0.0f, 0.0f, 10.0f});
    scene->Update();
    ASSERT_TRUE(renderer->BeginFrame());
    scene->Render(0, 0, 0, 1.0f);
    scene.reset();
    renderer->FlipFrameIndex();
    EXPECT_TRUE(renderer->RenderFrame());
    renderer->EndFrame();
    renderer->Present();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(renderer->BeginFrame());
        renderer->FlipFrameIndex();
        EXPECT_TRUE(renderer->RenderFrame());
        renderer->EndFrame();
        renderer->Present();
    }
    technique->Release();
}

// The renderer's shadow-map manager with a count of the frames that asked it to render its maps.
class CountingShadowMaps final : public render::IShadowMapMgr {
public:
    CountingShadowMaps() : real(*render::GetShadowMapMgr()) { render::SetShadowMapMgr(this); }
    ~CountingShadowMaps() override { render::SetShadowMapMgr(&real); }
    void Start(bool a, bool b, bool c) override { real.Start(a, b, c); }
    render::IShadowMap* CreateShadowMap(uint32_t kind, render::LightBase* light) override {
        return real.CreateShadowMap(kind, light);
    }
    void RenderShadowMaps() override {
        ++renders;
        real.RenderShadowMaps();
    }
    void SetRenderSkip(bool on) override { real.SetRenderSkip(on); }
    void EnableShadowMap(bool enable, bool rebuild, bool soft) override { real.EnableShadowMap(enable, rebuild, soft); }

    render::IShadowMapMgr& real;
    int renders = 0;
};

TEST_F(ScenePixelsTest, AShadowCastingLightsMapIsRenderedEachFrame) {
    ASSERT_NE(render::GetShadowMapMgr(), nullptr);
    renderer->EnableShadowMap(true, false, false);
    CountingShadowMaps shadows;
    Light* sun = scene->CreateLight(ILight::kDirectional);
    ASSERT_NE(sun, nullptr);
    sun->SetUsageFlags(ILight::kRuntime | ILight::kCastShadow);
    ASSERT_NE(sun->GetRenderLight()->GetShadowMap(), nullptr);
    EXPECT_NE(sun->GetShadowDependency(), nullptr);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(shadows.renders, 3);
    ASSERT_NE(scene->GetSceneContext()->GetShadowLightValues(), nullptr);
    sun->SetUsageFlags(ILight::kRuntime);
    EXPECT_EQ(sun->GetRenderLight()->GetShadowMap(), nullptr);
}

// The scene's line objects through the sample's simple technique, placed where numpy projects their
// segments (tests/engine/world/gl/line_reference.py).
class LinePixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(SpaceLinesUnit::Instance().Start());
        ASSERT_NE(SpaceLinesUnit::Instance().GetColoredMaterial(), nullptr);
        scene->GetEnvironment().backgroundColor = 0xFF000000;
        camera->SetPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 50.0f);
        static_cast<SpaceNode*>(camera->GetSpaceNode())
            ->SetPlacement({0.0f, 1.0f, -6.0f}, Vector3{0.0f, -0.15f, 1.0f}.Normalized(), {0.0f, 1.0f, 0.0f});
    }
    void ServeFiles() override {
        ServeSampleFiles(
            *res, "common/shader",
            {"simpletech.zfx", "simpletech_sp.zfx", "simpletech_gl.vs", "simpletech_gl.ps", "macro_const.xml"});
    }
    void TearDown() override {
        SpaceLinesUnit::Instance().Shutdown();
        ScenePixelsTest::TearDown();
    }
    SpaceLines* Make(uint32_t color, uint8_t kind = ISpaceLines::kNone) {
        SpaceLines* lines = scene->CreateLine(kind, true, &color);
        EXPECT_NE(lines, nullptr);
        return lines;
    }

    // The lines' segments in the world, as numpy projects them.
    SegmentProjection Project(const std::vector<SpaceLines*>& objects) {
        std::vector<std::array<Vector3, 2>> segments;
        for (SpaceLines* lines : objects) {
            const Matrix& world = lines->GetSpaceNode()->GetWorldMatrix();
            for (uint32_t i = 0; i < lines->GetSegmentCount(); ++i) {
                Vector3 a, b;
                lines->GetSegment(i, &a, &b);
                segments.push_back({a.TransformAffine(world), b.TransformAffine(world)});
            }
        }
        return ProjectSegments(*camera->GetRenderCamera(), segments);
    }
};

TEST_F(LinePixelsTest, AWireBoxAndAGridLieWhereNumpyProjectsTheirSegments) {
    SpaceLines* box = Make(0xFFFFFFFF);
    box->InitBox({1.0f, 0.75f, 0.5f}, nullptr);
    box->GetSpaceNode()->SetPosition({-1.2f, 0.4f, 0.0f});
    box->GetSpaceNode()->RotateY(0.5f);
    SpaceLines* grid = Make(0xFFFFFFFF);
    grid->InitGridXZ(0.5f, 0.5f, 4, 3);
    grid->GetSpaceNode()->SetPosition({1.0f, -1.2f, 0.5f});
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    const SegmentProjection expected = Project({box, grid});
    const SegmentCoverage coverage = CountAlongSegments(pixels, expected);
    EXPECT_GT(expected.least, 300);
    EXPECT_GE(coverage.lit, expected.least * 9 / 10);
    EXPECT_EQ(coverage.stray, 0);
}

// Two lines behind a cube: the depth-tested one is hidden where the cube covers it, the one
// always on top is drawn over the cube.
TEST_F(LinePixelsTest, OnTopLinesShowOverADepthTestedCube) {
    render::ITechnique* technique = renderer->CreateTechnique("fx/cube.zfx", "Main", nullptr, false, "");
    ASSERT_NE(technique, nullptr);
    // A bluish cube under a red and a green line.
    scene->GetEnvironment().ambientColor = 0xFF202020;
    Light* sun = scene->CreateLight(ILight::kDirectional);
    ASSERT_NE(sun, nullptr);
    sun->SetDirection(Vector3{0.3f, -0.5f, 0.8f});
    sun->SetDiffuse(ColorF(0.1f, 0.2f, 0.6f, 1.0f), 0.0f);
    auto* cube = new LitCube(technique, *device::ZuboDevice::GetInstance());
    ASSERT_TRUE(scene->AddObject(cube));
    Frame();
    const std::vector<uint8_t> cubeOnly = Frame();
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00;
    SpaceLines* hidden = Make(red, ISpaceLines::kList);
    hidden->Create(1, 2);
    hidden->SetVertex(0, -3.0f, 0.3f, 2.0f, &red);
    hidden->SetVertex(1, 3.0f, 0.3f, 2.0f, &red);
    SpaceLines* onTop = Make(green, ISpaceLines::kList);
    onTop->Create(1, 2);
    onTop->SetVertex(0, -3.0f, -0.3f, 2.0f, &green);
    onTop->SetVertex(1, 3.0f, -0.3f, 2.0f, &green);
    onTop->SetAlwaysOnTop(true);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    const SegmentProjection nearHidden = Project({hidden});
    const SegmentProjection nearOnTop = Project({onTop});
    // The lines run across the screen: in each column the one pixel nearest the projected line is drawn.
    auto nearest = [](const SegmentProjection& projection, int x) {
        int best = 0;
        for (int y = 1; y < kHeight; ++y) {
            if (projection.distance[size_t{kWidth} * y + x] < projection.distance[size_t{kWidth} * best + x])
                best = y;
        }
        return projection.distance[size_t{kWidth} * best + x] < 0.5f ? best : -1;
    };
    int hiddenOnCube = 0, hiddenShown = 0, hiddenOff = 0, onTopOnCube = 0, onTopShown = 0;
    for (int x = 0; x < kWidth; ++x) {
        for (const bool top : {false, true}) {
            const int y = nearest(top ? nearOnTop : nearHidden, x);
            if (y < 0)
                continue;
            const uint8_t* was = &cubeOnly[4 * (size_t{kWidth} * y + x)];
            const uint8_t* is = &pixels[4 * (size_t{kWidth} * y + x)];
            const bool onCube = was[0] + was[1] + was[2] != 0;
            // Each line in its own vertex colour.
            const bool line = top ? is[0] < 50 && is[1] > 200 && is[2] < 50 : is[0] > 200 && is[1] < 50 && is[2] < 50;
            if (top) {
                onTopOnCube += onCube ? 1 : 0;
                onTopShown += onCube && line ? 1 : 0;
            } else {
                hiddenOnCube += onCube ? 1 : 0;
                hiddenShown += onCube && line ? 1 : 0;
                hiddenOff += !onCube && line ? 1 : 0;
            }
        }
    }
    EXPECT_GT(hiddenOnCube, 40);
    EXPECT_EQ(hiddenShown, 0) << "the cube covers the depth-tested line";
    EXPECT_GT(hiddenOff, 40) << "off the cube the depth-tested line shows";
    EXPECT_GT(onTopOnCube, 40);
    EXPECT_EQ(onTopShown, onTopOnCube);
    technique->Release();
}

// A picture file ImageMagick writes from the texels: its name and the options before it.
struct SimUiPicture {
    const char* file;
    const char* options;
};

// Sim-UI images through the renderer's simple screen technique, against numpy's composition of the
// texture's regions at their points (tests/engine/world/gl/quad_reference.py). The texture is one picture
// file, written by ImageMagick from the texels numpy composes: top row first whatever order the file keeps.
class SimUiPixelsTest : public LinePixelsTest, public ::testing::WithParamInterface<SimUiPicture> {
protected:
    static constexpr int kTextureWidth = 128;
    static constexpr int kTextureHeight = 64;

    void SetUp() override {
        LinePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(SimUiUnit::Instance().Start());
        ASSERT_NE(SimUiUnit::Instance().GetNormalTechnique(), nullptr);
        // Blocks of 16 texels, each of its own opaque colour.
        texels.resize(size_t{4} * kTextureWidth * kTextureHeight);
        for (int y = 0; y < kTextureHeight; ++y) {
            for (int x = 0; x < kTextureWidth; ++x) {
                const int bx = x / 16, by = y / 16;
                const uint8_t rgba[4] = {static_cast<uint8_t>(40 + 25 * bx), static_cast<uint8_t>(60 + 60 * by),
                                         static_cast<uint8_t>((bx * by * 37) % 200 + 40), 255};
                std::copy_n(rgba, 4, &texels[4 * (size_t{kTextureWidth} * y + x)]);
            }
        }
        const std::string name = std::string("ui/") + GetParam().file;
        raw = ServeTexture(*res, name, texels, kTextureWidth, kTextureHeight, GetParam().options);
        ASSERT_FALSE(raw.empty());
        // The module took the registry's resource files, which has none, when it started: ours serve.
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        texture = renderer->LoadTexture(name.c_str(), -1, 0, 0, nullptr, 0);
        ASSERT_NE(texture, nullptr);
        for (int frame = 0; frame < 3 && !Loaded(); ++frame)
            Frame();
        ASSERT_TRUE(Loaded());
    }
    void TearDown() override {
        if (texture != nullptr)
            texture->Release();
        SimUiUnit::Instance().Shutdown();
        LinePixelsTest::TearDown();
    }
    bool Loaded() {
        uint32_t w = 0, h = 0;
        texture->GetSize(&w, &h);
        return w == kTextureWidth && h == kTextureHeight;
    }

    // One image of the texture, placed as numpy is to place it.
    struct Placed {
        Vector3 point;
        bool screen;
        Vector2 origin, size, offset;
        float scale, angle;
    };
    SimUiObject* Add(const Placed& placed) {
        SimUiObject* object = scene->CreateSimUiFromTexture(texture, 0);
        EXPECT_NE(object, nullptr);
        if (placed.screen) {
            object->SetSpaceType(ISimUiObject::kSpaceScreen);
            object->SetScreenPos({placed.point.x, placed.point.y});
        } else {
            object->GetSpaceNode()->SetPosition(placed.point);
        }
        object->SetScale({placed.scale, placed.scale});
        object->SetRotateZ(placed.angle);
        EXPECT_GT(object->AddImageUi(placed.origin, placed.size, placed.offset, 0), 0);
        images.push_back(placed);
        return object;
    }
    std::vector<float> Compose() {
        render::ICameraBase& view = *camera->GetRenderCamera();
        const float size[2] = {kWidth, kHeight};
        const std::string inputs = zubo::testing::TempPath("quad_inputs.txt");
        const std::string expected = zubo::testing::TempPath("quad_expected.bin");
        std::ofstream out(inputs);
        out << Line("view", view.GetViewMatrix().Data(), 16) << Line("projection", view.GetProjection(false).Data(), 16)
            << Line("size", size, 2) << "texture " << kTextureWidth << ' ' << kTextureHeight << ' ' << raw << "\n";
        for (const Placed& p : images) {
            const float values[12] = {p.point.x,  p.point.y,  p.point.z, p.screen ? 1.0f : 0.0f,
                                      p.origin.x, p.origin.y, p.size.x,  p.size.y,
                                      p.offset.x, p.offset.y, p.scale,   p.angle};
            out << Line("image", values, 12);
        }
        out.close();
        return RunPictureReference("quad_reference.py", inputs, expected);
    }

    std::vector<uint8_t> texels;
    std::string raw;
    render::ITexture* texture = nullptr;
    std::vector<Placed> images;
};

TEST_P(SimUiPixelsTest, ImagesInScreenAndWorldSpaceEqualNumpysCompositionOfTheTexture) {
    // A plain screen image, a turned and centred one, and a larger one at a node's projected point.
    Add({{20.0f, 20.0f, 0.0f}, true, {0.0f, 0.0f}, {64.0f, 32.0f}, {0.0f, 0.0f}, 1.0f, 0.0f});
    Add({{180.0f, 60.0f, 0.0f}, true, {64.0f, 16.0f}, {48.0f, 32.0f}, {-24.0f, -16.0f}, 1.0f, 0.5f});
    Add({{-1.0f, -0.5f, 1.0f}, false, {16.0f, 32.0f}, {48.0f, 32.0f}, {0.0f, 0.0f}, 1.5f, 0.0f});
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    const std::vector<float> reference = Compose();
    int compared = 0, onImages = 0, wrong = 0;
    for (size_t i = 0; i < reference.size(); i += 4) {
        if (reference[i + 3] == 0.0f)
            continue;
        ++compared;
        onImages += reference[i] + reference[i + 1] + reference[i + 2] > 0.0f ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            wrong += std::abs(static_cast<float>(pixels[i + c]) - reference[i + c]) > 2.0f ? 1 : 0;
    }
    EXPECT_GT(compared, kWidth * kHeight * 8 / 10);
    // The three regions less their block edges: about 2048 + 1536 + 3456 pixels.
    EXPECT_GT(onImages, 4000);
    EXPECT_EQ(wrong, 0);
}

// The image decoders keep the bottom row of PNG, TGA and BMP files first; DDS files keep the top row first, with
// their mip chain or with one level only.
const SimUiPicture kSimUiPictures[] = {
    {"blocks.dds", "-define dds:compression=none "},
    {"one_level.dds", "-define dds:compression=none -define dds:mipmaps=0 "},
    {"blocks.png", "PNG32:"},
    // ImageMagick's bottom-left TGA stores its rows top first, which a reader that follows the file turns over.
    {"blocks.tga", "-orient TopLeft "},
    {"blocks.bmp", "BMP3:"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, SimUiPixelsTest, ::testing::ValuesIn(kSimUiPictures),
                         [](const ::testing::TestParamInfo<SimUiPicture>& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// Text objects draw with the client's system fonts, which the text drawer takes when it starts.
class TextObjectPixelsTest : public LinePixelsTest {
protected:
    void ServeFiles() override {
        LinePixelsTest::ServeFiles();
        render::ISystemFonts::Install(&toolkit::RenderSystemFonts::Instance());
    }
    void TearDown() override {
        LinePixelsTest::TearDown();
        render::ISystemFonts::Install(nullptr);
    }
};

TEST_F(TextObjectPixelsTest, ATextObjectEqualsTheFreeTypeCompositionAtItsNodesScreenPoint) {
    constexpr int32_t kUtf8 = 2;
    render::IFont* font = renderer->CreateFont("plain", "\xBA\xDA\xCC\xE5", 9.0f, false, kUtf8, 400);
    ASSERT_NE(font, nullptr);
    TextObject* text = scene->CreateTextObject("Zubo 42 {text}", font, kUtf8);
    ASSERT_NE(text, nullptr);
    text->SetColor(0xFFFFC040);
    // On the camera's axis, so the node's screen point is the viewport's centre.
    const Vector3 eye{0.0f, 1.0f, -6.0f};
    text->GetSpaceNode()->SetPosition(eye + Vector3{0.0f, -0.15f, 1.0f}.Normalized() * 8.0f);
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    Vector2 screen;
    ASSERT_TRUE(camera->WorldToScreen(text->GetSpaceNode()->GetWorldPosition(), screen, kMainRenderTarget));
    const float left = screen.x - std::trunc(text->GetWidth() / 2.0f);
    const float top = screen.y - std::trunc(text->GetHeight() / 2.0f);
    ASSERT_NEAR(left, std::round(left), 1e-3f);
    ASSERT_NEAR(top, std::round(top), 1e-3f);
    const std::vector<uint32_t> expected = render::text_test::ComposeText(
        kWidth, kHeight, 2,
        {{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0xFFFFC040, "Zubo 42 {text}"}});
    ASSERT_FALSE(expected.empty());
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](uint32_t pixel) { return pixel != 0; }), 50);
    const int differing = render::text_test::CountDifferences(expected, kWidth, kHeight, 0, [&](int x, int y) {
        const uint8_t* rgba = &pixels[4 * (size_t{kWidth} * y + x)];
        return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
    });
    EXPECT_EQ(differing, 0);
    text->Release();
}

// The program's quad decal of the renderer's falloff texture over the background, against numpy's composition
// (tests/engine/world/gl/decal_reference.py).
class DecalPixelsTest : public LinePixelsTest {
protected:
    void SetUp() override {
        LinePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The decals' technique again, now that the simple technique's files are served.
        ASSERT_TRUE(render::DecalMgr::Instance().Init(*renderer));
        DecalObjFactory::Instance().SetPixelDecal(false);
    }
    void TearDown() override {
        DecalObjFactory::Instance().SetPixelDecal(true);
        LinePixelsTest::TearDown();
    }
};

TEST_F(DecalPixelsTest, AQuadDecalEqualsNumpysCompositionOfTheFalloffTexture) {
    render::ITexture* falloff = renderer->GetDecalFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    scene->GetEnvironment().backgroundColor = 0xFFC8A070;
    IDecalObject* decal = scene->CreateDecal(falloff);
    ASSERT_NE(decal, nullptr);
    SpaceNode& node = *static_cast<SpaceNode*>(decal->GetSpaceNode());
    node.SetPosition({0.2f, -0.6f, 0.5f});
    node.RotateY(0.4f);
    node.SetScale({4.0f, 1.0f, 3.5f});
    Frame();
    const std::vector<uint8_t> pixels = Frame();

    render::ICameraBase& view = *camera->GetRenderCamera();
    const float size[2] = {kWidth, kHeight};
    const float background[3] = {0xC8, 0xA0, 0x70};
    const std::string inputs = zubo::testing::TempPath("decal_inputs.txt");
    std::ofstream(inputs) << Line("world", node.GetWorldMatrix().Data(), 16)
                          << Line("view", view.GetViewMatrix().Data(), 16)
                          << Line("projection", view.GetProjection(false).Data(), 16) << Line("size", size, 2)
                          << Line("background", background, 3);
    const std::vector<float> reference =
        RunPictureReference("decal_reference.py", inputs, zubo::testing::TempPath("decal_expected.bin"));
    ASSERT_FALSE(HasFailure());
    ExpectTheQuadDecal(pixels, reference, background);
}

// Models made by the factory from the half-precision triangle's .gim and .mesh and its .mtg, whose
// material uses the flat technique, drawn by the scene's model pass through the renderer: two models
// sharing the vertex data at their placements, and the same with static merging baking the placements.
// The triangles lie where numpy projects the mesh's corners by each node's world matrix and the camera,
// rasterised by the vertex-pool tests' numpy rasteriser.
TEST_F(ModelScenePixelsTest, ModelsDrawnByTheScenesPassMatchNumpy) {
    LookAtTheModels();
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "shared");
        GetWorldSwitches().mergeStaticModel = merged;
        const Vector3 places[2] = {{-3.0f, 0.0f, 0.0f}, {4.0f, -2.0f, 1.0f}};
        std::vector<Model*> models;
        for (const Vector3& place : places) {
            Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
            ASSERT_NE(model, nullptr);
            ASSERT_NE(model->GetSubMesh(0)->GetMaterial(), nullptr);
            ASSERT_TRUE(scene->AddObject(model));
            model->GetSpaceNode()->SetPosition(place);
            models.push_back(model);
        }
        EXPECT_EQ(models[0]->GetSegment(0)->GetVertexData(), models[1]->GetSegment(0)->GetVertexData());
        WorldFrame();
        const std::vector<uint8_t> pixels = WorldFrame();

        std::vector<float> inputs = {kWidth, kHeight};
        render::ICameraBase& view = *camera->GetRenderCamera();
        for (Model* model : models) {
            const std::vector<float> screen =
                ProjectedPoints(model->GetSpaceNode()->GetWorldMatrix(), view,
                                model->GetSegment(0)->GetVertexData()->GetPositions().data(), 3);
            ASSERT_EQ(screen.size(), 6u);
            inputs.insert(inputs.end(), screen.begin(), screen.end());
            inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
        }
        const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 0);
        EXPECT_GT(compared, kWidth * kHeight / 2);
        EXPECT_GT(coloured, 2000);
        EXPECT_EQ(wrong, 0);
        for (Model* model : models)
            ASSERT_TRUE(scene->RemoveObject(model));
    }
}

// The most frequent colour of the frame other than black, and how many pixels have it.
std::pair<std::array<int, 3>, int> CommonestColour(const std::vector<uint8_t>& pixels) {
    std::map<std::array<int, 3>, int> counts;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const std::array<int, 3> colour = {pixels[i], pixels[i + 1], pixels[i + 2]};
        if (colour != std::array<int, 3>{})
            ++counts[colour];
    }
    std::pair<std::array<int, 3>, int> best{{}, 0};
    for (const auto& [colour, count] : counts) {
        if (count > best.second)
            best = {colour, count};
    }
    return best;
}

// A model whose material (of a material tool's effect, which takes the document's macros) switches dynamic GI
// on, standing across the two cells of a map that Python's struct wrote, draws the +Y term numpy averages from
// the file's halves for the model's box (tests/fixtures/world/make_dynamic_gi_maps.py, dynamic_gi_reference.py);
// read from a folder without the file, the map gives the scene's default radiance.
TEST_F(ModelScenePixelsTest, AModelAskingForDynamicGiDrawsTheMapsCubeForItsBox) {
    LookAtTheModels();
    ServeFixtureFiles(*res, "fx", {"dynamic_gi.qrx", "dynamic_gi.ps"});
    res->Write("half_tri.mtg",
               "<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
               "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
               "<Material Version='0,0,1,3' Name='Gi'><ShaderMacro><Macro0 Key='DYNAMIC_GI_ENABLE' Val='TRUE'/>"
               "</ShaderMacro><Technique Type='Effect' TechName='fx/dynamic_gi.qrx::Main'/>"
               "<ParamTable/></Material></Material_0></MaterialGroup>",
               0);
    const std::filesystem::path folder = res->folder.File("gi");
    std::filesystem::create_directories(folder);
    const std::string maker = std::string(ZUBO_NUMPY_PYTHON) + " " + ZUBO_WORLD_GL_TESTS +
                              "/../../../fixtures/world/make_dynamic_gi_maps.py " +
                              zubo::testing::TempPath("gi_maps.inc") + " " + folder.string();
    ASSERT_EQ(std::system(maker.c_str()), 0);
    const auto loadEnvironment = [this](const std::string& path) {
        utils::XmlDocHandle doc;
        doc.CreateTextDoc();
        const std::string text =
            "<Global><DynamicGiMap Path='" + path + "'/><SceneRadiance PY='0.2,0.4,0.6'/></Global>";
        ASSERT_TRUE(doc->ParseText(text.c_str()));
        scene->LoadEnv(*doc.Get(), "gi.scn");
    };

    Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    ASSERT_TRUE(model->GetLightNeeds().dynamicGi);
    // Turned about x, the flat triangle's box has depth; it straddles the cells' border at x = 1.
    const float c = std::sqrt(0.5f);
    math3d::Matrix3 turn;
    turn.SetRow(1, {0, c, c});
    turn.SetRow(2, {0, -c, c});
    ISpaceNode* node = model->GetSpaceNode();
    node->SetRotation(turn);
    node->SetScale({0.5f, 0.5f, 0.5f});
    node->SetPosition({1.0f, 0.5f, 0.5f});

    loadEnvironment("nogi");
    WorldFrame();
    auto [colour, count] = CommonestColour(WorldFrame());
    EXPECT_GT(count, 300);
    const std::array<int, 3> radiance = {51, 102, 153};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(colour[i], radiance[i], 1) << "the default radiance, channel " << i;

    loadEnvironment("gi");
    ASSERT_TRUE(scene->GetDynamicGIMap()->IsLoaded());
    WorldFrame();
    std::tie(colour, count) = CommonestColour(WorldFrame());
    const math3d::BoundingBox box = model->GetWorldBox();
    std::ostringstream reference;
    reference << ZUBO_NUMPY_PYTHON << " " << ZUBO_WORLD_GL_TESTS "/dynamic_gi_reference.py " << folder.string()
              << "/dynamicGiMap.bin " << box.min.x << ' ' << box.min.y << ' ' << box.min.z << ' ' << box.max.x << ' '
              << box.max.y << ' ' << box.max.z;
    std::istringstream expected(zubo::testing::CommandOutput(reference.str()));
    float rgb[3] = {-1, -1, -1};
    expected >> rgb[0] >> rgb[1] >> rgb[2];
    EXPECT_GT(count, 300);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(colour[i], rgb[i], 1.5f) << "numpy's average, channel " << i;
    ASSERT_TRUE(scene->RemoveObject(model));
}

// A model effect in the scene whose alpha curve gives 0.5 to channel 2 of its model's material set and
// whose transparent mode 2 blends it: its triangle, drawn by the model pass with a technique that
// blends the material's "AlphaMtl" over the black frame, is numpy's rasterisation of the corners in half
// the flat colour (project_points.py, triangle_raster_reference.py).
TEST_F(ModelScenePixelsTest, AModelEffectsChannelAlphaBlendsItsModel) {
    LookAtTheModels();
    WriteBlendingMaterials();
    zubo::world::testing::RecordingSfxSettings settings;
    ModelFxData data;
    data.mesh = MeshDataMgr::Instance().LoadMeshData("half_tri.gim", true);
    ASSERT_NE(data.mesh, nullptr);
    data.renderType = 0;
    data.transparentMode = 2;
    data.fxLifeSpan = 2.0f;
    data.scale.AddKey(0.0f, 1.0f);
    data.alpha.AddKey(0.0f, 0.5f);
    FxGroup* group = FxGroup::Create();
    auto* effect = new ModelFx;
    ASSERT_TRUE(scene->AddObject(effect));
    effect->SetGroup(group);
    ASSERT_TRUE(effect->InitFromData(&data, 0));
    Model* model = effect->GetSubModel();
    ASSERT_NE(model, nullptr);
    effect->GetSpaceNode()->SetPosition({-3.0f, 0.0f, 0.0f});
    effect->SetActive(true);
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    ExpectTheHalfColouredTriangle(*model);

    ISpaceNode* node = effect->GetSpaceNode();
    ASSERT_TRUE(scene->RemoveObject(effect));
    node->Release();
    group->Release();
    data.mesh->Release();
    data.mesh = nullptr;
}

// A sub-mesh takes the render layer its material's technique asks for through the renderer: layer 4 keeps
// the opaque triangle's order at its floor of 72, where the plain technique leaves it at 48.
TEST_F(ModelScenePixelsTest, ASubMeshTakesTheRenderLayerOfItsMaterialsTechnique) {
    res->Write("fx/layered.zfx",
               "matrix4 WorldViewProjection : WorldViewProjection;\n"
               "technique Main < int RenderLayer = 4; > { pass Flat { EnableZTest = false; CullMode = CullNone;\n"
               "VertexShader = \"flat.vs\" vs_3_0 VSMain; PixelShader = \"flat.ps\" ps_3_0 PSMain; } }\n",
               0);
    for (const auto& [technique, layer, order] :
         {std::tuple{"fx/flat.zfx::Main", 0u, 48}, std::tuple{"fx/layered.zfx::Main", 4u, 72}}) {
        SCOPED_TRACE(technique);
        res->Write("half_tri.mtg",
                   std::string("<MaterialGroup Version='0,0,1,3' Name='half_tri' MaterialCount='1'>"
                               "<Material_0 Type='0' Id='00000000-00000000-00000000-00000000'>"
                               "<Material Version='0,0,1,3' Name='Flat'><Technique Type='Effect' TechName='") +
                       technique + "'/><ParamTable/></Material></Material_0></MaterialGroup>",
                   0);
        Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
        ASSERT_NE(model, nullptr);
        ASSERT_TRUE(scene->AddObject(model));
        EXPECT_EQ(model->GetSubMesh(0)->GetRenderLayer(), layer);
        EXPECT_EQ(model->GetSubMesh(0)->GetRenderOrder(), order);
        ASSERT_TRUE(scene->RemoveObject(model));
        ModelFactory::Instance().Clear();
        MeshDataMgr::Instance().ClearAll();
    }
}

// The hiding volume fades a real model of an "autohide" group through its sub-mesh's material: with 20 ms
// between frames at speed 1 its alpha falls by 10 a frame from 255 to the minimum of 100, the drawn
// colour blended by it over black; clear of the volume it rises again and, at 255, gets its own blend
// mode back.
TEST_F(ModelScenePixelsTest, AModelInTheHidingVolumeFadesAsTheSceneSteps) {
    LookAtTheModels();
    WriteBlendingMaterials();
    static double now = 1000.0;
    Scene::SetClock([] { return now; });
    Model* model = ModelFactory::Instance().CreateModelFromFile("half_tri.gim", false);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(scene->AddObject(model));
    ASSERT_TRUE(scene->GetObjectGroup("autohide", true)->AddMember(model));
    render::IMaterial* material = model->GetSubMesh(0)->GetMaterial();
    ASSERT_NE(material, nullptr);
    const uint8_t ownMode = material->GetTransparentMode();
    ASSERT_EQ(ownMode, 1);
    // Towards a point past the model, along the camera's axis.
    ASSERT_TRUE(scene->HideModes({1.0f, 0.5f, 10.0f}, 0.5f, 0.9f, 100, 1.0f, true));
    auto expectAlpha = [&](int alpha, bool drawn) {
        SCOPED_TRACE(alpha);
        now += 20.0;
        const std::vector<uint8_t> pixels = WorldFrame();
        uint8_t read = 0;
        ASSERT_TRUE(material->FindAlpha(&read));
        EXPECT_EQ(read, alpha);
        const float share = static_cast<float>(alpha) / 255.0f;
        if (drawn)
            ExpectTheTriangleIn(pixels, *model, {200.0f * share, 100.0f * share, 50.0f * share});
    };
    // Numpy's pixels on some frames: the frame that switches the material to blending draws nothing, as
    // the technique it rebuilds serves from the next one.
    for (int frame = 1; frame <= 17; ++frame)
        expectAlpha(std::max(100, 255 - 10 * frame), frame == 2 || frame == 9 || frame == 17);
    EXPECT_EQ(material->GetTransparentMode(), 2);
    EXPECT_TRUE(model->IsVisible());
    // The volume turned away from the model: it fades back in.
    ASSERT_TRUE(scene->HideModes({1.0f, 0.5f, -40.0f}, 0.5f, 0.9f, 100, 1.0f, true));
    for (int frame = 1; frame < 16; ++frame)
        expectAlpha(100 + 10 * frame, frame == 1 || frame == 15);
    now += 20.0;
    ExpectTheTriangleIn(WorldFrame(), *model, {200.0f, 100.0f, 50.0f});
    EXPECT_EQ(material->GetTransparentMode(), ownMode);
    ASSERT_TRUE(scene->RemoveObject(model));
    Scene::SetClock(nullptr);
}

// The same model effect as an effect file's "Model" member, made by the program's effect factory and
// put in the scene as the world puts effects: its mesh is loaded as the file is read, and the factory's
// model of half_tri.gim draws as numpy rasterises it.
TEST_F(ModelScenePixelsTest, AnEffectFilesModelMemberDrawsTheFactorysModel) {
    LookAtTheModels();
    WriteBlendingMaterials();
    res->Write("fx/half.sfx",
               "<Effect Name=\"root\" FxLifeSpan=\"2\"><Model Name=\"half\" ModelName=\"half_tri.gim\" "
               "FxLifeSpan=\"2\" RenderType=\"0\" TransparentMode=\"2\"><ScaleFrame><Key Time=\"0\" "
               "Value=\"1\"/></ScaleFrame><AlphaFrame><Key Time=\"0\" Value=\"0.5\"/></AlphaFrame></Model></Effect>",
               0);
    zubo::world::testing::RecordingSfxSettings settings;
    RegisterSfxCreators();
    auto* group = dynamic_cast<FxGroup*>(SfxFactory::Instance().CreateSfx("fx/half.sfx", false, 0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetSubFxCount(), 1u);
    auto* effect = dynamic_cast<ModelFx*>(group->GetSubFx(0));
    ASSERT_NE(effect, nullptr) << "kind 4 from the \"Model\" element";
    Model* model = effect->GetSubModel();
    ASSERT_NE(model, nullptr) << "the description's mesh is loaded";
    ASSERT_EQ(model->GetSegmentCount(), 1u);
    EXPECT_NE(std::string(model->GetSegmentFilename(0)).find("half_tri.gim"), std::string::npos);
    ASSERT_TRUE(scene->AddObject(group));
    group->GetSpaceNode()->SetPosition({-3.0f, 0.0f, 0.0f});
    group->SetActive(true);
    group->SetCurTimeDirectly(1.0f);
    effect->UpdateFrame();
    ExpectTheHalfColouredTriangle(*model);

    ASSERT_TRUE(scene->RemoveObject(group));
    SfxFactory::Instance().DestroyAll();
    SfxDataMgr::Instance().DeleteAll();
}

// The scene's sky box from the half-precision triangle, drawn by the scene's pass around the camera: for
// two camera positions the frame is the same picture, and it is numpy's rasterisation of the mesh's
// corners placed at the camera plus the offset (project_points.py, triangle_raster_reference.py).
TEST_F(ModelScenePixelsTest, TheSkyBoxStaysAroundTheCameraAsNumpyRasterisesIt) {
    constexpr float kScale = 12.0f;
    camera->SetOrtho(kWidth / kScale, kHeight / kScale, 1.0f, 50.0f);
    auto* cameraNode = static_cast<SpaceNode*>(camera->GetSpaceNode());
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    ASSERT_TRUE(scene->SetSkyBox("half_tri.gim"));
    auto* sky = static_cast<SkyBox*>(scene->GetSkyBox());
    sky->SetOffset({-2.0f, -1.0f, 20.0f});
    std::vector<std::vector<uint8_t>> frames;
    for (const Vector3& eye : {Vector3(1.0f, 0.5f, -20.0f), Vector3(-30.0f, 12.0f, 40.0f)}) {
        cameraNode->SetPlacement(eye, Vector3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
        WorldFrame();
        frames.push_back(WorldFrame());
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "the sky moves with the camera";

    render::ICameraBase& view = *camera->GetRenderCamera();
    const std::vector<float> screen =
        ProjectedPoints(sky->PlacementAt(cameraNode->GetWorldPosition()), view,
                        sky->GetModel()->GetSegment(0)->GetVertexData()->GetPositions().data(), 3);
    ASSERT_EQ(screen.size(), 6u);
    std::vector<float> inputs = {kWidth, kHeight};
    inputs.insert(inputs.end(), screen.begin(), screen.end());
    inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
    const auto [compared, coloured, wrong] = CompareWithRaster(frames[1], inputs, 0);
    EXPECT_GT(compared, kWidth * kHeight / 2);
    EXPECT_GT(coloured, 1000);
    EXPECT_EQ(wrong, 0);
}

// A road piece of the scene's road file, streamed through a loader whose task the test runs, prepared
// when a frame begins and drawn by the scene's pass with the shipped road effect: its strip equals numpy's
// rasterisation of the same vertices (tests/engine/render/vertex/gl/fixtures/triangle_raster_reference.py),
// in the colour texture's colour cut by the mask and lit by the lightmap times the piece's scale.
class RoadPixelsTest : public ScenePixelsTest {
protected:
    void SetUp() override {
        ScenePixelsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ServeSampleFiles(*res, "shader", {"road.zfx", "road_gl.vs", "road_gl.ps"});
        res->Write("town/road.dds", SolidDds(200, 100, 50, 255), 0);
        res->Write("town/mask.dds", SolidDds(0, 0, 0, 255), 0);
        res->Write("town/lm.dds", SolidDds(255, 255, 255, 255), 0);
        GetWorldServices().resFileSystem = &res->resFiles;
        // The module took the registry's resource files, which has none, when it started: ours serve.
        render::TextureMgr::Instance().SetEngineServices(&res->resFiles, nullptr, nullptr);
        // After the render module's start, so that the tasks come here.
        loader = std::make_unique<game::testing::RecordingAsyncLoader>();
        loader->keepSubmitted = true;
    }
    void TearDown() override {
        scene.reset();
        if (loader != nullptr) {
            for (common::AsyncData* task : loader->submitted)
                task->Release();
        }
        loader.reset();
        GetWorldServices().resFileSystem = nullptr;
        ScenePixelsTest::TearDown();
    }

    std::unique_ptr<game::testing::RecordingAsyncLoader> loader;
};

TEST_F(RoadPixelsTest, AStripDrawsAsNumpyRasterisesIt) {
    constexpr float kScale = 12.0f;
    camera->SetOrtho(kWidth / kScale, kHeight / kScale, 1.0f, 50.0f);
    static_cast<SpaceNode*>(camera->GetSpaceNode())
        ->SetPlacement({0.0f, 0.0f, -20.0f}, Vector3{0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    scene->GetEnvironment().backgroundColor = 0xFF000000;
    // A zigzag band of six vertices in the plane z = 0.
    const float points[6][3] = {{-8, -3, 0}, {-6, 3, 0}, {-2, -4, 0}, {1, 2, 0}, {4, -3, 0}, {8, 4, 0}};
    std::string vertices(16, '\0');
    const uint32_t count = 6;
    std::memcpy(vertices.data() + 8, &count, 4);
    for (const auto& point : points) {
        const float vertex[8] = {point[0], point[1], point[2], 1.0f, 0.5f, 0.5f, 0.5f, 0.5f};
        vertices.append(reinterpret_cast<const char*>(vertex), sizeof vertex);
    }
    res->Write("town/road0.bin", vertices, 0);
    res->Write(
        "town/road.scn",
        "<Root><RoadGroup><Road FilePath='town/road0.bin' TexturePath='town/road.dds' MaskPath='town/mask.dds'"
        " LightMapPath='town/lm.dds' BoxMin='-8,-4,-1' BoxMax='8,4,1' LightMapScale='1,1,1'/></RoadGroup></Root>",
        0);
    ASSERT_TRUE(scene->GetRoadMgr().Load("town/road.scn"));
    Frame();
    ASSERT_EQ(loader->submitted.size(), 1u);
    loader->submitted[0]->Load();
    // The road is taken, then prepared as the next frame begins, and drawn from the frame after that.
    Frame();
    Frame();
    const std::vector<uint8_t> pixels = Frame();
    ASSERT_EQ(scene->GetRoadMgr().GetVisible().size(), 1u);

    const std::vector<float> screen = ProjectedPoints(Matrix(), *camera->GetRenderCamera(), &points[0][0], 6);
    ASSERT_EQ(screen.size(), 12u);
    // The strip's triangles (0 1 2), (1 2 3), (2 3 4), (3 4 5), all in the road's colour.
    std::vector<float> inputs = {kWidth, kHeight};
    for (int t = 0; t < 4; ++t) {
        inputs.insert(inputs.end(), screen.begin() + 2 * t, screen.begin() + 2 * t + 6);
        inputs.insert(inputs.end(), {200.0f, 100.0f, 50.0f});
    }
    // Within one level: the texture, mask and lightmap are multiplied at the shader's precision.
    const auto [compared, coloured, wrong] = CompareWithRaster(pixels, inputs, 1);
    EXPECT_GT(compared, kWidth * kHeight / 2);
    EXPECT_GT(coloured, 2000);
    EXPECT_EQ(wrong, 0);
}

const CameraCase kCameras[] = {{"perspective", false}, {"orthographic", true}};
INSTANTIATE_TEST_SUITE_P(Cameras, LitCubePixelsTest, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zubo::world
