// The render module's skin cache loads its skinning technique with the names of the outputs the
// device streams into the cache: llvmpipe's program gets them as transform-feedback varyings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_interface.h"
#include "engine/render/i_scene_frame_passes.h"
#include "engine/render/i_technique.h"
#include "engine/render/scene_context.h"
#include "engine/render/vertex/gpu_skin_cache_render.h"
#include "tests/engine/render/module/gl/module_on_window.h"

namespace zubo::render {
namespace {

using namespace gl;

constexpr char kSkinningEffect[] = R"(technique TShader {
    pass P0 {
        VertexShader = "gpu_skin_cache.vs" vs_3_0 VSMain;
        PixelShader = "gpu_skin_cache.ps" ps_3_0 PSMain;
    }
})";
constexpr char kSkinningVertexShader[] = R"(POSITION in vec3 position;
varying vec3 out_position;
varying vec3 out_normal;
varying vec3 out_tangent;
void VSMain() {
    out_position = position;
    out_normal = vec3(0.0, 1.0, 0.0);
    out_tangent = vec3(1.0, 0.0, 0.0);
    gl_Position = vec4(position, 1.0);
})";
constexpr char kSkinningPixelShader[] = R"(precision mediump float;
void PSMain() { gl_FragColor = vec4(1.0); })";

// The varying names every program is linked with while it lives.
class FeedbackNames {
public:
    FeedbackNames() : original(GL.glTransformFeedbackVaryings) {
        current = this;
        GL.glTransformFeedbackVaryings = &Record;
    }
    ~FeedbackNames() {
        GL.glTransformFeedbackVaryings = original;
        current = nullptr;
    }
    std::vector<std::string> names;

private:
    static void Record(GLuint program, GLsizei count, const GLchar* const* given, GLenum mode) {
        current->names.assign(given, given + count);
        current->original(program, count, given, mode);
    }

    static inline FeedbackNames* current = nullptr;
    decltype(GL.glTransformFeedbackVaryings) original;
};

using SkinCacheTechniqueGL = testing::ModuleOnWindow;

TEST_F(SkinCacheTechniqueGL, TheSkinningTechniqueIsLinkedWithTheCachesOutputs) {
    ASSERT_NE(GL.glTransformFeedbackVaryings, nullptr);
    FeedbackNames linked;
    res->Write("shader/gpu_skin_cache.zfx", kSkinningEffect, 0);
    // The OpenGL device reads the "_gl" variants of the stage files.
    res->Write("shader/gpu_skin_cache_gl.vs", kSkinningVertexShader, 0);
    res->Write("shader/gpu_skin_cache_gl.ps", kSkinningPixelShader, 0);
    SceneContext scene;
    module->GetRenderer()->GetSceneFramePasses()->RunSkinning(scene);
    ITechnique* technique = GPUSkinCacheRender::Instance().GetTechnique();
    ASSERT_NE(technique, nullptr);
    EXPECT_FALSE(technique->IsPlaceholder());
    technique->ApplyPass(0, 1, 1, 0);
    EXPECT_EQ(linked.names, (std::vector<std::string>{"out_position", "out_normal", "out_tangent"}));
}

}  // namespace
}  // namespace zubo::render
