// A planar mirror made and activated as the world's mirrors do it, on the renderer the render module
// builds: the main scene's frame draws its reflection into the mirror's target on llvmpipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/render_step.h"
#include "engine/render/render_target.h"
#include "engine/render/render_target_mgr.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_context.h"
#include "tests/engine/render/module/gl/module_on_window.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr int kWidth = 256;
constexpr int kHeight = 192;
// Opaque, and far from the black the mirror's target starts with.
constexpr uint32_t kReflectionClear = 0xFF3080C0;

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

class SceneFramePassesPixels : public testing::ModuleOnWindow {
protected:
    SceneFramePassesPixels() : ModuleOnWindow(kWidth, kHeight) {}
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
