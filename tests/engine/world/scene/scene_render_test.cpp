// The scene's frame on a renderer that records its scene steps: what the main view keeps, the step's
// operations, the context's camera, lights and values, and the fog's culling distances.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_records.h"
#include "engine/render/light_usage.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/render/render_operations.h"
#include "engine/render/scene_context.h"
#include "engine/world/space/camera.h"
#include "engine/world/space/fog_culling.h"
#include "engine/world/space/i_scene_drawable.h"
#include "engine/world/lighting/light.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/lighting/scene_rendering_query.h"
#include "engine/world/effects/environment_effect_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"
#include "engine/world/service/world.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/space/visibility_chunk.h"
#include "engine/world/space/visibility_data.h"
#include "tests/engine/world/description_stand_ins.h"
#include "tests/engine/world/render_stand_in.h"
#include "tests/support/recording_log.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world {
namespace {

// Scene steps as the renderer is given them, with the operations they carry at that moment.
class RecordingSceneRenderer final : public testing::RenderStandIn {
public:
    // Two views of one step. The kinds, rectangles and depths are copied when the step is queued;
    // the operations pointer still leads to the scene's list, so a test can also see whether that
    // list changed afterwards.
    struct Step {
        uint32_t kind;
        uint8_t target;
        render::ISceneContext* context;
        std::vector<uint32_t> operationKinds;
        // Stays 0 when the step carries no viewport operation; the vectors below stay empty in the
        // same case.
        int32_t viewportRight = 0, viewportBottom = 0;
        // Left, top, right and bottom of the viewport and of the scissor, and the depth range.
        std::vector<int32_t> viewport, scissor;
        // Nearest depth first, then the furthest.
        std::vector<float> depths;
        // The list itself, which the renderer reads when the step runs, later in the frame.
        render::RenderOperationList* operations = nullptr;
    };
    // Makes a new context at each call and counts it, so a test can tell a scene that keeps its
    // context from one that asks again every frame.
    render::ISceneContext* CreateSceneContext() override {
        ++contextsMade;
        return new render::SceneContext;
    }
    void AddRenderStep(uint32_t kind, uint8_t target, render::ISceneContext* context,
                       render::RenderOperationList* operations) override {
        Step step;
        step.kind = kind;
        step.target = target;
        step.context = context;
        step.operations = operations;
        // The kind is checked before each cast, since the list holds base pointers and the cast
        // itself verifies nothing. Should a list hold two viewports, the later one would be
        // recorded.
        for (render::IRenderOperation* op : *operations) {
            step.operationKinds.push_back(op->GetKind());
            if (op->GetKind() == render::kViewportOp) {
                const auto* viewport = static_cast<render::ViewportOp*>(op);
                step.viewportRight = viewport->right;
                step.viewportBottom = viewport->bottom;
                step.viewport = {viewport->left, viewport->top, viewport->right, viewport->bottom};
                step.depths = {viewport->minDepth, viewport->maxDepth};
            } else if (op->GetKind() == render::kScissorOp) {
                const auto* scissor = static_cast<render::ScissorOp*>(op);
                step.scissor = {scissor->left, scissor->top, scissor->right, scissor->bottom};
            }
        }
        steps.push_back(step);
    }
    int contextsMade = 0;
    std::vector<Step> steps;
};

// An object that notes when the view hands it the context.
class DrawnObject final : public VisibleObject<IVisibleObject>, public ISceneDrawable {
public:
    // The kind lets a test pass the object off as a model or a terrain chunk, which the fog and
    // the chunk view treat differently from the default.
    DrawnObject(const char* objectName, std::vector<std::string>& drawn, int32_t kind = 0x100000)
        : drawn(drawn), kind(kind) {
        SetName(objectName);
    }
    int32_t GetType() const override { return kind; }
    void Submit(render::ISceneContext&, const std::vector<render::ILightBase*>& lights) override {
        // Writes the name and the number of lights handed over, so "ahead:1" means the object was
        // drawn once with one light.
        drawn.push_back(GetName() + ":" + std::to_string(lights.size()));
    }
    // A reference to the fixture's list: all objects write into the same one, so it also shows the
    // order of drawing.
    std::vector<std::string>& drawn;
    int32_t kind;
};

// The renderer is declared before the scene and so outlives it, which lets the scene go while the
// renderer it drew on still stands. The scene is built directly and not through the registry, so
// the unique_ptr alone ends it.
class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives each test a camera to draw with from the start; a test that wants none has to take
        // it away.
        camera = scene->CreateCamera(true);
        ASSERT_NE(camera, nullptr);
    }
    // Hands a new object to the scene and then sets its node. The box is a cube around the same
    // point in world space with half edge `half`, so the position and what culling sees agree. The
    // returned pointer is for further setup, not for deleting.
    DrawnObject* Place(const char* objectName, const Vector3& at, float half = 0.5f, int32_t kind = 0x100000) {
        auto* object = new DrawnObject(objectName, drawn, kind);
        EXPECT_TRUE(scene->AddObject(object));
        object->GetSpaceNode()->SetPosition(at);
        object->GetSpaceNode()->SetBoundingBox(math3d::BoundingBox::FromCenter(at, {half, half, half}), kWorldSpace);
        return object;
    }
    // Update comes before Render, so each call is a whole frame and changes made between two calls
    // show in the second.
    void Frame() {
        scene->Update();
        scene->Render(0, 0, 0, 1.0f);
    }

    zubo::testing::EngineWideLog log;
    RecordingSceneRenderer renderer;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
    ICamera* camera = nullptr;
    std::vector<std::string> drawn;
};

TEST_F(SceneRenderTest, WithoutAnActiveCameraOrWithRenderingOffNothingIsDrawn) {
    Place("ahead", {0, 0, 10});
    scene->EnableRender(false);
    Frame();
    // Rendering is back on before the camera goes, so the second frame is stopped by the missing
    // camera alone.
    scene->EnableRender(true);
    scene->SetActiveCamera(nullptr);
    Frame();
    EXPECT_TRUE(renderer.steps.empty());
    // Neither frame got as far as asking for a context: the scene makes it when it first draws,
    // not when it is built.
    EXPECT_EQ(renderer.contextsMade, 0);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(SceneRenderTest, TheSceneStepClearsToTheBackgroundAndDrawsWhatTheCameraSees) {
    scene->GetEnvironment().backgroundColor = 0xFF102030;
    scene->GetEnvironment().ambientColor = 0xFF336699;
    // The camera stands at the origin looking along +z. Points 10 and 50 ahead are seen, -10 is
    // behind it, and 30 up at a depth of 10 is about 72 degrees off the axis and outside the view.
    Place("ahead", {0, 0, 10});
    Place("behind", {0, 0, -10});
    Place("beside", {0, 30, 10});
    DrawnObject* hidden = Place("hidden", {0, 0, 20});
    // Placed straight ahead, so its visibility switch is what keeps it out and not the frustum.
    hidden->SetVisible(false, false, false);
    Place("further", {1, 0, 50});
    // Three lights, of which one counts. The second is disabled; the third is enabled but carries
    // the unlit flag. This is why the objects below report one light.
    Light* sun = scene->CreateLight(ILight::kDirectional);
    Light* off = scene->CreateLight(ILight::kPoint);
    off->SetEnable(false);
    Light* unlit = scene->CreateLight(ILight::kPoint);
    unlit->SetUsageFlags(ILight::kRuntime | ILight::kUnlit);
    Frame();
    // The second frame shows what is kept and what is rebuilt: one context serves both, the list
    // of draws doubles, and the visible objects stay at 2 instead of growing to 4.
    Frame();
    ASSERT_EQ(renderer.steps.size(), 2u);
    EXPECT_EQ(renderer.contextsMade, 1);
    const RecordingSceneRenderer::Step& step = renderer.steps.back();
    EXPECT_EQ(step.kind, 1u);
    EXPECT_EQ(step.target, 0u);
    EXPECT_EQ(step.context, scene->GetSceneContext());
    // The main step carries no clear operation; its background colour travels in the context
    // instead.
    EXPECT_EQ(step.operationKinds, (std::vector<uint32_t>{render::kViewportOp, render::kScissorOp}));
    ASSERT_NE(step.context->GetBackgroundColor(), nullptr);
    EXPECT_EQ(step.context->GetBackgroundColor()->argb, 0xFF102030u);
    EXPECT_EQ(step.viewportRight, 640);
    EXPECT_EQ(step.viewportBottom, 480);
    EXPECT_EQ(drawn, (std::vector<std::string>{"ahead:1", "further:1", "ahead:1", "further:1"}));
    EXPECT_EQ(scene->GetVisibleObjects().size(), 2u);

    render::ISceneContext& context = *scene->GetSceneContext();
    EXPECT_EQ(context.GetCamera(), camera->GetRenderCamera());
    ASSERT_EQ(context.GetLights().GetCount(), 1u);
    EXPECT_EQ(context.GetLights().Get(0), sun->GetRenderLight());
    const render::SceneFrameValues* values = context.GetFrameValues();
    ASSERT_NE(values, nullptr);
    // The colour is packed as alpha, red, green, blue. 0x33 of 0xFF336699 becomes 0.2 for red at
    // index 0, and 0x99 becomes 0.6 for blue at index 2.
    EXPECT_FLOAT_EQ(values->ambient[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(values->ambient[2], 0x99 / 255.0f);
    EXPECT_EQ(values->viewerPosition, (render::Vector4Value{0, 0, 0, 1}));
    // The sun lights the scene but gives no shadow light values by being there.
    EXPECT_EQ(context.GetShadowLightValues(), nullptr);
}

// A step of its own into a view (the UI's layers): the view's target, the viewport and scissor of the
// rectangle and a clear of that area alone, to the background colour and the depth asked for. Drawn
// by the world and by a layer in one frame, the scene keeps each step's operations until the steps
// run; the next plain frame covers the whole target again.
TEST_F(SceneRenderTest, ACustomStepDrawsIntoItsViewWithinItsViewport) {
    scene->GetEnvironment().backgroundColor = 0xFF00C800;
    Place("ahead", {0, 0, 10});
    Frame();
    // The viewport is given as left, top, width and height, while the operations hold edges: 96 +
    // 288 = 384 and 60 + 180 = 240. The last two arguments ask for a depth clear to 0.75.
    scene->RenderCustomStep(7, SceneViewport{96, 60, 288, 180, 0.0f, 1.0f}, 1, 0.75f);
    // A start left of and above the target is passed on as it is, without clamping to 0. Here no
    // depth clear is asked for.
    scene->RenderCustomStep(8, SceneViewport{-320, -240, 640, 480, 0.0f, 1.0f}, 0, 1.0f);
    ASSERT_EQ(renderer.steps.size(), 3u);
    EXPECT_EQ(renderer.steps[1].kind, 1u);
    EXPECT_EQ(renderer.steps[1].target, 7u);
    EXPECT_EQ(renderer.steps[1].viewport, (std::vector<int32_t>{96, 60, 384, 240}));
    EXPECT_EQ(renderer.steps[1].scissor, (std::vector<int32_t>{96, 60, 384, 240}));
    EXPECT_EQ(renderer.steps[1].depths, (std::vector<float>{0.0f, 1.0f}));
    // One draw for each of the three steps, each with no lights.
    EXPECT_EQ(drawn, (std::vector<std::string>{"ahead:0", "ahead:0", "ahead:0"}));
    // What each step's list holds once all three are queued, as the renderer then runs them.
    const auto kinds = [](const render::RenderOperationList& list) {
        std::vector<uint32_t> out;
        for (render::IRenderOperation* op : list)
            out.push_back(op->GetKind());
        return out;
    };
    // Read after the custom steps were queued. If the steps shared one list, this one would now
    // show the last layer's viewport and a clear operation.
    const render::RenderOperationList& world = *renderer.steps[0].operations;
    ASSERT_EQ(kinds(world), (std::vector<uint32_t>{render::kViewportOp, render::kScissorOp}));
    EXPECT_EQ(static_cast<render::ViewportOp*>(world[0])->right, 640);
    EXPECT_EQ(static_cast<render::ViewportOp*>(world[0])->bottom, 480);
    for (size_t step = 1; step < 3; ++step) {
        const render::RenderOperationList& list = *renderer.steps[step].operations;
        // An assertion and not an expectation, because the cast of list[2] below needs a third
        // entry that is a clear operation.
        ASSERT_EQ(kinds(list),
                  (std::vector<uint32_t>{render::kViewportOp, render::kScissorOp, render::kClearRenderTargetOp}))
            << step;
        const auto* clear = static_cast<render::ClearRenderTargetOp*>(list[2]);
        EXPECT_EQ(clear->color, 0xFF00C800u);
        // The colour is cleared in both steps, the depth in the first one alone. Without a depth
        // clear the depth field is 0, although the second call passed 1.0.
        EXPECT_EQ(clear->flags, step == 1 ? device::kClearColor | device::kClearDepth : device::kClearColor);
        EXPECT_EQ(clear->depth, step == 1 ? 0.75f : 0.0f);
    }
    // Each list keeps its own viewport object too: -320 for the second layer and still 96 for the
    // first.
    EXPECT_EQ(static_cast<render::ViewportOp*>((*renderer.steps[2].operations)[0])->left, -320);
    EXPECT_EQ(static_cast<render::ViewportOp*>((*renderer.steps[1].operations)[0])->left, 96);
    // A custom viewport lasts for its own step. The plain frame is back at the full 640 by 480 and
    // has no clear operation.
    Frame();
    ASSERT_EQ(renderer.steps.size(), 4u);
    EXPECT_EQ(renderer.steps[3].target, 0u);
    EXPECT_EQ(renderer.steps[3].viewport, (std::vector<int32_t>{0, 0, 640, 480}));
    EXPECT_EQ(renderer.steps[3].operationKinds, (std::vector<uint32_t>{render::kViewportOp, render::kScissorOp}));
}

TEST_F(SceneRenderTest, TheScriptsLightmapWeatherGrassAndParticleSettingsReachTheFrameValues) {
    scene->SetLightmapColor(Scene::LightmapColor::Environment, 0xFF336699);
    scene->SetLightmapColor(Scene::LightmapColor::Directional, 0xFFFF0000);
    scene->SetLightmapColor(Scene::LightmapColor::Point, 0xFF00FF00);
    // Alpha is 0x80 here, unlike in the three colours above, so the check shows that it is carried
    // through and not forced to 1.
    scene->SetLightmapColor(Scene::LightmapColor::NoLightmap, 0x800000FF);
    scene->SetLightmapDirScale(2.0f);
    scene->SetLightmapPointScale(0.25f);
    // The first argument is the index of the slot and the second its value, so index 1 gives {0,
    // 0.5} and leaves slot 0 alone.
    scene->SetWeatherInfo(1, 0.5f);
    scene->SetGrassCollision({1.0f, 2.0f, 3.0f, 4.0f});
    const float positions[3] = {7.0f, 8.0f, 9.0f};
    // Three floats are fewer than the block holds. The block still goes out at its full fixed size
    // with zeros after the given ones, which the checks of index 2 (9) and index 3 (0) pin down.
    scene->SetGpuParticlePositions(positions, 3);
    scene->SetBrightnessFactor(0.5f);
    Frame();
    const render::SceneFrameValues* values = scene->GetSceneContext()->GetFrameValues();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->lightmapEnv, (render::Vector4Value{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}));
    EXPECT_EQ(values->lightmapDirColor, (render::Vector4Value{1, 0, 0, 1}));
    EXPECT_EQ(values->lightmapDirIntensity, 2.0f);
    EXPECT_EQ(values->lightmapPointColor, (render::Vector4Value{0, 1, 0, 1}));
    EXPECT_EQ(values->lightmapPointIntensity, 0.25f);
    EXPECT_EQ(values->noLightmapColor, (render::Vector4Value{0, 0, 1, 0x80 / 255.0f}));
    EXPECT_EQ(values->weather, (std::array<float, 2>{0.0f, 0.5f}));
    EXPECT_EQ(values->grassCollision, (render::Vector4Value{1, 2, 3, 4}));
    ASSERT_EQ(values->gpuParticlePositions.size(), Scene::kGpuParticleFloats);
    EXPECT_EQ(values->gpuParticlePositions[2], 9.0f);
    EXPECT_EQ(values->gpuParticlePositions[3], 0.0f);
    EXPECT_EQ(values->brightness, 0.5f);
}

// Each fog type and mode: the block's first band values, its colour's alpha, the sky fog and the height
// band reach the frame values in the order the shaders read them.
TEST_F(SceneRenderTest, TheFogBlockFillsTheFrameValuesForEachTypeAndMode) {
    // Start, end and both densities differ between the rows, except that the last row repeats the
    // first with another mode, so a value left from the row before would show.
    const struct {
        int32_t type, mode;
        float start, end, density, shaderDensity;
    } cases[] = {{4, 2, 20.0f, 80.0f, 1.0f, 1.0f},
                 {2, 3, 0.0f, 1.0f, 0.05f, 0.5f},
                 {3, 4, 5.0f, 50.0f, 0.02f, 2.0f},
                 {4, 1, 20.0f, 80.0f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        // This is the scene's own block, which keeps its values from case to case, so each pass
        // sets all the fields it checks that the test controls.
        FogInfo& fog = scene->GetEnvironment().fog;
        fog.type = c.type;
        fog.mode = c.mode;
        fog.SetStart(c.start);
        fog.end = c.end;
        fog.density = c.density;
        fog.shaderDensity = c.shaderDensity;
        fog.SetColor(0x80FF8000);
        fog.SetHeight(3.0f);
        fog.custom1 = 12.0f;
        fog.custom2 = 0.5f;
        fog.exponent = 2.0f;
        fog.heightStartDistance = 7.0f;
        fog.skyFog = {0.1f, 0.2f, 0.3f, 0.4f};
        Frame();
        const render::SceneFrameValues* values = scene->GetSceneContext()->GetFrameValues();
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->fogMode, static_cast<uint32_t>(c.mode));
        // The four values go out together whatever the type is, including those the type has no
        // use for: an exponential fog still sends its start 0 and end 1.
        EXPECT_EQ(values->fogInfo, (render::Vector4Value{c.start, c.end, c.density, c.shaderDensity})) << c.type;
        // 0x80FF8000 has alpha 0x80, red 0xFF, green 0x80 and blue 0, giving about (1, 0.502, 0,
        // 0.502). The alpha is also sent as a value of its own below.
        EXPECT_EQ(values->fogColor, (render::Vector4Value{1.0f, 0x80 / 255.0f, 0.0f, 0x80 / 255.0f}));
        EXPECT_EQ(values->fogIntensity, 1.0f);
        EXPECT_EQ(values->fogAlpha, 0x80 / 255.0f);
        EXPECT_EQ(values->fogExponent, 2.0f);
        EXPECT_EQ(values->heightFogStart, 7.0f);
        // Height, then the two custom values, then a fourth component that stays 0.
        EXPECT_EQ(values->heightFogInfo, (render::Vector4Value{3.0f, 12.0f, 0.5f, 0.0f}));
        EXPECT_EQ(values->skyHeightFogInfo, (render::Vector4Value{0.1f, 0.2f, 0.3f, 0.4f}));
    }
}

// Counts into an integer that the test owns, because the effect itself is handed over to the
// manager and cannot be asked afterwards.
class CountedEnvEffect final : public IEnvironmentRenderEffect {
public:
    explicit CountedEnvEffect(int& renders) : renders(renders) {}
    uint32_t GetEffectId() const override { return kId; }
    const char* GetEffectName() const override { return "counted"; }
    // Ignored, and IsEnabled answers true throughout, so the scene's own switch is what can stop
    // the drawing here.
    void Enable(bool) override {}
    bool IsEnabled() const override { return true; }
    void Render(render::ISceneContext&) override { ++renders; }

    static constexpr uint32_t kId = 0xE0F1u;

private:
    int& renders;
};

TEST_F(SceneRenderTest, EnvironmentEffectsDrawOnlyWhileTheSceneLetsThem) {
    int renders = 0;
    ASSERT_TRUE(EnvironmentEffectMgr::Instance().AddRenderEffect(std::make_unique<CountedEnvEffect>(renders)));
    Frame();
    // The number of draws in a frame is not fixed by this test; it needs at least one and compares
    // later counts with this one.
    const int shown = renders;
    EXPECT_GE(shown, 1);
    scene->EnableEnvEffect(false);
    Frame();
    EXPECT_EQ(renders, shown);
    scene->EnableEnvEffect(true);
    Frame();
    EXPECT_GT(renders, shown);
    // The manager is shared by the whole process and the effect writes to a local of this test, so
    // it has to be taken out before the body ends.
    EnvironmentEffectMgr::Instance().RemoveRenderEffect(CountedEnvEffect::kId);
}

TEST_F(SceneRenderTest, FogCullingDistancesByType) {
    struct Case {
        const char* name;
        int32_t type;
        float density, end;
        float distance;
    };
    // Stands for no culling distance at all: no object lies beyond the largest float.
    const float none = std::numeric_limits<float>::max();
    // Linear fog culls at its end. The exponential kinds cull where the exponent reaches 5,
    // leaving under one percent of the object's colour: 5 / 0.5 = 10, and for the squared kind
    // sqrt(5) / 0.5 = 4.472. A density of 0 gives the unlimited distance, not a division by zero.
    const Case cases[] = {{"linear", 4, 1.0f, 100.0f, 100.0f},
                          {"exponential", 2, 0.5f, 0.0f, 10.0f},
                          {"squared", 3, 0.5f, 0.0f, 4.4721360f},
                          {"exponential without density", 2, 0.0f, 0.0f, none},
                          {"none", 1, 1.0f, 100.0f, none}};
    for (const Case& c : cases) {
        FogInfo fog;
        fog.type = c.type;
        fog.density = c.density;
        fog.end = c.end;
        FogCulling culling;
        culling.Setup(Matrix::Identity(), fog);
        EXPECT_FLOAT_EQ(culling.GetCullDistance(), c.distance) << c.name;
    }
    // Linear fog ending at 100: a sphere of radius 1 at 102 is beyond, one at 100.5 is not.
    FogInfo linear;
    linear.type = 4;
    linear.end = 100.0f;
    FogCulling culling;
    culling.Setup(Matrix::Identity(), linear);
    // The sphere around a cube reaches its corners, at sqrt(3) times the half edge. A half edge of
    // 1 / sqrt(3), about 0.577, thus gives a radius of exactly 1.
    const float half = 1.0f / std::sqrt(3.0f);
    // Cull answers true for an object that stays and false for one that goes. The nearest point of
    // the sphere decides: 102 - 1 = 101 is past the end at 100, while 100.5 - 1 = 99.5 is not.
    EXPECT_FALSE(culling.Cull(Place("far", {0, 0, 102}, half)));
    EXPECT_TRUE(culling.Cull(Place("near", {0, 0, 100.5f}, half)));
}

TEST_F(SceneRenderTest, TheFogCullsModelsOfFogCulledNodesOnlyWhileItsCullingIsOn) {
    // Three objects at one place, well past the fog's end at 100. The first has both the model
    // kind and the node flag, the second lacks the flag and the third lacks the kind, so just the
    // first meets both conditions.
    Place("flagged", {0, 0, 300}, 1.0f, kModelObject)->GetSpaceNode()->SetSceneFlag(0x1000);
    Place("model", {0, 0, 300}, 1.0f, kModelObject);
    Place("other", {0, 0, 300}, 1.0f)->GetSpaceNode()->SetSceneFlag(0x1000);
    FogInfo& fog = scene->GetEnvironment().fog;
    fog.type = 4;
    fog.end = 100.0f;
    struct Case {
        bool culling;
        int32_t type;
        std::vector<std::string> drawn;
    };
    // The first row has culling off and the last has a fog type without a distance; both draw
    // everything. The middle row alone combines the switch with linear fog, and the flagged model
    // drops out.
    const Case cases[] = {{false, 4, {"flagged:0", "model:0", "other:0"}},
                          {true, 4, {"model:0", "other:0"}},
                          {true, 1, {"flagged:0", "model:0", "other:0"}}};
    for (const Case& c : cases) {
        fog.culling = c.culling;
        fog.type = c.type;
        // The list gathers over frames, so it is emptied to hold this case's frame alone.
        drawn.clear();
        Frame();
        EXPECT_EQ(drawn, c.drawn) << c.culling << " " << c.type;
    }
}

TEST_F(SceneRenderTest, TheRegionMapsViewFollowsTheCameraAndAReplacedMap) {
    zubo::testing::ScratchFolder folder("scene-regions");
    std::filesystem::create_directories(folder.Path() / "vis");
    std::filesystem::copy_file(std::string(kVisibilityFixtureDir) + "/cgivismap.bin",
                               folder.Path() / "vis" / "cgivismap.bin");
    // Makes the scratch folder the place resources are read from, so the path "vis" in the XML
    // below leads to the copied map.
    zubo::testing::ResFolderFiles files(folder.Path().c_str());
    // A first frame without visibility data, which shows that the view is made on demand once a
    // map is there.
    Frame();
    EXPECT_EQ(scene->GetVisibilityView(), nullptr) << "no view without visibility data";
    utils::XmlDocHandle global;
    const std::string text = R"(<Global><CgiVisibilityMap Path="vis"/></Global>)";
    ASSERT_TRUE(global.LoadBuffer(text.data(), text.size()));
    scene->LoadEnv(*global.Get(), "regions");
    ASSERT_NE(scene->GetVisibilityMap(), nullptr);
    // Inside a region from which object 1 can be seen and object 0 cannot.
    camera->GetSpaceNode()->SetPosition({15, 5, 5});
    Frame();
    auto* view = dynamic_cast<CgiVisibilityMapView*>(scene->GetVisibilityView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsObjectVisible(0));
    EXPECT_TRUE(view->IsObjectVisible(1));
    // Loading again replaces the map while the view from the earlier frame still exists. The view
    // must be kept and turned to the new map, since an answer from the old one would come from
    // data that was replaced.
    scene->LoadEnv(*global.Get(), "regions");
    Frame();
    EXPECT_EQ(scene->GetVisibilityView(), view) << "one view a scene";
    EXPECT_EQ(scene->GetRenderView()->GetQuery()->GetVisibilityFilter(), view);
    // Switching culling off takes the filter out of the query but does not end the view, which is
    // why the same pointer is used again further down.
    scene->SetVisibilityCullingEnabled(false);
    Frame();
    EXPECT_EQ(scene->GetRenderView()->GetQuery()->GetVisibilityFilter(), nullptr) << "switched off";
    scene->SetVisibilityCullingEnabled(true);
    EXPECT_FALSE(view->IsObjectVisible(0)) << "the view answers for the new map";
    // Where the camera is in no region there is nothing to judge by, so the object hidden a moment
    // ago counts as visible.
    camera->GetSpaceNode()->SetPosition({500, 0, 0});
    Frame();
    EXPECT_TRUE(view->IsObjectVisible(0)) << "outside every region";
    // The fixture would keep the scene until after the body, when the local resource files and
    // their folder are gone. Ending it here keeps them in place for as long as the scene lives.
    scene.reset();
}

// Terrain chunk objects take the ids of their chunks from the occlusion id map; the chunk of the camera
// (1, -1) sees id 10 in its first layer and not id 20.
TEST_F(SceneRenderTest, TheChunkViewCullsTerrainChunksOfTheFrame) {
    // After the heading, each line gives a chunk and then its id: chunk (1, -1) has id 20 and
    // chunk (0, -1) has id 10.
    const std::string ids = "Terrain 2\n1,-1 20\n0,-1 10\n";
    ASSERT_TRUE(scene->GetOccludeIdMap().Load(reinterpret_cast<const uint8_t*>(ids.data()), ids.size()));
    VisibilityData* data = scene->CreateVisibilityData(kChunkSize, 0.0f);
    // Opened as binary, so that no byte of the file is changed by line-ending translation on the
    // way in.
    std::ifstream file(std::string(kVisibilityFixtureDir) + "/chunk.vis", std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
    auto* chunk = new VisibilityChunk(kChunkRow, kChunkCol);
    ASSERT_TRUE(chunk->Read(bytes.data(), bytes.size()));
    // Moves the chunk to its place in the world: the row counts along x and the column along z,
    // each in steps of one chunk size.
    chunk->SetOffset({kChunkRow * kChunkSize, 0.0f, kChunkCol * kChunkSize});
    ASSERT_TRUE(data->AddChunk(chunk));
    camera->GetSpaceNode()->SetPosition({40, 0, -80});
    Place("hidden chunk", {40, 0, -70}, 0.5f, 0x20000);
    Place("seen chunk", {20, 0, -40}, 0.5f, 0x20000);
    // Close to the hidden chunk but of the default kind, so the chunk ids do not apply to it and
    // it is drawn.
    Place("other", {40, 0, -60});
    Frame();
    // Chunk data gives the scene a view of the chunk type, where the region map in the test before
    // gave the other one.
    EXPECT_NE(dynamic_cast<ChunkVisibilityMapView*>(scene->GetVisibilityView()), nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"seen chunk:0", "other:0"}));
}

}  // namespace
}  // namespace zubo::world
