/*
 * Sets up and takes down the window and device that the GL device tests share, and answers their
 * questions about pixels and log lines. The GL table is copied once the device has started, so
 * hooks a test installs afterwards can be undone.
 */
#include "tests/engine/gl/device/gl_device_test_support.h"

#include <algorithm>
#include <cstdlib>

#include "engine/utils/log_front.h"

namespace zubo::device::testing {

std::vector<std::string>& GLCalls() {
    static std::vector<std::string> calls;
    return calls;
}

void EnableMesaShaderCache(const std::string& folder) {
    ::setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
}

void GLDeviceTest::SetUp() {
    ZUBO_REQUIRE_GL();
    common::SetEngineLog(&log);
    window = std::make_unique<gl::testing::TestWindow>(kWidth, kHeight);
    device = std::make_unique<GLES2Device>();
    ASSERT_TRUE(device->Initialize(Params()));
    savedTable = gl::GL;
    // Stays false if SetUp stops earlier, so that TearDown does not write the empty savedTable
    // over the real one.
    tableSaved = true;
    GLCalls().clear();
}

void GLDeviceTest::TearDown() {
    // The table is put back before the device is destroyed, so its last calls bypass the test's
    // hooks.
    if (tableSaved) {
        gl::GL = savedTable;
    }
    if (device) {
        device->Destroy();
        device.reset();
    }
    window.reset();
    common::SetEngineLog(nullptr);
}

DeviceParams GLDeviceTest::Params() const {
    DeviceParams params;
    params.window = window ? reinterpret_cast<void*>(window->handle()) : nullptr;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    params.depthBits = 24;
    params.stencilBits = 8;
    return params;
}

// GL counts rows from the bottom: row 20 of 768 is read at 747.
uint32_t GLDeviceTest::PixelFromTop(int x, int y, int height) { return gl::testing::ReadPixel(x, height - 1 - y); }

size_t GLDeviceTest::LogCount(const std::string& text) {
    const auto lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        // The length test keeps the subtraction below from wrapping around on shorter lines.
        return line.text.size() >= text.size() &&
               line.text.compare(line.text.size() - text.size(), text.size(), text) == 0;
    });
}

}  // namespace zubo::device::testing
