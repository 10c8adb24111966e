// The pipeline in the renderer's frame on the Direct3D 9 stand-in, whose records tell which vertex
// buffers each draw reads and whose buffers keep their bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/device/vertex_declaration.h"
#include "engine/fx/pipeline_context.h"
#include "engine/material/effect_render_method.h"
#include "engine/pipeline/post_process_pipeline.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/d3d_device.h"
#include "engine/render/ext/depth_buffer_step.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "platform/d3d9/d3d9_buffer.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"
#include "tests/engine/material/res_folder.h"
#include "tests/engine/pipeline/gl/pipeline_frame_rig.h"

namespace zubo::render {
namespace {

using namespace pipeline_frame;

RenderMode StandInMode(int width, int height) {
    RenderMode mode;
    mode.width = width;
    mode.height = height;
    mode.colorDepth = 32;
    return mode;
}

// A screen-space copy: its quad is made in the pixels of the target it writes.
const std::string kScreenCopyStage =
    "<Stage id='copy'><Command command='DrawQuad' target='[StageOutput]' technique='screen_copy.zfx'>"
    "<Textures><Texture source='[StageInput]' sampler='0'/></Textures></Command></Stage>";

// A pre-transformed vertex as the quads hold it: x, y, z, reciprocal w, colour, u, v.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

class PipelineOnD3D9Test : public ::testing::Test {
protected:
    void SetUp() override {
        device::testing::FreshMachine();
        DeviceOwnerSettings settings;
        settings.useD3D9 = true;
        owner = std::make_unique<D3DDevice>(settings, std::make_unique<DeviceBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets);
        ASSERT_TRUE(renderer->Init(reinterpret_cast<void*>(0x1234), StandInMode(320, 240)));
        device::ZuboDevice& device = *owner->GetDevice();
        textures = std::make_unique<TargetTextures>(device);
        targets->SetTextureFactory(textures.get());
        host = std::make_unique<material_test::StandInHost>(device, ZUBO_PIPELINE_GL_FIXTURES);
        drawHost = std::make_unique<material_test::StandInDrawHost>(device);
        InstallRenderMethods();
        services = std::make_unique<FixtureServices>(*renderer, *owner, *targets, depthStep, *host);
    }
    void TearDown() override {
        if (renderer) {
            renderer->SetPostProcessPipeline(nullptr);
            targets->SetTargetPipelines(nullptr);
            if (pipeline) {
                pipeline->Shutdown();
            }
            pipeline.reset();
            services.reset();
            drawHost.reset();
            host.reset();
            renderer->Shutdown();
        }
        renderer.reset();
        targets.reset();
        textures.reset();
        owner.reset();
    }

    PostProcessPipeline& Load(const std::string& description) {
        res.Write("common/pipeline/pipeline.xml", description, 0);
        pipeline = std::make_unique<PostProcessPipeline>(*services);
        EXPECT_TRUE(pipeline->Init());
        renderer->SetPostProcessPipeline(pipeline.get());
        targets->SetTargetPipelines(pipeline.get());
        return *pipeline;
    }

    // One frame as the game runs it; the vertex buffers its draws read, in the order they were set.
    std::vector<const d3d9api::IDirect3DVertexBuffer9*> Frame(ISceneContext& scene) {
        d3d9api::Machine().calls.clear();
        EXPECT_TRUE(renderer->CheckDevice());
        renderer->AddRenderStep(0, kBackBufferTargetId, &scene, nullptr);
        renderer->SetStage(kBackBufferTargetId);
        renderer->PostProcess();
        renderer->FlipFrameParity();
        EXPECT_EQ(renderer->FinishFrame(), 1);
        renderer->EndFrame();
        std::vector<const d3d9api::IDirect3DVertexBuffer9*> read;
        const std::string stream0 = "SetStreamSource(0, ";
        for (const std::string& call : d3d9api::Machine().calls) {
            if (call.compare(0, stream0.size(), stream0) == 0) {
                // The record holds the buffer's address as %p printed it.
                read.push_back(reinterpret_cast<const d3d9api::IDirect3DVertexBuffer9*>(
                    std::strtoull(call.c_str() + stream0.size(), nullptr, 16)));
            }
        }
        return read;
    }

    material_test::ResFolder res;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TargetTextures> textures;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
    DepthBufferStep depthStep;
    std::unique_ptr<FixtureServices> services;
    std::unique_ptr<PostProcessPipeline> pipeline;
};

// A window-size change resets the device, which the stand-in refuses while any default-pool object of
// the pipeline lives; the stage quads and the glow box then draw the new frame from the buffers they
// drew from before, the screen copy's quad rewritten for the new back buffer with its half-pixel offset.
TEST_F(PipelineOnD3D9Test, TheStageQuadsAndTheGlowBoxOutliveAResetInTheirBuffers) {
    ::zubo::testing::EngineWideLog log;
    PostProcessPipeline& chain = Load(Description(kGlowStage + kScreenCopyStage));
    services->boxMatrix = {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    chain.EnableStage("glow", true);
    chain.EnableStage("copy", true);
    PaintedScene scene(*owner->GetDevice(), {{PaintedScene::kSceneQueue, {{0, 0, 320, 240, 0x102030}}}});
    const std::vector<const d3d9api::IDirect3DVertexBuffer9*> before = Frame(scene);
    const std::set<const d3d9api::IDirect3DVertexBuffer9*> buffers(before.begin(), before.end());
    ASSERT_EQ(buffers.size(), 3u) << "the glow stage's quad, its box and the copy's quad";

    ASSERT_EQ(renderer->SetRenderMode(StandInMode(640, 480)), 0);
    EXPECT_FALSE(owner->IsLost());
    const std::vector<const d3d9api::IDirect3DVertexBuffer9*> after = Frame(scene);
    EXPECT_EQ(after, before);
    EXPECT_EQ(device::testing::CallsOf("CreateVertexBuffer"), std::vector<std::string>{});
    ASSERT_TRUE(chain.AreTargetsCreated());

    // The copy writes the back buffer last: its two triangles run top-left, top-right, bottom-right.
    const d3d9api::IDirect3DVertexBuffer9& copy = *after.back();
    ASSERT_EQ(copy.Length(), 6 * sizeof(ScreenVertex));
    ScreenVertex corners[3];
    std::memcpy(corners, copy.Bytes(), sizeof corners);
    const float expected[3][2] = {{-0.5f, -0.5f}, {639.5f, -0.5f}, {639.5f, 479.5f}};
    for (int corner = 0; corner < 3; ++corner) {
        EXPECT_EQ(corners[corner].x, expected[corner][0]) << corner;
        EXPECT_EQ(corners[corner].y, expected[corner][1]) << corner;
    }
}

}  // namespace
}  // namespace zubo::render
