// What the renderer's draw host hands the render methods: lights packed by the forward-light
// environment, the options it copies, the current step's view and colours, and the draw counter.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/material/effect_technique.h"
#include "engine/material/normal_renderer.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_render_view.h"
#include "engine/render/light_base.h"
#include "engine/render/light_environment.h"
#include "engine/render/module/renderer_draw_host.h"
#include "engine/render/render_geometry.h"
#include "engine/render/render_options.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/utils/default_engine_config.h"
#include "engine/utils/frame_timer.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/material/draw_test_support.h"
#include "tests/engine/material/technique_test_support.h"
#include "tests/engine/render/recording_back_ends.h"
#include "tests/support/recording_device/recording_device.h"

namespace zubo::render {
namespace {

// Only the draw host's two options read the document, so the others keep their values.
void LoadOptions(const std::string& text) {
    // The document lives only for this call; what Install reads later comes from the global
    // options. A failed assertion leaves just this function, and the caller runs on with the old
    // option values.
    utils::XmlDocHandle config;
    ASSERT_TRUE(config.LoadBuffer(text.data(), text.size()));
    GetRenderOptions().linearDepth.Load(config);
    GetRenderOptions().maxPointLight.Load(config);
}

// RenderSection("True", 5) gives <zubo><render LinearDepth='True' MaxPointLight='5'/></zubo>. The
// limit is written as it comes, so a negative one reaches the option's own parsing.
std::string RenderSection(const char* linearDepth, int maxPointLight) {
    return std::string("<zubo><render LinearDepth='") + linearDepth + "' MaxPointLight='" +
           std::to_string(maxPointLight) + "'/></zubo>";
}

// Later tests of the process see the declared values again.
struct DeclaredOptions {
    ~DeclaredOptions() { LoadOptions(RenderSection("False", 1)); }
};

struct HostFixture {
    // Declared first and so destroyed last: the options are reset after the draw host and renderer
    // are gone.
    DeclaredOptions declared;
    DeviceOwnerSettings settings;
    D3DDevice owner{settings, std::make_unique<zubo::testing::RecordingBackEnds>()};
    RenderTargetMgr targets{owner};
    // Built but not initialised. A test that renders frames has to call Init itself.
    Renderer renderer{owner, targets};
    // No device: the default textures stay null, which nothing here reads.
    TextureMgr textures{TextureServices{}};
    RendererDrawHost drawHost{renderer, textures};
};

TEST(RendererDrawHost, TheOptionsAreCopiedWhenTheHostIsInstalled) {
    HostFixture fixture;
    RendererDrawHost& host = fixture.drawHost;
    host.Install();
    // Holds only while the global options have their declared values, which is why a fixture
    // resets them when it ends.
    EXPECT_FALSE(host.GetLinearDepth()) << "declared default";
    EXPECT_EQ(host.GetMaxPointLights(), 1U) << "declared default";
    struct Case {
        const char* name;
        std::string text;
        bool linearDepth;
        uint32_t maxPointLights;
    };
    // The built-in document sets a limit of 2, above the declared 1. A limit of -3 has to come out
    // as 0; simply converted to uint32_t it would be 4294967293 and limit nothing.
    const Case cases[] = {
        {"built-in document", std::string(utils::kDefaultEngineConfig, utils::kDefaultEngineConfigLength), false, 2},
        {"both set", RenderSection("True", 5), true, 5},
        {"a negative limit", RenderSection("False", -3), false, 0},
    };
    for (const Case& c : cases) {
        LoadOptions(c.text);
        host.Install();
        EXPECT_EQ(host.GetLinearDepth(), c.linearDepth) << c.name;
        EXPECT_EQ(host.GetMaxPointLights(), c.maxPointLights) << c.name;
    }
    // The last case left the host with false and 0. This document differs in both values, so
    // unchanged answers show that the host reads its own copy and not the options.
    LoadOptions(RenderSection("True", 7));
    EXPECT_FALSE(host.GetLinearDepth()) << "kept until installed again";
    EXPECT_EQ(host.GetMaxPointLights(), 0U) << "kept until installed again";
}

// The game's clock, as the test moves it.
double g_gameMs = 0.0;
// SetGameTimeFunction is given this function's address, so the time it returns has to be a global
// and not a local of the test.
double GameMs() { return g_gameMs; }

// The time the render methods read ("FrameTime" and its kin) is the renderer's, one value for every draw of
// a frame however long the frame takes, moved by the renderer's update.
TEST(RendererDrawHost, TheTimeIsTheRenderersFrameTimeForEveryDrawOfAFrame) {
    // The clock is installed and set before the fixture is built, so the first time read already
    // belongs to it and not to the real clock.
    utils::SetGameTimeFunction(&GameMs);
    g_gameMs = 1000.0;
    HostFixture fixture;
    RendererDrawHost& host = fixture.drawHost;
    const double first = host.GetTime();
    // Real time passes while the game's clock stands still, so a host that read a running timer
    // would give a later value.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(host.GetTime(), first) << "no update, no new time";
    // The clock goes from 1000 to 1016, but the host's time follows only through the renderer's
    // Update.
    g_gameMs += 16.0;
    fixture.renderer.Update();
    EXPECT_EQ(host.GetTime(), fixture.renderer.GetFrameTime());
    EXPECT_EQ(host.GetTime(), first + 16.0);
    // The function is process-wide, so it is taken out again for the tests that follow.
    utils::SetGameTimeFunction(nullptr);
}

// The lit semantics fixture's technique, fed by the installed renderer draw host.
class PackedLightsTest : public ::testing::Test {
protected:
    // The members, host among them, are built before this runs. A fatal failure here keeps the
    // test body from running.
    void SetUp() override { ASSERT_TRUE(device.Initialize(device::DeviceParams{})); }

    // The count is in values of T, not in bytes or records: one light record is read as 20 floats.
    template <typename T>
    std::vector<T> Values(const EffectTechnique& technique, const char* name, size_t count) {
        return material_test::ParamValues<T>(technique, name, count);
    }
    // Flattens records that lie back to back, 20 floats each, so two records give 40 floats to
    // compare with a technique's parameter.
    static std::vector<float> Floats(const LightRecord* records, size_t count) {
        return {records->data(), records->data() + count * 20};
    }

    zubo::testing::RecordingDevice device;
    material_test::StandInHost host{device, material_test::TechniqueFixtures()};
    HostFixture fixture;
};

TEST_F(PackedLightsTest, ALitEffectGetsTheEnvironmentsRecordsUpToTheLimit) {
    struct Case {
        const char* name;
        int limit;
        size_t points;
        // The smallest of the points, the limit and six: 5 points under a limit of 2 give 2, and 7
        // points under a limit of 8 give 6.
        int32_t lightNum;
    };
    // The environment itself keeps at most six point records a list.
    const Case cases[] = {{"no point light", 2, 0, 0},
                          {"one", 2, 1, 1},
                          {"the built-in limit", 2, 2, 2},
                          {"beyond the limit", 2, 5, 2},
                          {"beyond what a list holds", 8, 7, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadOptions(RenderSection("False", c.limit));
        // The host copies the limit on Install, so this has to follow LoadOptions in each case.
        fixture.drawHost.Install();
        // Light 0 is the set's shadow light.
        LightDir sun;
        sun.SetDirection({0.0f, -0.6f, 0.8f});
        sun.SetDiffuse({0.9f, 0.8f, 0.7f, 1.0f});
        sun.SetAmbient({0.1f, 0.2f, 0.3f, 0.5f});
        sun.SetIntensity(2.0f);
        // The light list keeps bare pointers to these points, so the deque is sized once and
        // outlives the environment and the technique.
        std::deque<LightPoint> points(c.points);
        std::vector<ILightBase*> lights{&sun};
        for (size_t i = 0; i < c.points; ++i) {
            // Starts at 1 and scales position, range and red, so no two points are alike and a
            // swapped or repeated record shows. The third point lies at (3, -3, 6) with a range of
            // 30.
            const auto f = static_cast<float>(i + 1);
            points[i].SetPosition({f, -f, 2.0f * f});
            points[i].SetRange(10.0f * f);
            points[i].SetDiffuse({0.1f * f, 0.5f, 1.0f, 1.0f});
            points[i].SetCustomAttr({f, 0.0f, 0.0f, 1.0f});
            lights.push_back(&points[i]);
        }
        LightEnvironment environment;
        environment.GetLights() = lights;
        // Ids run in step with the light list, so id 0 is the sun and the points follow. The
        // largest case has eight lights, well within uint8_t.
        for (size_t id = 0; id < lights.size(); ++id) {
            environment.GetGlobalIds().push_back(static_cast<uint8_t>(id));
        }
        // The expected records come from querying the environment directly, so the test compares
        // what the technique was handed with that answer, not with packing arithmetic of its own.
        LightQuery expected;
        ASSERT_TRUE(environment.Query(0, &expected));

        const auto technique = material_test::LoadSemanticTechnique(host, "fx/semantics.zfx", "Main");
        ASSERT_NE(technique, nullptr);
        technique->SetLightArrays(lights, static_cast<uint32_t>(lights.size()));
        EXPECT_EQ(Values<int32_t>(*technique, "LightNum", 1), std::vector<int32_t>{c.lightNum});
        EXPECT_EQ(Values<float>(*technique, "ShadowLightAttr", 20), Floats(expected.shadowAttr, 1));
        EXPECT_EQ(Values<float>(*technique, "DirLightAttr", 20), Floats(expected.dirAttr, 1));
        // With no point light there is no record to compare, so the array is not read.
        if (c.lightNum > 0) {
            EXPECT_EQ(Values<float>(*technique, "PointLightAttrs", 20 * static_cast<size_t>(c.lightNum)),
                      Floats(expected.points, static_cast<size_t>(c.lightNum)));
        }
    }
}

TEST_F(PackedLightsTest, OnlyTheDrawsCountOfLightsIsPacked) {
    // The limit of 4 is above the two lights used, so what cuts the lists below is the draw's
    // count or the null entry.
    LoadOptions(RenderSection("False", 4));
    fixture.drawHost.Install();
    LightPoint first;
    LightPoint second;
    second.SetPosition({5.0f, 6.0f, 7.0f});
    PackedLights packed;
    ASSERT_TRUE(fixture.drawHost.PackLights({&first, &second}, 1, &packed));
    EXPECT_EQ(packed.points.size(), 1U);
    ASSERT_TRUE(fixture.drawHost.PackLights({&first, nullptr, &second}, 3, &packed));
    EXPECT_EQ(packed.points.size(), 1U) << "a null entry ends the set";
    // The same PackedLights is filled a third time. Two points, and not three, show that each call
    // replaces what the last one left.
    ASSERT_TRUE(fixture.drawHost.PackLights({&second, &first}, 2, &packed));
    ASSERT_EQ(packed.points.size(), 2U);
    // The second light was passed first, so its record has to lead. Its position (5, 6, 7) tells
    // it from the other light, which keeps its defaults.
    const LightRecord expected = LightEnvironment::PointRecord(second);
    EXPECT_EQ(std::memcmp(packed.points[0].data(), expected.data(), sizeof expected), 0);
}

// A scene context that, while its step draws, draws a buffer geometry and a geometry without a
// source through the normal renderer.
class DrawingScene final : public SceneContext {
public:
    // Says there is something to draw although no item is queued: the geometry is made in
    // DrawQueue itself.
    bool IsEmpty() override { return false; }
    // Ignores which queue is asked for. Each call makes three draws with a buffer and three
    // without, and adds three to the total, so the sum stays right however often a frame calls it.
    void DrawQueue(uint32_t) override {
        RenderGeometry buffered;
        // The source is the buffer's address as an integer. The buffer is a member, so it is still
        // there for each draw.
        buffered.SetSource(reinterpret_cast<uintptr_t>(&buffer));
        const RenderGeometry sourceless;
        for (int i = 0; i < 3; ++i) {
            NormalRenderer::Instance().Draw(buffered, 0);
            NormalRenderer::Instance().Draw(sourceless, 0);
            ++bufferDraws;
        }
    }

    VertexBuffer buffer{"counted"};
    uint32_t bufferDraws = 0;
};

TEST(RendererDrawHost, RenderMethodsCountTheirBufferDrawsPerFrame) {
    HostFixture fixture;
    Renderer& renderer = fixture.renderer;
    RenderMode mode;
    mode.width = 64;
    mode.height = 64;
    mode.colorDepth = 32;
    ASSERT_TRUE(renderer.Init(nullptr, mode));
    fixture.drawHost.Install();
    DrawingScene scene;

    ASSERT_TRUE(renderer.BeginFrame());
    renderer.AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    // The step is added before the frame index flips and drawn after it, when RenderFrame calls
    // the scene's DrawQueue.
    renderer.FlipFrameIndex();
    ASSERT_TRUE(renderer.RenderFrame());
    // Guards the next check: if the scene were never drawn, both counts would be 0 and agree.
    ASSERT_GT(scene.bufferDraws, 0U);
    EXPECT_EQ(renderer.GetGeometryDraws(), scene.bufferDraws) << "only buffer draws count";
    renderer.EndFrame();
    renderer.Present();
    // No step is added to this second frame, and the count is read before anything is rendered, so
    // the 0 comes from BeginFrame.
    ASSERT_TRUE(renderer.BeginFrame());
    EXPECT_EQ(renderer.GetGeometryDraws(), 0U) << "a frame's start";
    renderer.EndFrame();
    renderer.Present();
}

}  // namespace
}  // namespace zubo::render
