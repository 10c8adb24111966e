// A planar mirror made and activated as the world's mirrors do it, on the renderer the render module
// builds: the main scene's frame draws its reflection into the mirror's target on llvmpipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/game/interface_mgr.h"
#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/module/render_module.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "engine/utils/xml_doc_handle.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// Opaque, and far from the black the mirror's target starts with.
constexpr uint32_t kReflectionClear = 0xFF3080C0;

RenderMode Mode() {
    RenderMode mode;
    mode.width = kWidth;
    mode.height = kHeight;
    mode.colorDepth = 32;
    return mode;
}

// Every pixel of the target's frame buffer, RGBA.
std::vector<uint8_t> Read(RenderTarget& target) {
    target.Apply();
    std::vector<uint8_t> rgba(static_cast<size_t>(target.GetWidth()) * target.GetHeight() * 4);
    GL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL.glReadPixels(0, 0, static_cast<GLsizei>(target.GetWidth()), static_cast<GLsizei>(target.GetHeight()), GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(GL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    target.EndRender();
    return rgba;
}

// The pixels that are not the ARGB colour.
int CountOther(const std::vector<uint8_t>& rgba, uint32_t argb) {
    const uint8_t want[4] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                             static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24)};
    int other = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        other += std::equal(want, want + 4, rgba.begin() + static_cast<std::ptrdiff_t>(i)) ? 0 : 1;
    }
    return other;
}

class SceneFramePassesPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight, "scene-frame-passes");
        constexpr char kConfig[] = "<zubo/>";
        ASSERT_TRUE(config.LoadBuffer(kConfig, sizeof(kConfig) - 1));
        registry.RegisterInterface("Config", &config);
        module = static_cast<RenderModule*>(GetRenderModule());
        ASSERT_TRUE(module->Init(&registry));
        ASSERT_TRUE(module->GetRenderer()->Init(reinterpret_cast<void*>(window->handle()), Mode()));
    }
    // The module is a process-wide static: it lets the device go before the statics it uses do.
    void TearDown() override {
        if (module != nullptr) {
            module->Prerelease();
            module->Release();
        }
        ClearEngineInterfaces();
        window.reset();
    }

    std::unique_ptr<gl::testing::TestWindow> window;
    game::InterfaceMgr registry;
    utils::XmlDocHandle config;
    RenderModule* module = nullptr;
};

TEST_F(SceneFramePassesPixels, AnActiveMirrorIsDrawnByTheMainScenesFrame) {
    Renderer& renderer = *module->GetRenderer();
    auto* targets = dynamic_cast<RenderTargetMgr*>(renderer.GetManagers().Get(RenderManagerRole::RenderTargets));
    ASSERT_NE(targets, nullptr);
    PlanarMirror* mirror = PlanarMirror::Create();
    ASSERT_NE(mirror, nullptr);
    mirror->SetQuality(2);
    mirror->SetFlag(true);
    mirror->SetActive(true);
    RenderTarget* reflection = targets->GetTarget(mirror->GetTargetId());
    ASSERT_NE(reflection, nullptr) << "the module's targets make the mirror's texture";
    reflection->SetClearColor(kReflectionClear);
    EXPECT_GT(CountOther(Read(*reflection), kReflectionClear), 0) << "not drawn before the frame";

    SceneContext scene;
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.AddRenderStep(kSceneStepKind, 0, &scene, nullptr);
    renderer.FlipFrameIndex();
    ASSERT_TRUE(renderer.RenderFrame());
    renderer.EndFrame();
    renderer.Present();
    EXPECT_EQ(CountOther(Read(*reflection), kReflectionClear), 0) << "the new mirror's reflection was drawn";
    mirror->Release();
}

}  // namespace
}  // namespace zubo::render
