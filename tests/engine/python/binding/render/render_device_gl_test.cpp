// The render module's adapter and driver facts on the OpenGL device on a real window, against what
// glxinfo (Debian mesa-utils) prints on the same display and environment.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/engine/gl/device/gl_device_test_support.h"
#include "tests/engine/python/binding/game3d/recording_game.h"
#include "tests/engine/python/binding/render/recording_renderer.h"
#include "tests/support/command_output.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// The text after "<label>: " on its line of glxinfo's report, "" when there is no such line.
std::string GlxField(const std::string& report, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    const size_t at = report.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + key.size();
    return report.substr(start, report.find('\n', start) - start);
}

// Python's repr of a plain text.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class RenderDeviceGLTest : public device::testing::GLDeviceTest {
protected:
    void SetUp() override {
        GLDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        owner.device = device.get();
        harness.Publish("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
        harness.Publish("IGame_1.31", static_cast<game::IGame*>(&game));
        harness.Publish("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&owner));
        ASSERT_TRUE(harness.Start());
        started = true;
        ASSERT_TRUE(Exec("import render"));
    }
    void TearDown() override {
        if (started) {
            harness.Shutdown();
        }
        GLDeviceTest::TearDown();
    }

    HostHarness harness;
    RecordingRenderer renderer;
    RecordingGame game{harness.game.queue};
    DeviceOwner owner;
    bool started = false;
};

TEST_F(RenderDeviceGLTest, AdapterAndDriverFactsAreThoseGlxinfoPrints) {
    const std::string report = "\n" + zubo::testing::CommandOutput(std::string(ZUBO_GLXINFO) + " -B");
    const std::string renderer = GlxField(report, "OpenGL renderer string");
    const std::string version = GlxField(report, "OpenGL version string");
    const std::string vendor = GlxField(report, "OpenGL vendor string");
    ASSERT_FALSE(renderer.empty()) << report;
    ASSERT_NE(version.find("Compatibility Profile"), std::string::npos) << report;
    ASSERT_FALSE(vendor.empty()) << report;

    game.renderMode.width = 1024;
    game.renderMode.height = 768;
    // A window resized since the mode was set: the screen's size is still the mode's.
    game.clientSize = {{640, 480}};
    const std::string systemName = device->GetAdapters().apiName;
    const std::string adapter = "(1024, 768, 30, 32, " + Quoted(renderer) + ", " + Quoted(systemName) + ")";
    EXPECT_EQ(Eval("render.get_adapter_info()"), adapter);
    EXPECT_EQ(Eval("render.get_driver_info()"), "(" + Quoted(version) + ", " + Quoted(vendor) + ")");
    // The device has one adapter: an index past it describes the default one.
    EXPECT_EQ(Eval("render.get_adapter_info(1)"), adapter);
    EXPECT_EQ(Eval("render.get_driver_info(5)"), "(" + Quoted(version) + ", " + Quoted(vendor) + ")");
    EXPECT_EQ(Eval("render.get_render_system_name()"), Quoted(systemName));
    EXPECT_EQ(Eval("render.is_device_ready()"), "True");
}

}  // namespace
}  // namespace zubo::python::testing
