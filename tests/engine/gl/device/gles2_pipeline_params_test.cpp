/*
 * Checks how parameter values reach a GLES2 pipeline's program: loose uniforms, uniform blocks,
 * expression arrays and samplers. A test typically applies a pipeline, links a parameter list to
 * it, commits values, draws one quad and reads a pixel whose colour reveals what was uploaded.
 * Behind the proxy the uploads are queued, so tests that look at recorded GL calls, block
 * placement or the log flush the render commands first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/thread/render_thread.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/utils/hashing.h"
#include "engine/gl/device/gles_uniform_buffer.h"
#include "engine/gl/gl_constants.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"

namespace zubo::device::testing {
namespace {

using namespace gl;

// At most two trailing digits appear in the table: "tex12" gives 12, but "12" on its own gives 2,
// while the single "3" still gives 3. Digits that aren't at the end don't count, and -1 means the
// name carries no unit.
TEST(GLES2PipelineUnits, SamplerUnitsComeFromTheNameEnd) {
    const std::pair<const char*, int> cases[] = {{"diffuse3", 3}, {"tex12", 12}, {"12", 2},  {"3", 3},
                                                 {"normal", -1},  {"", -1},      {"a1b", -1}};
    for (const auto& [name, unit] : cases) {
        EXPECT_EQ(GLES2Pipeline::UnitFromName(name), unit) << name;
    }
}

// Uploads at once, or queued for the render thread behind the proxy.
class PipelineParamsTest : public PathDrawTest {
protected:
    // Hides the base method of the same name with a fixed rectangle that covers pixel (30, 20),
    // the one the tests read.
    void DrawQuad() { DrawTest::DrawQuad(10, 10, 60, 40); }
    // Applies the pipeline without linking or committing parameters, unlike Use, so that each test
    // controls those steps. The result may be null, which the callers assert on.
    std::shared_ptr<GLES2Pipeline> Applied(const std::string& pixel) {
        std::shared_ptr<GLES2Pipeline> pipeline =
            Pipeline("POSITION in vec2 corner;\nvoid main() { gl_Position = vec4(corner, 0.0, 1.0); }\n", pixel,
                     PositionAttributes());
        Device().ApplyPipeline(pipeline);
        return pipeline;
    }
};

TEST_P(PipelineParamsTest, UniformsAreSentOnlyWhenTheyChange) {
    std::shared_ptr<GLES2Pipeline> pipeline = TintPipeline(1, 0, 0);
    // The hook is set on the context's thread after all queued work, so the upload made by
    // TintPipeline isn't counted.
    OnContextThread([] { ZUBO_HOOK_GL(glUniform4fv); });
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    FlushRenderCommands();
    EXPECT_TRUE(GLCalls().empty());
    // The value is changed in place and nothing tells the pipeline, so the commit has to find the
    // difference itself. Green joins red, which gives the yellow expected below.
    reinterpret_cast<float*>(params[0]->value.data())[1] = 1.0f;
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    FlushRenderCommands();
    EXPECT_EQ(GLCalls().size(), 1u);
    Clear();
    DrawQuad();
    EXPECT_EQ(PixelFromTop(30, 20), 0xFFFF00u);
}

// The extension line is needed because the assembled text declares GLSL 1.30, where uniform blocks
// aren't part of the language.
constexpr const char* kGlobalPixel =
    "#extension GL_ARB_uniform_buffer_object : require\n"
    "layout(std140) uniform ZuboUBOGlobalParamsBlock { vec4 globalTint; };\n"
    "void main() { gl_FragColor = globalTint; }\n";

TEST_P(PipelineParamsTest, GlobalBlockIsWrittenOncePerStamp) {
    std::shared_ptr<GLES2Pipeline> pipeline = Applied(kGlobalPixel);
    ASSERT_TRUE(pipeline);
    params = {FloatParam("globalTint", {1, 0, 0, 1})};
    pipeline->LinkParams(params);
    Device().globalParamStamp = 5;
    // The second step changes the value but keeps stamp 5, so the quad stays red; the third raises
    // the stamp to 6 and green gets through. Code that changes a global value must therefore
    // change the stamp too.
    const struct {
        std::vector<float> value;
        int32_t stamp;
        uint32_t expected;
    } steps[] = {{{1, 0, 0, 1}, 5, 0xFF0000u}, {{0, 1, 0, 1}, 5, 0xFF0000u}, {{0, 1, 0, 1}, 6, 0x00FF00u}};
    for (const auto& step : steps) {
        params = {FloatParam("globalTint", step.value)};
        Device().globalParamStamp = step.stamp;
        pipeline->CommitParams(params, {}, {}, {}, {}, {});
        Clear();
        DrawQuad();
        EXPECT_EQ(PixelFromTop(30, 20), step.expected) << step.stamp;
    }
}

TEST_P(PipelineParamsTest, BlocksShareOneRangeAtTheDriversAlignment) {
    std::shared_ptr<GLES2Pipeline> pipeline = Applied(
        "#extension GL_ARB_uniform_buffer_object : require\n"
        "layout(std140) uniform LargeBlock { vec4 large[6]; float last; };\n"
        "layout(std140) uniform SmallBlock { vec4 small; float tail; };\n"
        "void main() { gl_FragColor = large[5] + small + vec4(last + tail); }\n");
    ASSERT_TRUE(pipeline);
    std::vector<float> large(24, 0.0f);
    // Element 20 is large[5].x, as each vec4 takes four floats. It supplies red and small supplies
    // green; last and tail have no parameter and must read as zero for a pure yellow.
    large[20] = 1.0f;
    params = {FloatParam("large", large), FloatParam("small", {0, 1, 0, 1})};
    pipeline->LinkParams(params);
    pipeline->CommitParams(params, {}, {}, {}, {}, {});
    FlushRenderCommands();
    const auto& blocks = pipeline->GetProgram().GetBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    // std140 sizes as the driver reports them (100 and 20 bytes of members).
    EXPECT_GE(blocks[0].dataSize + blocks[1].dataSize, 120u);
    GLint alignment = 0;
    OnContextThread([&] { GL.glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment); });
    // Blocks start at multiples of 64 bytes or of the driver's alignment if that is larger; GL
    // refuses to bind a range at an offset that isn't aligned.
    const uint32_t step = std::max<uint32_t>(64, static_cast<uint32_t>(alignment));
    EXPECT_EQ(blocks[0].buffer, blocks[1].buffer);
    EXPECT_EQ(blocks[0].offset % step, 0u);
    // The first block's size is rounded up to whole steps. For example, 112 bytes at a step of 64
    // give (112 + 63) / 64 * 64 = 128.
    EXPECT_EQ(blocks[1].offset - blocks[0].offset, (blocks[0].dataSize + step - 1) / step * step);
    Clear();
    DrawQuad();
    EXPECT_EQ(PixelFromTop(30, 20), 0xFFFF00u);
}

TEST_P(PipelineParamsTest, ExpressionArrayWithoutSourceIsSentAsZeros) {
    std::shared_ptr<GLES2Pipeline> pipeline = Applied(
        "uniform vec4 VectorUniformExpressionsPS[2];\n"
        "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + VectorUniformExpressionsPS[1]; }\n");
    ASSERT_TRUE(pipeline);
    pipeline->LinkParams({});
    // Floats 4 to 7 are the array's second vector, the one the shader adds to green. The size
    // passed with the pointer is in bytes.
    const float red[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    pipeline->CommitParams({}, {}, {}, {}, {}, {red, sizeof(red)});
    Clear();
    DrawQuad();
    EXPECT_EQ(PixelFromTop(30, 20), 0xFFFF00u);
    // GL keeps a program's uniform values between draws, so without an upload of zeros the red of
    // the previous commit would remain and the pixel would still be yellow.
    pipeline->CommitParams({}, {}, {}, {}, {}, {});
    Clear();
    DrawQuad();
    EXPECT_EQ(PixelFromTop(30, 20), 0x00FF00u);
}

TEST_P(PipelineParamsTest, MissingTextureIsWarnedOnce) {
    std::shared_ptr<GLES2Pipeline> pipeline =
        Applied("uniform sampler2D diffuse3;\nvoid main() { gl_FragColor = texture2D(diffuse3, vec2(0.5)); }\n");
    ASSERT_TRUE(pipeline);
    pipeline->LinkParams({});
    ASSERT_EQ(pipeline->GetSamplerBindings().size(), 1u);
    EXPECT_EQ(pipeline->GetSamplerBindings()[0].unit, 3u);
    // Two draws with the texture missing, to show that the second adds no further warning.
    DrawQuad();
    DrawQuad();
    FlushRenderCommands();
    // Once per process: a test that shares its process with the other path's sees none.
    static bool warnedInThisProcess = false;
    EXPECT_EQ(
        LogCount("[shader] Model (null) with material null: Texture diffuse3 index 3 is not set during rendering!"),
        warnedInThisProcess ? 0u : 1u);
    warnedInThisProcess = true;
}

TEST_P(PipelineParamsTest, ReflectedParamsFeedTheProgram) {
    std::shared_ptr<GLES2Pipeline> pipeline = Applied(
        "uniform vec4 tints[4];\nuniform sampler2D shadowMap7;\n"
        "void main() { gl_FragColor = tints[3] * texture2D(shadowMap7, vec2(0.5)).a; }\n");
    ASSERT_TRUE(pipeline);
    fx::Effect effect(&Device());
    // Creates the effect's parameters from the program's own uniforms. LinkParams isn't called in
    // this test, so this call alone has to leave the pipeline ready for the commit.
    pipeline->CreateEffectParams(effect);
    const uint32_t tints = effect.FindParam(common::HashString("tints"));
    ASSERT_NE(tints, 0u);
    EXPECT_EQ(effect.GetParam(tints)->size, 64u);
    EXPECT_NE(effect.FindParam(common::HashString("shadowMap7")), 0u);
    ASSERT_EQ(pipeline->GetSamplerBindings().size(), 1u);
    EXPECT_EQ(pipeline->GetSamplerBindings()[0].unit, 7u);
    // Floats 12 and 15 are the red and alpha of tints[3], in an array of 4 * 16 = 64 bytes. The
    // shader multiplies them by the alpha of a texture that is never set, which must read as 1 for
    // the full red expected.
    reinterpret_cast<float*>(effect.GetParam(tints)->value.data())[12] = 1.0f;
    reinterpret_cast<float*>(effect.GetParam(tints)->value.data())[15] = 1.0f;
    pipeline->CommitParams(effect.GetParams(), {}, {}, {}, {}, {});
    Clear();
    DrawQuad();
    EXPECT_EQ(PixelFromTop(30, 20), 0xFF0000u);
}

ZUBO_INSTANTIATE_ON_DRAW_PATHS(PipelineParamsTest);

}  // namespace
}  // namespace zubo::device::testing
