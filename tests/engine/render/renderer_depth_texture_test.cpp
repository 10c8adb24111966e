/*
 * Checks how the renderer passes its depth-texture switch to the step that makes the texture. The
 * INTZ option is written first, then the step is registered, and then Init starts it, so the step
 * can record the switch it saw at its start. Without a step there is nothing to hold the flag, and
 * the renderer answers false even after being told to enable it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/render/d3d_device.h"
#include "engine/render/i_depth_texture_step.h"
#include "engine/render/i_render_manager.h"
#include "engine/render/render_options.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "recording_back_ends.h"

namespace zubo::render {
namespace {

// Remembers the switch as it stood when the renderer started it, when its texture would be made.
class SwitchedStep final : public IRenderManager, public IDepthTextureStep {
public:
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void Start() override { enabledAtStart = enabled; }

    bool enabled = true;
    bool enabledAtStart = false;
};

struct DepthFixture {
    explicit DepthFixture(bool intz) {
        GetRenderOptions().intz.value = intz;
        owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
        targets = std::make_unique<RenderTargetMgr>(*owner);
        renderer = std::make_unique<Renderer>(*owner, *targets);
        // One object plays both parts: as the manager of its role it gets Start, and as the
        // depth-texture step it holds the switch. Both registrations come before Init, because
        // Init is what starts it.
        renderer->GetManagers().Set(RenderManagerRole::DepthBufferStep, &step);
        renderer->SetDepthTextureStep(&step);
        RenderMode mode;
        mode.width = 320;
        mode.height = 240;
        mode.colorDepth = 32;
        EXPECT_TRUE(renderer->Init(nullptr, mode));
    }
    ~DepthFixture() {
        renderer->Shutdown();
        // The options are shared by the whole process, so the value is put back to true for the
        // tests that follow.
        GetRenderOptions().intz.value = true;
    }

    SwitchedStep step;
    std::unique_ptr<D3DDevice> owner;
    std::unique_ptr<RenderTargetMgr> targets;
    std::unique_ptr<Renderer> renderer;
};

TEST(RendererDepthTexture, TheIntzOptionReachesTheStepBeforeItStarts) {
    for (const bool intz : {true, false}) {
        DepthFixture fixture(intz);
        // enabledAtStart begins as false, so the true case also shows that Start ran.
        EXPECT_EQ(fixture.step.enabledAtStart, intz);
        EXPECT_EQ(fixture.renderer->IsDepthTextureEnabled(), intz);
    }
}

TEST(RendererDepthTexture, TheSwitchWritesTheStepsFlag) {
    DepthFixture fixture(true);
    fixture.renderer->SetDepthTextureEnabled(false);
    EXPECT_FALSE(fixture.step.enabled);
    EXPECT_FALSE(fixture.renderer->IsDepthTextureEnabled());
    fixture.renderer->SetDepthTextureEnabled(true);
    EXPECT_TRUE(fixture.step.enabled);
}

TEST(RendererDepthTexture, WithoutAStepNothingIsEnabled) {
    auto owner = std::make_unique<D3DDevice>(DeviceOwnerSettings{}, std::make_unique<testing::RecordingBackEnds>());
    RenderTargetMgr targets(*owner);
    Renderer renderer(*owner, targets);
    renderer.SetDepthTextureEnabled(true);
    EXPECT_FALSE(renderer.IsDepthTextureEnabled());
}

}  // namespace
}  // namespace zubo::render
