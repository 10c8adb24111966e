// The scene depth of the pipeline: "Redirect" draws with the depth-buffer step's texture, at the
// redirect scale, and keeps depth of its own when there is none of its size.
#include <gtest/gtest.h>

#include <deque>

#include "engine/device/device_caps.h"
#include "engine/render/pipeline/renderer_pipeline_services.h"
#include "engine/render/ext/ext_services.h"
#include "tests/engine/render/pipeline/pipeline_rig.h"
#include "tests/support/null_renderer.h"
#include "tests/support/recording_log.h"

namespace zubo::render::pipeline_test {
namespace {

// The format the depth step uses under OpenGL, so the texture built below and the target's
// reported depth format are compared with one value.
constexpr uint64_t kGLDepthFormat = DepthBufferStep::kOpenGLDepthFormat;

// The first two rows offer a depth texture at full and half scale, the third offers none. A scale
// of 0.5 makes every expected size 320 x 240, from 640 x 480.
TEST(PipelineDepthTest, RedirectDrawsWithTheDepthStepsTextureOrElseADepthSurfaceOfItsOwn) {
    struct Row {
        float redirectScale;
        bool depthTexture;
    } rows[] = {{1.0f, true}, {0.5f, true}, {0.5f, false}};
    for (const Row& row : rows) {
        PipelineRig rig;
        rig.facts.depthTextures = true;
        rig.redirectScale = row.redirectScale;
        const uint32_t width = static_cast<uint32_t>(640 * row.redirectScale);
        const uint32_t height = static_cast<uint32_t>(480 * row.redirectScale);
        auto* device = rig.devices->back();
        // The texture has exactly the size of the scaled target and starts with one reference,
        // which belongs to the test.
        RigTexture depth("depth", width, height,
                         device->CreateTexture(static_cast<unsigned>(device::TextureKind::Texture2D), width, height, 1,
                                               false, image::PixelFormat(kGLDepthFormat), true));
        rig.depthTexture = row.depthTexture ? &depth : nullptr;
        PostProcessPipeline& pipeline = rig.Load(Description(CopyStage("copy"), "", "AllowDepthTexture='true'"));
        pipeline.EnableStage("copy", true);
        rig.Frame();
        ASSERT_TRUE(pipeline.AreTargetsCreated());
        // Only "Redirect" asks: the ping-pong targets carry no depth.
        EXPECT_EQ(rig.depthRequests, (std::vector<PipelineRig::DepthRequest>{{row.redirectScale, width, height}}));
        RenderTarget* redirect = rig.Target("Redirect");
        ASSERT_NE(redirect, nullptr);
        if (row.depthTexture) {
            EXPECT_EQ(pipeline.GetSceneDepthTexture(), &depth);
            EXPECT_EQ(redirect->GetDepthFormat().value, kGLDepthFormat);
            // The count starts at 1 and TakeDepthTexture() of the rig adds one for the pipeline's
            // record; the render target holds the third.
            EXPECT_EQ(depth.references, 3) << "ours, the record's and the target's";
        } else {
            EXPECT_EQ(pipeline.GetSceneDepthTexture(), nullptr);
            EXPECT_EQ(redirect->GetDepthFormat(), image::PixelFormat::D24S8) << "the scene is still depth-tested";
        }
        EXPECT_TRUE(redirect->GetDepthSurface());
        // The pipeline lives in the rig, which outlives "depth" because it was declared first. Its
        // references must therefore be back before this pass of the loop ends. In the row without
        // a texture the count never left 1.
        pipeline.ReleaseTargets();
        EXPECT_EQ(depth.references, 1);
    }
}

// Depth textures of the renderer's stand-in, in the depth step's format.
class DepthTextures final : public testing::NullRenderer {
public:
    ITexture* CreateEmptyTexture(const char* name, int32_t width, int32_t height, uint64_t, bool, int32_t, int32_t,
                                 int32_t) override {
        return &made.emplace_back(name, uint32_t(width), uint32_t(height), nullptr);
    }
    // A deque keeps its elements in place as it grows at the end, so the pointers handed out for
    // earlier textures stay valid when the next one is made.
    std::deque<RigTexture> made;
};

// The renderer's services hand out the step's texture of the scale, counted, and refuse one whose size
// is not the target's.
TEST(PipelineDepthTest, TheRendererServicesTakeTheStepsTextureOfTheTargetsSize) {
    testing::RecordingLog log;
    common::SetEngineLog(&log);
    PipelineRig rig(true);
    rig.devices->back()->Caps().SetFurtherFlag(device::kCapDepthTextures, true);
    DepthTextures textures;
    GetExtServices().renderer = &textures;
    GetExtServices().owner = rig.owner.get();
    ASSERT_TRUE(rig.depthStep.Init());
    RendererPipelineServices services(*rig.renderer, *rig.owner, *rig.registry, rig.depthStep);
    ITexture* main = services.TakeDepthTexture(1.0f, 640, 480);
    ASSERT_EQ(main, &textures.made.front());
    // One reference is the step's own from creation, the other was added for the caller by
    // TakeDepthTexture().
    EXPECT_EQ(textures.made.front().references, 2);
    ITexture* half = services.TakeDepthTexture(0.5f, 320, 240);
    ASSERT_EQ(half, &textures.made.back());
    EXPECT_EQ(textures.made.back().references, 2);
    // One pixel of width is enough to be refused. The count checked below is still 2, so a refusal
    // must leave no reference behind.
    EXPECT_EQ(services.TakeDepthTexture(0.5f, 321, 240), nullptr);
    EXPECT_TRUE(log.Contains("depth texture 320x240 does not fit target 321x240"));
    EXPECT_EQ(textures.made.back().references, 2);
    main->Release();
    half->Release();
    // Both callers have given their references back, which leaves 1 on each texture; the step's
    // release takes that to 0.
    rig.depthStep.Release();
    for (const RigTexture& texture : textures.made) {
        EXPECT_EQ(texture.references, 0);
    }
    // The globals point at locals of this test, so they are cleared before those locals go out of
    // scope and a later test could follow them.
    GetExtServices() = ExtServices{};
    common::SetEngineLog(nullptr);
}

}  // namespace
}  // namespace zubo::render::pipeline_test
