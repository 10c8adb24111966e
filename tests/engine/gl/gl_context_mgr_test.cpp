/*
 * Exercises the GLX context manager with real windows and threads: creating the main context,
 * sharing objects with further contexts, moving to another window, presenting and capturing. A
 * context can be current on one thread at a time, so the tests hand contexts over by making 0
 * current before another thread takes them. The fixture leaves the main context current on the
 * test's own thread, and several tests rely on that starting point. Refusals are checked through
 * return values and recorded log lines.
 */
#include "engine/gl/gl_context_mgr.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/gl/gl_constants.h"
#include "engine/gl/gl_context_mgr_glx.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "tests/engine/gl/gl_test_support.h"

namespace zubo::gl {
namespace {

using testing::DesktopParams;
using testing::RecordingGLog;
using testing::TestWindow;

class GLContextMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_GL();
        // Installed before the manager is used, so that messages from creating the main context
        // are recorded too.
        log = RecordingGLog::Install();
        window = std::make_unique<TestWindow>(40, 30);
        manager.CreateMainContext(DesktopParams(window->handle()));
        mainId = manager.GetMainContextId();
        ASSERT_NE(mainId, 0u);
    }
    void TearDown() override {
        // The contexts go while the fixture's window still exists, since the window is a member
        // and is destroyed only after this method.
        manager.DestroyAllContexts();
        SetGLogInterface(nullptr);
    }

    // Runs work on a thread of its own and waits for it.
    template <typename Work>
    void OnThread(Work work) {
        // The join makes it possible for work to capture locals by reference, and it also puts the
        // threads strictly one after another. An ASSERT that fails inside work ends only that
        // function, not the test.
        std::thread thread(work);
        thread.join();
    }

    std::shared_ptr<RecordingGLog> log;
    std::unique_ptr<TestWindow> window;
    GLContextMgrGlx manager;
    uint32_t mainId = 0;
};

// The render thread takes the main context, two loader threads contexts shared with it.
TEST_F(GLContextMgrTest, ThreeThreadsShareTexturesAndBuffers) {
    const uint32_t loaderA = manager.CreateContext(mainId);
    const uint32_t loaderB = manager.CreateContext(mainId);
    ASSERT_NE(loaderA, 0u);
    ASSERT_NE(loaderB, 0u);
    // Releases the main context from this thread; otherwise the thread started for mainId below
    // could not take it.
    ASSERT_TRUE(manager.MakeCurrent(0));

    GLuint texture = 0;
    GLuint buffer = 0;
    OnThread([&] {
        ASSERT_TRUE(manager.MakeCurrent(loaderA));
        const uint8_t pixel[4] = {10, 20, 30, 40};
        const uint32_t words[2] = {0xCAFEF00D, 0x12345678};
        GL.glGenTextures(1, &texture);
        GL.glBindTexture(GL_TEXTURE_2D, texture);
        GL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        GL.glGenBuffers(1, &buffer);
        GL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        GL.glBufferData(GL_ARRAY_BUFFER, sizeof(words), words, GL_STREAM_DRAW);
        // Waits until the uploads are complete, so the contexts that read the objects next see
        // finished contents.
        GL.glFinish();
        EXPECT_EQ(GetCurrentGLContextId(), loaderA);
        // A thread that ended with the context still current would leave it bound, so it is
        // released first.
        EXPECT_TRUE(manager.MakeCurrent(0));
    });
    for (uint32_t id : {mainId, loaderB}) {
        OnThread([&] {
            ASSERT_TRUE(manager.MakeCurrent(id));
            uint8_t pixel[4] = {};
            // The names are valid here because the contexts share objects, but each context has
            // its own bindings, so both objects are bound again before reading.
            GL.glBindTexture(GL_TEXTURE_2D, texture);
            GL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_EQ(pixel[0], 10);
            EXPECT_EQ(pixel[3], 40);
            uint32_t words[2] = {};
            GL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
            GL.glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(words), words);
            EXPECT_EQ(words[0], 0xCAFEF00Du);
            EXPECT_EQ(words[1], 0x12345678u);
            EXPECT_TRUE(manager.MakeCurrent(0));
        });
    }
}

TEST_F(GLContextMgrTest, ReleasingOnAThreadWithoutContextWarns) {
    // The current context is kept per thread: the fixture's thread holds the main one, yet a new
    // thread starts with none and has nothing to release.
    OnThread([&] { EXPECT_FALSE(manager.MakeCurrent(0)); });
    EXPECT_TRUE(log->Contains("W Current thread has not been bound to any glcontext"));
}

TEST_F(GLContextMgrTest, UnknownIdsAreRefused) {
    EXPECT_FALSE(manager.MakeCurrent(999));
    EXPECT_TRUE(log->Contains("E Failed to MakeCurrent: GLContext 999 doesn't exist!"));
    // A failed switch must leave the earlier context current and not drop to none.
    EXPECT_EQ(GetCurrentGLContextId(), mainId);
    EXPECT_EQ(manager.CreateContext(998), 0u);
    EXPECT_TRUE(log->Contains("E Glcontext 998 not exist"));
}

TEST_F(GLContextMgrTest, SecondContextOnAThreadUnbindsTheFirst) {
    const uint32_t shared = manager.CreateContext(mainId);
    ASSERT_TRUE(manager.MakeCurrent(shared));
    EXPECT_EQ(GetCurrentGLContextId(), shared);
    // The main context is free again: another thread takes it, and it presents from there only.
    EXPECT_FALSE(manager.SwapBuffers());
    OnThread([&] {
        EXPECT_TRUE(manager.MakeCurrent(mainId));
        EXPECT_TRUE(manager.SwapBuffers());
        EXPECT_TRUE(manager.MakeCurrent(0));
    });
}

TEST_F(GLContextMgrTest, SwapFromAnotherThreadIsRefused) {
    OnThread([&] { EXPECT_FALSE(manager.SwapBuffers()); });
    EXPECT_TRUE(manager.SwapBuffers());
}

TEST_F(GLContextMgrTest, SecondMainContextIsRefusedOnce) {
    manager.CreateMainContext(DesktopParams(window->handle()));
    // The repeated request is logged exactly once and leaves the existing context and its id in
    // place.
    EXPECT_EQ(log->Count("E Main GLContext has already been created."), 1u);
    EXPECT_EQ(manager.GetMainContextId(), mainId);
}

TEST_F(GLContextMgrTest, IdsKeepIncreasingAfterDestruction) {
    const uint32_t shared = manager.CreateContext(mainId);
    ASSERT_TRUE(manager.DestroyAllContexts());
    EXPECT_EQ(GetCurrentGLContextId(), 0u);
    EXPECT_EQ(manager.GetMainContextId(), 0u);
    manager.CreateMainContext(DesktopParams(window->handle()));
    // Ids are not reused: if the first two contexts had been 1 and 2, the new main one would have
    // to be at least 3. An id kept from before the destruction therefore cannot name a new
    // context.
    EXPECT_GT(manager.GetMainContextId(), shared);
    EXPECT_GT(manager.CreateContext(manager.GetMainContextId()), manager.GetMainContextId());
}

TEST_F(GLContextMgrTest, DestroyingAgainAfterANewMainContextSucceeds) {
    ASSERT_TRUE(manager.DestroyAllContexts());
    manager.CreateMainContext(DesktopParams(window->handle()));
    ASSERT_NE(manager.GetMainContextId(), 0u);
    // Checks that one round of destruction leaves no state behind that would make the next one
    // fail.
    EXPECT_TRUE(manager.DestroyAllContexts());
    EXPECT_EQ(manager.GetMainContextId(), 0u);
}

TEST_F(GLContextMgrTest, SetWindowMovesEveryContextToTheNewWindow) {
    const uint32_t shared = manager.CreateContext(mainId);
    manager.SetWindow(window->handle());
    EXPECT_TRUE(log->Contains("E Same window, no need to set."));
    // An id that belongs to no window, so no drawing context can be had from it.
    manager.SetWindow(0x12345);
    EXPECT_TRUE(log->Contains("E No DC from new window!"));

    TestWindow second(24, 20, "gl-second-window");
    manager.SetWindow(second.handle());
    // Both the main and the shared context must carry the new window, not just the one that is
    // current.
    for (uint32_t id : {mainId, shared}) {
        GLContextParams params;
        ASSERT_TRUE(manager.GetContextParams(id, &params));
        EXPECT_EQ(params.window, second.handle());
    }
    int width = 0;
    int height = 0;
    manager.GetWindowSize(&width, &height);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 20);
    // Drawn without another MakeCurrent: after SetWindow the main context is still current and now
    // draws into the second window.
    GL.glClearColor(0, 1, 0, 1);
    GL.glClear(0x4000);  // GL_COLOR_BUFFER_BIT
    EXPECT_TRUE(manager.SwapBuffers());
    GL.glFinish();
    // The second window lies over the first: the X server shows green only when it was drawn into.
    uint32_t shown = 0;
    EXPECT_TRUE(
        zubo::testing::WaitFor([&] { return zubo::testing::ScreenPixel(5, 5, &shown) && shown == 0x00FF00u; }, [] {}))
        << std::hex << shown;
}

class RecordingCapture : public ICapture {
public:
    // Keeps a reference to each surface, so the pixels can still be examined after the callback
    // has returned, and the number of entries tells how often it was called.
    void OnCapture(const std::shared_ptr<image::Surface>& surface) override { captured.push_back(surface); }
    std::vector<std::shared_ptr<image::Surface>> captured;
};

// Top half red, bottom half blue: the capture starts with a red row, once per request.
TEST_F(GLContextMgrTest, CaptureIsTopRowFirstAndTakenOnce) {
    GL.glViewport(0, 0, 40, 30);
    GL.glEnable(0x0C11);  // GL_SCISSOR_TEST
    // GL counts from the bottom, so y 15 with height 15 is the upper half of the 30 rows.
    GL.glScissor(0, 15, 40, 15);
    GL.glClearColor(1, 0, 0, 1);
    GL.glClear(0x4000);  // GL_COLOR_BUFFER_BIT
    GL.glScissor(0, 0, 40, 15);
    GL.glClearColor(0, 0, 1, 1);
    GL.glClear(0x4000);
    GL.glDisable(0x0C11);

    auto capture = std::make_shared<RecordingCapture>();
    manager.SetCapture(capture);
    ASSERT_TRUE(manager.SwapBuffers());
    // The request is used up by the first swap; the second one must not deliver another surface.
    ASSERT_TRUE(manager.SwapBuffers());
    ASSERT_EQ(capture->captured.size(), 1u);
    const std::shared_ptr<image::Surface>& surface = capture->captured[0];
    ASSERT_EQ(surface->GetWidth(), 40u);
    ASSERT_EQ(surface->GetHeight(), 30u);
    const auto& data = surface->GetData();
    // Gives the bytes per pixel on the understanding that rows carry no padding: a pitch of 160
    // over 40 pixels is 4.
    const uint32_t pixelBytes = data->GetPitch() / 40;
    ASSERT_GE(pixelBytes, 4u);
    // Whatever the byte order of the handed-on format, red and blue swap between the first and last rows.
    const uint8_t* top = data->GetData();
    // Row 29 is the last of the 30 rows.
    const uint8_t* bottom = data->GetData() + static_cast<size_t>(data->GetPitch()) * 29;
    std::vector<uint8_t> topPixel(top, top + pixelBytes);
    std::vector<uint8_t> bottomPixel(bottom, bottom + pixelBytes);
    EXPECT_NE(topPixel, bottomPixel);
    // 32-bit words, alpha in the top byte: blue, green, red, alpha in memory.
    EXPECT_EQ(image::GetPixelFormatName(data->GetPixelFormat()), "A8R8G8B8");
    // On a little-endian machine the word 0xFFFF0000 is stored as 00 00 FF FF, so red is at offset
    // 2 and blue at offset 0.
    EXPECT_EQ(top[2], 0xFF);  // red
    EXPECT_EQ(top[0], 0x00);
    EXPECT_EQ(bottom[0], 0xFF);  // blue
}

}  // namespace
}  // namespace zubo::gl
