// The pipeline in the renderer's frame on the Direct3D 9 stand-in, whose records tell which vertex
// buffers each draw reads and whose buffers keep their bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/render/pipeline/post_process_pipeline.h"
#include "engine/render/d3d_device.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "platform/d3d9/d3d9_buffer.h"
#include "tests/engine/d3d9device/d3d9_test_machine.h"
#include "tests/engine/render/pipeline/gl/pipeline_frame_rig.h"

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

class PipelineOnD3D9Test : public ::testing::Test, protected RendererFrame {
protected:
    void SetUp() override {
        device::testing::FreshMachine();
        DeviceOwnerSettings settings;
        settings.useD3D9 = true;
        ASSERT_TRUE(StartRenderer(settings, reinterpret_cast<void*>(0x1234), StandInMode(320, 240)));
    }
    void TearDown() override { StopRenderer(); }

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
