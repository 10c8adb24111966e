/*
 * Checks GLX context creation in small X windows, and the choice of a framebuffer config from a
 * plain list. The fixture tests drive a GlxContext directly or go through GLContextMgrGlx, then
 * read back what the context ended up with. A recording log is installed before each of them, so
 * that warnings and errors can be matched as whole lines led by a severity letter. The last test
 * uses no window and no fixture: it feeds hand-written config rows to the choosers.
 */
#include "engine/gl/glx_context.h"

#include <gtest/gtest.h>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr_glx.h"
#include "engine/gl/glx_config_choice.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::gl {
namespace {

using testing::DesktopParams;
using testing::RecordingGLog;
using testing::TestWindow;

class GlxContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        // Installed before the test makes a context, because the messages checked are mostly
        // written during creation.
        log = RecordingGLog::Install();
    }
    // Detaches the recorder so that a later test does not write into this one's lines.
    void TearDown() override { SetGLogInterface(nullptr); }

    std::shared_ptr<RecordingGLog> log;
};

// Xvfb's default visual has 24 depth bits, 8 stencil bits and no multisampling: more is lowered to that.
TEST_F(GlxContextTest, DefaultVisualLowersDepthAndSamples) {
    TestWindow window(64, 48);
    GLContextParams params = DesktopParams(window.handle());
    // Both requests exceed the visual. Creation still succeeds, and the parameters read back say
    // 24 and 0 instead of 32 and 4.
    params.depthBits = 32;
    params.samples = 4;
    GLContextMgrGlx manager;
    manager.CreateMainContext(params);
    ASSERT_NE(manager.GetMainContextId(), 0u);
    GLContextParams got;
    ASSERT_TRUE(manager.GetContextParams(manager.GetMainContextId(), &got));
    EXPECT_EQ(got.depthBits, 24);
    EXPECT_EQ(got.stencilBits, 8);
    EXPECT_EQ(got.samples, 0);
    EXPECT_EQ(got.colourBits, 24);
    EXPECT_TRUE(log->Contains("W Cannot create a GL device with stencil buffer, disabling stencil shadows."));
    EXPECT_TRUE(log->Contains("W Cannot create a GL device context with depth buffer bits 24.Will try 24 bit"));
    manager.DestroyAllContexts();
}

TEST_F(GlxContextTest, SecondInitFails) {
    TestWindow window(32, 32);
    GLContextParams params = DesktopParams(window.handle());
    GlxContext context;
    ASSERT_TRUE(context.Init(window.handle(), &params));
    EXPECT_FALSE(context.Init(window.handle(), &params));
    EXPECT_TRUE(log->Contains("E WGLContext has already been initialized."));
}

TEST_F(GlxContextTest, UnknownWindowFails) {
    GLContextParams params = DesktopParams(0x12345);
    GlxContext context;
    EXPECT_FALSE(context.Init(0x12345, &params));
    EXPECT_FALSE(context.IsInitialized());
}

TEST_F(GlxContextTest, BackBufferSizeIsAlwaysZero) {
    GlxContext context;
    // Starting at 7 proves that the zeros were written through both pointers and were not there
    // before.
    int width = 7;
    int height = 7;
    context.GetBackBufferSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_FALSE(context.SetBackBufferSize(10, 10));
    EXPECT_FALSE(context.ResetWindow());
}

TEST_F(GlxContextTest, DebugContextRoutesMessagesIntoTheLog) {
    TestWindow window(32, 32);
    GLContextParams params = DesktopParams(window.handle());
    params.debug = 1;
    GLContextMgrGlx manager;
    manager.CreateMainContext(params);
    GLContextParams got;
    ASSERT_TRUE(manager.GetContextParams(manager.GetMainContextId(), &got));
    // Asserted first, so that a context without debug support is not mistaken for a message that
    // got lost on its way to the log.
    ASSERT_EQ(got.debug, 1);
    ASSERT_NE(GL.glDebugMessageInsert, nullptr);
    // A length of -1 tells GL that the text ends at its null character.
    GL.glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 42, GL_DEBUG_SEVERITY_NOTIFICATION, -1,
                            "zubo marker");
    bool seen = false;
    for (const std::string& line : log->Lines()) {
        // The driver may log messages of its own, so one line must have the head, the id and the
        // text together. The blanks around 42 keep a number such as 142 from matching.
        seen = seen || (line.rfind("M GLDebug: ", 0) == 0 && line.find(" 42 ") != std::string::npos &&
                        line.find("zubo marker") != std::string::npos);
    }
    EXPECT_TRUE(seen);
    manager.DestroyAllContexts();
}

// The fallback order on a driver that offers only 24 depth bits without stencil.
TEST(GlxConfigChoice, FallsBackStencilThenDepth) {
    auto log = RecordingGLog::Install();
    // None of the rows has stencil bits. Row 0 has 16 depth bits, row 1 has 24, and row 2 has 24
    // with 4 samples.
    const std::vector<GlxConfigInfo> configs = {{24, 16, 0, 0, true}, {24, 24, 0, 0, true}, {24, 24, 0, 4, true}};
    GLContextParams params;
    params.depthBits = 32;
    params.stencilBits = 8;
    // The request for 32 depth and 8 stencil bits first loses its stencil, then its depth drops to
    // 24, which row 1 meets.
    EXPECT_EQ(ChooseClassicConfig(configs, params), 1);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{
                                "W Cannot create a GL device with stencil buffer, disabling stencil shadows.",
                                "W Cannot create a GL device context with depth buffer bits 24.Will try 24 bit"}));
    params.stencilBits = 0;
    params.depthBits = 24;
    params.samples = 8;
    // No row has 8 samples, so row 2 with its 4 is accepted.
    EXPECT_EQ(ChooseSampledConfig(configs, params), 2);
    params.depthBits = 32;
    // Unlike the classic choice, this one does not lower the depth: 32 bits match no row and give
    // -1.
    EXPECT_EQ(ChooseSampledConfig(configs, params), -1);
    EXPECT_EQ(ChooseClassicConfig({}, params), -1);
    EXPECT_TRUE(log->Contains("E Cannot create a GL device context.No suitable format for temporary window."));
    SetGLogInterface(nullptr);
}

}  // namespace
}  // namespace zubo::gl
