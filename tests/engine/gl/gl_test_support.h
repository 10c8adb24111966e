#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/gl/gl_context_params.h"
#include "engine/gl/gl_log.h"
#include "tests/support/x_display.h"

namespace zubo::gl::testing {

// Every GL log line, kept for the test to read.
class RecordingGLog : public GLogInterface {
public:
    void Error(const char* text) override;
    void Warning(const char* text) override;
    void Message(int level, const char* text) override;

    // Lines as "E text", "W text" or "M text".
    std::vector<std::string> Lines();
    bool Contains(const std::string& line);
    size_t Count(const std::string& line);

    // Installs a fresh sink as the GL log.
    static std::shared_ptr<RecordingGLog> Install();

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

// A shown game window of this size on the X display (llvmpipe draws for it).
class TestWindow {
public:
    TestWindow(int width, int height, const char* title = "gl-test-window");
    ~TestWindow();
    uintptr_t handle() const { return handle_; }

private:
    uintptr_t handle_ = 0;
};

// Desktop GL on the given window: 24 depth bits, 8 stencil bits, no multisampling.
GLContextParams DesktopParams(uintptr_t window);

// The pixel at (x, y) of the current frame buffer, counted from the bottom left, as 0xRRGGBB.
uint32_t ReadPixel(int x, int y);

}  // namespace zubo::gl::testing

// Skips a test without an X display; otherwise asks Mesa for its software rasteriser.
#define ZUBO_REQUIRE_GL()                          \
    do {                                           \
        ZUBO_REQUIRE_DISPLAY();                    \
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1); \
    } while (0)
