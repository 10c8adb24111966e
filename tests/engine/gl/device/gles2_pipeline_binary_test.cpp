/*
 * Saves a compiled pipeline as a binary, creates a second one from it and checks that both draw
 * the same pixels. The GL entry points for compiling and linking are hooked between the two draws,
 * so any use of them during loading is noticed. It runs on the direct path and through the proxy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/render/thread/render_thread.h"
#include "tests/engine/gl/device/gles2_draw_test_support.h"
#include "tests/support/temp_path.h"

namespace zubo::device::testing {
namespace {

class PipelineBinaryTest : public PathDrawTest {
protected:
    void SetUp() override {
        // The cache is enabled before the base fixture starts, and its folder is deleted only
        // after the base fixture has shut down.
        EnableMesaShaderCache(cache);
        PathDrawTest::SetUp();
    }
    void TearDown() override {
        PathDrawTest::TearDown();
        std::filesystem::remove_all(cache);
    }

    // The pipeline's quad, shifted by "offset", in "tint" (0x3399FF).
    uint32_t DrawWith(const std::shared_ptr<GLES2Pipeline>& pipeline) {
        // The difference X(100) - X(0) is a shift of 100 pixels, so the quad from 10 to 60 lands
        // at 110 to 160. Pixel 130 is then lit and pixel 30 stays black, which shows that the
        // offset arrived. The tint gives 0.2 * 255 = 51 = 0x33 and 0.6 * 255 = 153 = 0x99.
        params = {FloatParam("offset", {X(100) - X(0), 0}), FloatParam("tint", {0.2f, 0.6f, 1.0f, 1.0f})};
        Use(pipeline);
        Clear();
        DrawQuad(10, 10, 60, 40);
        EXPECT_EQ(PixelFromTop(30, 20), 0u);
        return PixelFromTop(130, 20);
    }

    std::string cache = zubo::testing::TempPath("shader-cache");
};

TEST_P(PipelineBinaryTest, PipelineFromItsBinaryDrawsTheSameWithoutCompiling) {
    fx::AttributeList attributes = PositionAttributes();
    std::shared_ptr<GLES2Pipeline> compiled = Pipeline(
        "POSITION in vec2 corner;\nuniform vec2 offset;\n"
        "void main() { gl_Position = vec4(corner + offset, 0.0, 1.0); }\n",
        "uniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n", attributes);
    ASSERT_TRUE(compiled);
    // Set before ToBinary, because the loaded pipeline must get it back from the blob.
    compiled->identity = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(DrawWith(compiled), 0x3399FFu);
    unsigned size = 0;
    std::shared_ptr<char> blob = compiled->ToBinary(&size);
    if (!blob) {
        GTEST_SKIP() << "the driver keeps no program binaries";
    }

    // Draw commands still queued are run first, so that the record starts with the loading alone.
    FlushRenderCommands();
    ZUBO_HOOK_GL(glCreateShader);
    ZUBO_HOOK_GL(glCompileShader);
    ZUBO_HOOK_GL(glLinkProgram);
    GLCalls().clear();
    auto loaded = std::static_pointer_cast<GLES2Pipeline>(Device().CreatePipeline(blob.get(), size, attributes));
    ASSERT_TRUE(loaded);
    // The message is evaluated only on failure, when the list has a front element.
    EXPECT_TRUE(GLCalls().empty()) << GLCalls().front();
    EXPECT_EQ(loaded->identity, compiled->identity);
    EXPECT_EQ(loaded->GetProgram().GetAttributeLocations(), compiled->GetProgram().GetAttributeLocations());
    EXPECT_EQ(DrawWith(loaded), 0x3399FFu);
}

ZUBO_INSTANTIATE_ON_DRAW_PATHS(PipelineBinaryTest);

}  // namespace
}  // namespace zubo::device::testing
