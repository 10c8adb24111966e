#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/device_params.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/gl_interface.h"
#include "tests/engine/gl/gl_test_support.h"
#include "tests/support/recording_log.h"

namespace zubo::device::testing {

// Names of the GL calls that hooked entries saw, in order.
std::vector<std::string>& GLCalls();

// Replaces one entry of the table by one that records its name and calls the original.
template <auto Member>
struct GLCallHook;

template <typename R, typename... A, R (*gl::GLEntryPoints::*Member)(A...)>
struct GLCallHook<Member> {
    static inline R (*original)(A...) = nullptr;
    static inline const char* name = nullptr;
    static R Call(A... arguments) {
        GLCalls().push_back(name);
        return original(arguments...);
    }
    static void Install(const char* entryName) {
        name = entryName;
        original = gl::GL.*Member;
        gl::GL.*Member = &Call;
    }
};

#define ZUBO_HOOK_GL(entry) ::zubo::device::testing::GLCallHook<&::zubo::gl::GLEntryPoints::entry>::Install(#entry)

// Mesa keeps program binaries only while its shader cache is on: turns it on in the folder, for the
// contexts made after the call.
void EnableMesaShaderCache(const std::string& folder);

// A real 1024 x 768 window with an initialised device on it; the GL table is restored after each test.
class GLDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override;
    void TearDown() override;

    DeviceParams Params() const;
    // 0xRRGGBB at (x, y) of the bound frame buffer, counted from the top left.
    uint32_t PixelFromTop(int x, int y, int height = kHeight);
    // Log lines ending in the text.
    size_t LogCount(const std::string& text);
    bool LogContains(const std::string& text) { return LogCount(text) > 0; }

    zubo::testing::RecordingLog log;
    std::unique_ptr<gl::testing::TestWindow> window;
    std::unique_ptr<GLES2Device> device;
    gl::GLEntryPoints savedTable{};
    bool tableSaved = false;
};

}  // namespace zubo::device::testing
