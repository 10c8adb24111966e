// The glow pass run by the main scene's step on llvmpipe: its items drawn into the glow target, which
// it clears first, compared with numpy's mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/pipeline_context.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/material/effect_render_method.h"
#include "engine/render/back_ends/device_back_ends.h"
#include "engine/render/camera_base.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/ext_technique_registry.h"
#include "engine/render/ext/glow_technique.h"
#include "engine/render/ext/i_ext_targets.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_context.h"
#include "engine/render/scene_forward_pipeline.h"
#include "engine/render/vertex/vertex_buffer_mgr.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/engine/render/ext/gl/pass_renderer.h"
#include "tests/engine/render/mirror/mirror_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::render {
namespace {

using namespace gl;
using ext_gl_test::PassRenderer;
using ext_gl_test::Rect;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The pipeline's glow target, and nothing else.
class GlowTargets final : public IExtTargets {
public:
    // An unknown name gets null, and so does GlowTarget1 itself until SetUp has filled in the
    // pointer.
    RenderTarget* FindTarget(const char* name) override { return std::string(name) == "GlowTarget1" ? glow : nullptr; }
    ITexture* GetSceneDepthTexture() override { return nullptr; }
    bool IsStageEnabled(const char*) override { return false; }
    IMaterial* GetStageMaterial(const char*, int32_t) override { return nullptr; }
    // Borrowed: the target belongs to the stand, so this pointer is dead once TearDown has reset
    // the stand.
    RenderTarget* glow = nullptr;
};

// Real GL window, device and target for one glow draw. The members build on one another in order,
// from the window through the stand's device to the hosts and the renderer, and TearDown takes
// them down in reverse.
class GlowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "glow-pixels");
        stand = std::make_unique<mirror_test::MirrorStand>(std::make_unique<DeviceBackEnds>(),
                                                           reinterpret_cast<void*>(window->handle()), kWidth, kHeight);
        ASSERT_TRUE(stand->created);
        device::ZuboDevice& device = *stand->owner->GetDevice();
        host = std::make_unique<material_test::StandInHost>(device, ZUBO_EXT_FIXTURES);
        host->effects.GetPipelineContext()->attributes = {{device::kUsagePosition, "position"}};
        drawHost = std::make_unique<material_test::StandInDrawHost>(device);
        drawHost->glDepth = true;
        InstallRenderMethods();
        renderer = std::make_unique<PassRenderer>(*host);
        // The global services keep raw pointers to the renderer, the device's owner and the
        // targets of this fixture, so they must be emptied before any of these goes.
        GetExtServices() = ExtServices{renderer.get(), stand->owner.get(), &targets};
        ITexture* texture = stand->services->CreateTargetTexture("glow", kWidth, kHeight);
        ASSERT_NE(texture, nullptr);
        // CreateTarget gives an id, which GetTarget turns into the pointer. The local texture
        // reference is dropped only once the target has been made over it.
        targets.glow =
            stand->targets->GetTarget(stand->services->CreateTarget("GlowTarget1", texture, image::PixelFormat::D24S8));
        texture->Release();
        ASSERT_NE(targets.glow, nullptr);
        // One world unit is one pixel here, which is the scale MakeScreenQuad uses for its
        // corners.
        camera.SetOrthographic(static_cast<float>(kWidth), static_cast<float>(kHeight), 1.0f, 100.0f);
        scene.SetCamera(&camera);
        drawHost->camera = &camera;
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp. A null renderer means that
        // SetUp stopped early and there are no techniques or quads to undo.
        if (renderer != nullptr) {
            // The techniques shut down first, while the renderer they reach through the services
            // still exists; then the quads go through that same renderer, and the shared vertex
            // buffers last.
            ExtTechniqueRegistry::Instance().ShutdownAll();
            for (IPrimitives* quad : quads) {
                renderer->DestroyPrimitives(quad);
            }
            VertexBufferMgr::Instance().ReleaseAll();
        }
        GetExtServices() = ExtServices{};
        renderer.reset();
        drawHost.reset();
        host.reset();
        stand.reset();
        window.reset();
    }

    // Queues one quad for the glow technique on the given view layer. The quad stays in quads,
    // since its render context has to live until the scene has been drawn.
    void AddGlowItem(const Rect& rect, uint8_t layer) {
        IPrimitives* quad = ext_gl_test::MakeScreenQuad(*renderer, rect, kWidth, kHeight);
        quads.push_back(quad);
        // Depth 10 lies between the camera's near plane at 1 and far plane at 100; x and y stay as
        // the quad has them.
        const Matrix world = Matrix::MakeTranslation(0.0f, 0.0f, 10.0f);
        // The owner technique is scene state that applies to what is added next, so it is set just
        // around the one add and cleared again.
        scene.SetOwnerTechnique(&GlowTechnique::Instance());
        scene.SetViewMatrix(world.Data());
        scene.AddExtContext(quad->GetRenderContext(), nullptr, nullptr, layer);
        scene.ClearOwnerTechnique();
    }
    // The glow target's pixels, bottom row first.
    std::vector<uint8_t> ReadGlow() {
        // glReadPixels reads the bound framebuffer, so the target has to be applied first and
        // ended only after the read.
        targets.glow->Apply();
        std::vector<uint8_t> rgba(size_t{kWidth} * kHeight * 4);
        // Rows are packed without padding, so the buffer of 320 * 240 * 4 = 307200 bytes matches
        // the model's file byte for byte.
        GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        targets.glow->EndRender();
        return rgba;
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<mirror_test::MirrorStand> stand;
    std::unique_ptr<material_test::StandInHost> host;
    std::unique_ptr<material_test::StandInDrawHost> drawHost;
    std::unique_ptr<PassRenderer> renderer;
    GlowTargets targets;
    CameraBase camera{DepthRange::MinusOneToOne};
    SceneContext scene;
    std::vector<IPrimitives*> quads;
};

// The two main-view boxes overlap from 120,100 to 150,120, so the comparison also covers pixels
// that are drawn twice.
TEST_F(GlowPixelsTest, TheMainScenesGlowPassClearsItsTargetAndDrawsTheMainViewsItems) {
    ExtTechniqueRegistry& registry = ExtTechniqueRegistry::Instance();
    registry.Register(GlowTechnique::Instance());
    ASSERT_NE(registry.Get(kExtTechGlow, ExtTechniqueRegistry::kAnyDevice), nullptr);
    const Rect first{40, 30, 150, 120};
    const Rect second{120, 100, 290, 200};
    AddGlowItem(first, SceneContext::kMainViewLayer);
    AddGlowItem(second, SceneContext::kMainViewLayer);
    // Another view's item stays out of the mask.
    AddGlowItem({10, 150, 60, 230}, 1);
    // What the target held before: grey, which the pass clears away.
    targets.glow->Apply();
    stand->owner->Clear(0xFF808080, device::kClearColor, 1.0f);
    targets.glow->EndRender();

    SceneForwardPipeline step;
    step.SetExtTechniques(&registry);
    step.sceneContext = &scene;
    step.SetDrawsBackBuffer(true);
    step.Render(*stand->owner);
    const std::vector<uint8_t> drawn = ReadGlow();

    const std::string out = zubo::testing::TempPath("glow_mask.rgba");
    // Writes a box as the model's argument, such as 40,30,150,120 for the first one.
    const auto box = [](const Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    // Only the two main-view boxes are passed to the model. If the item of layer 1 were drawn, its
    // pixels would show up as differences.
    const std::string command = std::string(ZUBO_NUMPY_PYTHON) + " " ZUBO_MASK_MODEL " " + out + " " +
                                std::to_string(kWidth) + " " + std::to_string(kHeight) + " 0000ffff " + box(first) +
                                " " + box(second);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A missing or short file ends the test here, which also keeps expected[i] in range in the
    // loop below.
    ASSERT_EQ(expected.size(), drawn.size());
    int different = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Counts bytes, not pixels: one wrong pixel adds up to 4.
        different += drawn[i] != expected[i] ? 1 : 0;
    }
    EXPECT_EQ(different, 0);
}

}  // namespace
}  // namespace zubo::render
